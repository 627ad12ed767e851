// Scripted input, the virtual clock's waits, and the records of what a user would see.
#include "quorvane/platform/backend/headless/headless_backend.h"

#include <algorithm>

namespace quorvane {
// Serves queued input in the order it was pushed and logs what a user would have seen. Waiting
// moves the virtual clock instead of blocking, so a run takes no real time.
inline namespace platform {

bool THeadlessBackend::PollEvent(TBackendEvent& event) {
  if (m_events.empty()) return false;
  event = m_events.front();
  m_events.pop_front();
  return true;
}

void THeadlessBackend::WaitForEvents(int64_t deadlineMicroseconds) {
  ++m_waitCount;
  // A negative deadline means none: the clock stays put, though the wait is still counted.
  if (deadlineMicroseconds >= 0) m_clock.SleepUntil(deadlineMicroseconds);
}

void THeadlessBackend::Beep() {
  ++m_beeps;
  if (OnBeep) OnBeep();
}

void THeadlessBackend::ShowForm(TForm& form) {
  // Showing a form again keeps its single entry and its place.
  if (std::find(m_shownForms.begin(), m_shownForms.end(), &form) == m_shownForms.end()) {
    m_shownForms.push_back(&form);
  }
}

void THeadlessBackend::HideForm(TForm& form) {
  m_shownForms.erase(std::remove(m_shownForms.begin(), m_shownForms.end(), &form),
                     m_shownForms.end());
}

void THeadlessBackend::ReportException(const std::string& className, const std::string& message) {
  m_reports.push_back(className + ": " + message);
  if (OnReport) OnReport(className, message);
}

void THeadlessBackend::ShowMessageBox(const std::string& title, const std::string& text) {
  m_reports.push_back(text);
  // Exceptions add no title, so indexes here and in m_reports can differ.
  m_boxTitles.push_back(title);
  if (OnReport) OnReport("", text);
}

}  // namespace platform
}  // namespace quorvane

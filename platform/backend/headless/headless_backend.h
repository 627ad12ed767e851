// The backend without a window: input comes from a script or a test, time from a virtual
// clock, and whatever would be shown to a user is recorded instead.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_display.h"
#include "platform/framework/backend.h"
#include "platform/system/clock.h"

namespace platform {

class THeadlessBackend final : public TBackend {
 public:
  // Installs its display as the display driver's output while it lives.
  THeadlessBackend() { m_display.Install(); }
  ~THeadlessBackend() override { m_display.Uninstall(); }
  THeadlessBackend(const THeadlessBackend&) = delete;
  THeadlessBackend& operator=(const THeadlessBackend&) = delete;

  // What the display shows, and the driver's fault injection.
  THeadlessDisplay& Display() { return m_display; }
  TVirtualClock& VirtualClock() { return m_clock; }
  TClock& Clock() override { return m_clock; }

  // Queues input as a user would make it.
  void Push(const TBackendEvent& event) { m_events.push_back(event); }
  bool PollEvent(TBackendEvent& event) override;
  // Nothing real to wait for: the clock jumps to the deadline, if there is one.
  void WaitForEvents(int64_t deadlineMicroseconds) override;
  void Wake() override {}

  bool TimersFollowClock() const override { return m_timersFollowClock; }
  void SetTimersFollowClock(bool follow) { m_timersFollowClock = follow; }

  void ShowForm(TForm& form) override;
  void UpdateForm(TForm& form) override {}
  void HideForm(TForm& form) override;
  void SetCursorVisible(bool visible) override { m_cursorVisible = visible; }
  void ReportException(const std::string& className, const std::string& message) override;
  void ShowMessageBox(const std::string& text) override;

  bool CursorVisible() const { return m_cursorVisible; }
  // How often the loop found nothing to do and waited for input.
  int WaitCount() const { return m_waitCount; }
  const std::vector<TForm*>& ShownForms() const { return m_shownForms; }
  // Every exception report and message box, in order.
  const std::vector<std::string>& Reports() const { return m_reports; }
  // Called with each report as it happens.
  std::function<void(const std::string& className, const std::string& message)> OnReport;

 private:
  TVirtualClock m_clock;
  THeadlessDisplay m_display{m_clock};
  std::deque<TBackendEvent> m_events;
  bool m_timersFollowClock = false;
  bool m_cursorVisible = true;
  int m_waitCount = 0;
  std::vector<TForm*> m_shownForms;
  std::vector<std::string> m_reports;
};

}  // namespace platform

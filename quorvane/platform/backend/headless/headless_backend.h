/// @file
/// The backend without a window: input comes from a script or a test, time from a virtual
/// clock, periodic timers run when told to, and whatever would be shown to a user or heard
/// (frames, beeps, sounds, trace lines, reports) is recorded instead; its probe injects faults into
/// the display driver.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "quorvane/platform/backend/headless/headless_audio.h"
#include "quorvane/platform/backend/headless/headless_output.h"
#include "quorvane/platform/backend/headless/headless_probe.h"
#include "quorvane/platform/backend/headless/trace_recorder.h"
#include "quorvane/platform/framework/backend.h"
#include "quorvane/platform/system/clock.h"

namespace quorvane {
inline namespace platform {

/// The backend without a window, for tests and scripts: input comes from Push, time from a
/// virtual clock that moves only when told to or when the loop would wait, periodic timers
/// run when told to, and frames, beeps, trace lines and reports are recorded instead of shown.
/// Its probe injects faults into the display driver. Install it with TBackendInstallation;
/// it owns its clock, output, probe and trace recorder.
class THeadlessBackend final : public TBackend {
 public:
  THeadlessBackend() = default;
  THeadlessBackend(const THeadlessBackend&) = delete;
  THeadlessBackend& operator=(const THeadlessBackend&) = delete;

  TVirtualClock& Clock() override { return m_clock; }
  /// Periodic timers run only through FirePeriodicTimers, unless paced by a clock: the virtual
  /// one, or another a test steps itself.
  TClock* PeriodicTimerPacing() override { return m_periodicTimerPacing; }
  /// Sets PeriodicTimerPacing for timers started from now on; the clock must outlive them.
  void SetPeriodicTimerPacing(TClock* clock) { m_periodicTimerPacing = clock; }
  /// Paces periodic timers started from now on by the virtual clock (true) or by hand (false).
  void SetPeriodicTimersPacedByClock(bool byClock) {
    SetPeriodicTimerPacing(byClock ? &m_clock : nullptr);
  }

  /// What the display shows, and the driver's fault injection and records.
  THeadlessOutput& DisplayOutput() override { return m_output; }
  THeadlessProbe& DriverProbe() override { return m_probe; }

  /// Counts the beep and tells OnBeep.
  void Beep() override;
  /// How often Beep was called.
  int Beeps() const { return m_beeps; }
  /// Called on every beep, on the beeping thread.
  std::function<void()> OnBeep;

  /// The audio device on the virtual clock: what plays is recorded, and mixed when asked to.
  THeadlessAudio& AudioOutput() override { return m_audio; }

  /// Trace lines are kept here (and told to its OnLine), never sent to a viewer.
  TTraceRecorder& TraceChannel() override { return m_trace; }

  /// Queues input as a user would make it.
  void Push(const TBackendEvent& event) { m_events.push_back(event); }
  bool PollEvent(TBackendEvent& event) override;
  /// Nothing real to wait for: the clock jumps to the deadline, if there is one.
  void WaitForEvents(int64_t deadlineMicroseconds) override;
  void Wake() override { ++m_wakes; }

  bool TimersFollowClock() const override { return m_timersFollowClock; }
  /// Sets TimersFollowClock: false (the default) leaves TTimer ticks to
  /// TApplication::PostTimerTicks.
  void SetTimersFollowClock(bool follow) { m_timersFollowClock = follow; }

  /// Adds the form to ShownForms.
  void ShowForm(TForm& form) override;
  /// Nothing to follow.
  void UpdateForm(TForm& form) override {}
  /// Takes the form out of ShownForms.
  void HideForm(TForm& form) override;
  /// Records the setting (CursorVisible).
  void SetCursorVisible(bool visible) override { m_cursorVisible = visible; }
  void ReportException(const std::string& className, const std::string& message) override;
  void ShowMessageBox(const std::string& title, const std::string& text) override;

  /// Whether the pointer would show; true until hidden.
  bool CursorVisible() const { return m_cursorVisible; }
  /// How often the loop found nothing to do and waited for input.
  int WaitCount() const { return m_waitCount; }
  /// How often Wake was called to end a wait early.
  int Wakes() const { return m_wakes; }
  /// The forms shown and not hidden, in the order they were first shown; not owned.
  const std::vector<TForm*>& ShownForms() const { return m_shownForms; }
  /// Every exception report and message box, in order.
  const std::vector<std::string>& Reports() const { return m_reports; }
  /// The title of every message box, in order.
  const std::vector<std::string>& BoxTitles() const { return m_boxTitles; }
  /// Called with each report as it happens.
  std::function<void(const std::string& className, const std::string& message)> OnReport;

 private:
  TVirtualClock m_clock;
  THeadlessOutput m_output{m_clock};
  THeadlessAudio m_audio{m_clock};
  THeadlessProbe m_probe;
  TTraceRecorder m_trace;
  std::deque<TBackendEvent> m_events;
  bool m_timersFollowClock = false;
  TClock* m_periodicTimerPacing = nullptr;
  std::atomic<int> m_beeps = 0;
  std::atomic<int> m_wakes = 0;
  bool m_cursorVisible = true;
  int m_waitCount = 0;
  std::vector<TForm*> m_shownForms;
  std::vector<std::string> m_reports;
  std::vector<std::string> m_boxTitles;
};

}  // namespace platform
}  // namespace quorvane

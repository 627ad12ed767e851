// What the platform takes from the machine below it, as one object: input events, the clock,
// the display output (presentation and vertical blanks), the beep, the pacing of periodic
// timers, the driver probe (fault injection and records, headless only), the trace channel,
// the windows of forms and the reports a user sees. One backend is installed at a time, by TBackendInstallation:
// SDL in the game, the headless one in scripts and tests. While none is, a null backend of null
// objects stands in, so nobody tests for one.
//
// A new service is one more member here with a null default in the null backend.
#pragma once

#include <cstdint>
#include <string>

#include "platform/display/display_output.h"
#include "platform/display/driver_probe.h"
#include "platform/framework/messages.h"
#include "platform/system/clock.h"
#include "platform/system/message_channel.h"

namespace platform {

class TForm;

struct TBackendEvent {
  enum TKind { KeyDown, KeyUp, Activate, Deactivate, CloseRequest };
  TKind Kind = KeyDown;
  uint16_t Key = 0;
  TShiftState Shift = 0;
};

class TBackend {
 public:
  virtual ~TBackend() = default;

  // Input. Takes the next pending input event, if any.
  virtual bool PollEvent(TBackendEvent& event) = 0;
  // Blocks until an event may be pending, Wake is called, or the clock reaches the deadline
  // (a negative deadline waits without one).
  virtual void WaitForEvents(int64_t deadlineMicroseconds) = 0;
  // Ends a WaitForEvents early; callable from any thread.
  virtual void Wake() = 0;
  // Whether TTimer ticks follow the clock. A script ticks its timers itself, so that what
  // it prints never depends on how long anything took.
  virtual bool TimersFollowClock() const { return true; }

  // Time.
  virtual TClock& Clock() = 0;
  // The clock whose time periodic timers follow; nullptr is manual pacing, where periods run
  // only through FirePeriodicTimers. A timer keeps the pacing it started with, so the backend
  // must outlive the timers started while it is installed.
  virtual TClock* PeriodicTimerPacing() { return &Clock(); }

  // The display: where the driver shows its picture, and the driver's probe (the null probe,
  // which fails nothing and records nothing, unless the backend observes the driver).
  virtual TDisplayOutput& DisplayOutput() = 0;
  virtual TDriverProbe& DriverProbe();

  // The message beep; called on the beeping thread.
  virtual void Beep() = 0;

  // Where trace lines go: the trace viewer's socket (TraceChannel() of trace_channel.h) unless
  // the backend keeps them itself. Called on the tracing thread.
  virtual TMessageChannel& TraceChannel();

  // The form's window appears, or follows a change of its settings.
  virtual void ShowForm(TForm& form) = 0;
  virtual void UpdateForm(TForm& form) = 0;
  virtual void HideForm(TForm& form) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  // The framework's report of an exception nobody handled: standard error has it already;
  // a backend with a display also shows it in a box.
  virtual void ReportException(const std::string& className, const std::string& message) = 0;
  virtual void ShowMessageBox(const std::string& text) = 0;
};

// The installed backend, or the null backend while none is.
TBackend& Backend();

// Installs a backend for its own lifetime; the one installed before comes back when it ends.
// The backend must outlive the installation:
//   THeadlessBackend backend;
//   const TBackendInstallation installed(backend);
class TBackendInstallation {
 public:
  explicit TBackendInstallation(TBackend& backend);
  ~TBackendInstallation();
  TBackendInstallation(const TBackendInstallation&) = delete;
  TBackendInstallation& operator=(const TBackendInstallation&) = delete;

 private:
  TBackend* m_previous;
};

}  // namespace platform

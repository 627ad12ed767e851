// What the application needs from the machine below it: input events, a clock, the window
// of a form, error boxes and the pointer. One backend is installed in one place at start-up:
// SDL for the game, the headless one for scripts and tests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/messages.h"
#include "platform/system/clock.h"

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

  virtual TClock& Clock() = 0;
  // Takes the next pending input event, if any.
  virtual bool PollEvent(TBackendEvent& event) = 0;
  // Blocks until an event may be pending, Wake is called, or the clock reaches the deadline
  // (a negative deadline waits without one).
  virtual void WaitForEvents(int64_t deadlineMicroseconds) = 0;
  // Ends a WaitForEvents early; callable from any thread.
  virtual void Wake() = 0;
  // Whether TTimer ticks follow the clock. A script ticks its timers itself, so that what
  // it prints never depends on how long anything took.
  virtual bool TimersFollowClock() const { return true; }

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

// The installed backend; null until one is installed.
TBackend* Backend();
void SetBackend(TBackend* backend);

}  // namespace platform

/// @file
/// What the platform takes from the machine below it, as one object: input events, the
/// windows of forms and the reports a user sees (here), with the system services (the clock,
/// the pacing of periodic timers, the beep, the trace channel, the audio output:
/// system_services.h) and the display services (the display output and the driver probe:
/// display_services.h) that the layers below take from their own slots. One backend is installed at
/// a time, by TBackendInstallation, which fills every slot: SDL in the game, the headless one in
/// scripts and tests. While none is, a null backend of null objects stands in, so nobody tests for
/// one.
///
/// What a new backend must fill:
///   system services   Clock, Beep                 (PeriodicTimerPacing, TraceChannel,
///                                                 AudioOutput: defaults)
///   display services  DisplayOutput               (DriverProbe: the null probe)
///   here              PollEvent, WaitForEvents, Wake, ShowForm, UpdateForm, HideForm,
///                     SetCursorVisible, ReportException, ShowMessageBox (TimersFollowClock: true,
///                     UseGameInterface: ignored)
/// A new service is one more member in the slot of the lowest layer that uses it, with a null
/// default there.
#pragma once

#include <cstdint>
#include <string>

#include "quorvane/platform/display/display_services.h"
#include "quorvane/platform/framework/messages.h"
#include "quorvane/platform/system/system_services.h"

namespace quorvane {
inline namespace platform {

class TForm;
struct TGameInterface;

/// One input event as a backend hands it to the application.
struct TBackendEvent {
  /// What happened.
  enum TKind {
    KeyDown,       ///< a key went down, or repeats while held
    KeyUp,         ///< a key came up
    Activate,      ///< the program gained the focus
    Deactivate,    ///< the program lost the focus
    CloseRequest,  ///< the user asked to close the main window
    PointerMove,   ///< the pointer moved to (X, Y)
    PointerDown,   ///< Button went down at (X, Y)
    PointerUp,     ///< Button came up at (X, Y)
    Wheel,         ///< the wheel turned by WheelDelta
    Typed          ///< Character was typed
  };
  /// A pointer's button.
  enum TButton : uint8_t { Left, Right, Middle };
  TKind Kind = KeyDown;    ///< what happened
  uint16_t Key = 0;        ///< the virtual-key code, for key events
  TShiftState Shift = 0;   ///< the modifier keys held, for key and pointer events
  int32_t X = 0;           ///< the pointer's column in the display's pixels, for pointer events
  int32_t Y = 0;           ///< the pointer's row in the display's pixels, for pointer events
  TButton Button = Left;   ///< for PointerDown and PointerUp
  int32_t WheelDelta = 0;  ///< in WHEEL_DELTA units a notch, positive away from the user
  char32_t Character = 0;  ///< the code point typed, for Character
};

/// What the platform takes from the machine below it, as one object: input events, the
/// windows of forms, the reports a user sees, and (through its bases) the clock, beep, trace
/// channel, display output and driver probe. TSdlBackend and THeadlessBackend are the two a
/// program installs; a new backend fills what this file's head lists.
class TBackend : public TSystemServices, public TDisplayServices {
 public:
  /// A backend is owned by the program that installs it.
  ~TBackend() override = default;

  /// Input. Takes the next pending input event, if any.
  virtual bool PollEvent(TBackendEvent& event) = 0;
  /// Blocks until an event may be pending, Wake is called, or the clock reaches the deadline
  /// (a negative deadline waits without one).
  virtual void WaitForEvents(int64_t deadlineMicroseconds) = 0;
  /// Ends a WaitForEvents early; callable from any thread.
  virtual void Wake() = 0;
  /// Whether TTimer ticks follow the clock. A script ticks its timers itself, so that what
  /// it prints never depends on how long anything took.
  virtual bool TimersFollowClock() const { return true; }
  /// The game's keys, controller buttons, control text and beep (game_interface.h), handed
  /// down once by the program before the application runs; a backend that has no use for them
  /// ignores them.
  virtual void UseGameInterface(const TGameInterface& game) {}

  /// The form's window appears, or follows a change of its settings.
  virtual void ShowForm(TForm& form) = 0;
  /// The form's settings changed (caption, icon): its window follows.
  virtual void UpdateForm(TForm& form) = 0;
  /// The form's window goes away.
  virtual void HideForm(TForm& form) = 0;
  /// Shows or hides the pointer over the program's windows.
  virtual void SetCursorVisible(bool visible) = 0;
  /// The framework's report of an exception nobody handled: standard error has it already;
  /// a backend with a display also shows it in a box.
  virtual void ReportException(const std::string& className, const std::string& message) = 0;
  /// ShowMessage's box, with the application's title.
  virtual void ShowMessageBox(const std::string& title, const std::string& text) = 0;
};

/// The installed backend, or the null backend while none is.
TBackend& Backend();

/// Installs a backend, in every slot, for its own lifetime; the one installed before comes
/// back when it ends. The backend must outlive the installation:
///   THeadlessBackend backend;
///   const TBackendInstallation installed(backend);
class TBackendInstallation {
 public:
  /// Installs backend in every slot, keeping the one installed before.
  explicit TBackendInstallation(TBackend& backend);
  /// Puts the backend installed before back.
  ~TBackendInstallation();
  TBackendInstallation(const TBackendInstallation&) = delete;
  TBackendInstallation& operator=(const TBackendInstallation&) = delete;

 private:
  TBackend* m_previous;
  TSystemServices* m_previousSystem;
  TDisplayServices* m_previousDisplay;
};

}  // namespace platform
}  // namespace quorvane

/// @file
/// The real window through SDL2: one window for the main form, the keyboard as virtual-key
/// codes (automatic repeat included, Alt+Enter kept for switching between full screen and a
/// window), game controllers as the same keys, window focus as application activation,
/// closing the window as closing the form, the display output drawing into the window, the
/// beep through the audio device, error boxes and the pointer. Time is the real clock, which
/// also paces periodic timers.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>

#include "quorvane/platform/backend/sdl/sdl_audio.h"
#include "quorvane/platform/backend/sdl/sdl_beep.h"
#include "quorvane/platform/backend/sdl/sdl_controllers.h"
#include "quorvane/platform/backend/sdl/sdl_keyboard.h"
#include "quorvane/platform/display/picture_size.h"
#include "quorvane/platform/framework/backend.h"
#include "quorvane/platform/framework/second_keys.h"
#include "quorvane/platform/system/clock.h"

struct SDL_Window;
union SDL_Event;

namespace quorvane {
inline namespace platform {

class TSdlDisplay;

/// How the SDL backend shows the display.
struct TSdlBackendOptions {
  bool Windowed = false;  ///< the display's mode shows in a window rather than full screen
  /// How big the picture is shown in the window or full screen.
  TPictureSize PictureSize = TPictureSize::Best;
};

/// The desktop backend: a real window through SDL2, the keyboard and game controllers, window
/// focus as activation, the display drawn into the window (the picture scaled at the chosen
/// size, centred in black), the beep through the audio device, the real clock. Install it
/// with TBackendInstallation for the program's run; it owns its window and everything SDL
/// gave it, and gives them back when it goes. Main thread only, except Wake.
class TSdlBackend final : public TBackend {
 public:
  /// Starts SDL's video and makes the main form's window, hidden until the form is shown, with
  /// its renderer; throws Exception, saying what is missing, when no display can be reached.
  explicit TSdlBackend(const TSdlBackendOptions& options = {});
  /// Closes the window and quits SDL.
  ~TSdlBackend() override;
  TSdlBackend(const TSdlBackend&) = delete;
  TSdlBackend& operator=(const TSdlBackend&) = delete;

  TClock& Clock() override { return m_clock; }
  TDisplayOutput& DisplayOutput() override;
  void Beep() override { m_beep.Play(); }
  /// SDL's default audio device, for the sound components.
  TSdlAudio& AudioOutput() override { return m_audio; }
  bool PollEvent(TBackendEvent& event) override;
  void WaitForEvents(int64_t deadlineMicroseconds) override;
  void Wake() override;
  /// The controllers' keys and the beep's tone.
  void UseGameInterface(const TGameInterface& game) override;

  /// Shows the window, raised and focused, with the form's caption and icon.
  void ShowForm(TForm& form) override;
  /// Follows the form's caption and icon.
  void UpdateForm(TForm& form) override;
  /// Hides the window.
  void HideForm(TForm& form) override;
  /// Shows or hides the mouse pointer over the window.
  void SetCursorVisible(bool visible) override;
  void ReportException(const std::string& className, const std::string& message) override;
  void ShowMessageBox(const std::string& title, const std::string& text) override;

 private:
  void ApplySettings(TForm& form);
  bool TranslateEvent(const SDL_Event& e, TBackendEvent& event);
  bool TranslateWindowEvent(uint8_t windowEvent, TBackendEvent& event);
  void TakeKey(const SDL_Event& e);
  void TakeText(const char* text);
  void TakePointer(const SDL_Event& e);

  /// SDL itself, started first and quit last.
  struct TSdlSession {
    TSdlSession();
    ~TSdlSession();
  };
  struct TWindowDestroyer {
    void operator()(SDL_Window* window) const;
  };

  TSdlSession m_session;
  TRealClock m_clock;
  std::unique_ptr<SDL_Window, TWindowDestroyer> m_window;
  std::unique_ptr<TSdlDisplay> m_display;  ///< draws into m_window
  TSdlBeep m_beep;
  TSdlAudio m_audio;
  TSdlControllers m_controllers;
  TAltEnterFilter m_altEnter;
  TSecondKeys m_secondKeys;
  /// Input events made but not yet taken, oldest first: keys, characters, the pointer's.
  std::deque<TBackendEvent> m_keys;
  uint32_t m_wakeEvent = 0;
};

}  // namespace platform
}  // namespace quorvane

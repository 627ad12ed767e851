// The browser page as the backend: the game's loop runs on a worker thread of its own and
// blocks there as on the desktop, while the page's thread handles its events and the canvas.
// Key, pointer and controller events, focus and the page's refreshes come in from the page's
// thread (web_page.cpp); presents, sound, beeps, trace lines, reports and the pointer's
// visibility go out to the page.
// Time is the real clock, which also paces periodic timers. All of the backend's state is here.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string_view>
#include <vector>

#include "quorvane/platform/backend/web/web_audio.h"
#include "quorvane/platform/backend/web/web_display.h"
#include "quorvane/platform/backend/web/web_gamepad.h"
#include "quorvane/platform/framework/backend.h"
#include "quorvane/platform/framework/second_keys.h"
#include "quorvane/platform/system/clock.h"
#include "quorvane/platform/system/message_channel.h"

namespace quorvane {
inline namespace platform {

class TWebBackend final : public TBackend {
 public:
  // Hands the page this backend, so that its events start coming in.
  TWebBackend();
  ~TWebBackend() override;
  TWebBackend(const TWebBackend&) = delete;
  TWebBackend& operator=(const TWebBackend&) = delete;

  TClock& Clock() override { return m_clock; }
  TWebDisplay& DisplayOutput() override { return m_display; }
  void Beep() override;
  TMessageChannel& TraceChannel() override { return m_console; }
  // Web Audio, from the first key, click or tap on.
  TWebAudio& AudioOutput() override { return m_audio; }
  bool PollEvent(TBackendEvent& event) override;
  void WaitForEvents(int64_t deadlineMicroseconds) override;
  void Wake() override;
  // The keys the page keeps from the browser, the controllers' keys, and to the page the
  // control text and the beep's samples.
  void UseGameInterface(const TGameInterface& game) override;

  void ShowForm(TForm& form) override;
  void UpdateForm(TForm& form) override;
  void HideForm(TForm& form) override {}
  void SetCursorVisible(bool visible) override;
  // Both show a box over the page and return when it is closed, as the desktop's do.
  void ReportException(const std::string& className, const std::string& message) override;
  void ShowMessageBox(const std::string& title, const std::string& text) override;

  // The page's side (its thread). A key of the keyboard; true when the page should stop the
  // browser's default action for it.
  bool Key(std::string_view code, bool down, TShiftState shift);
  // The pointer moved, or a button went down or up, at the frame's pixel (x, y), which is
  // kept inside the frame.
  void Pointer(TBackendEvent::TKind kind, int32_t x, int32_t y, TBackendEvent::TButton button,
               TShiftState shift);
  // The wheel turned by delta, in WHEEL_DELTA units a notch.
  void Wheel(int32_t delta, TShiftState shift);
  // Characters typed, as UTF-8.
  void Typed(const char* text);
  // A controller's sample, or its going away.
  void Gamepad(int pad, const TGamepadState& state);
  void GamepadGone(int pad);
  // Whether the page is visible and has the focus.
  void PageActive(bool active);
  // The box shown by ReportException or ShowMessageBox was closed.
  void BoxClosed();

 private:
  // Trace lines go to the browser's console.
  class TConsoleChannel final : public TMessageChannel {
   public:
    bool Send(std::string_view data) override;
  };

  void Push(const TBackendEvent& event);  // with m_mutex held
  void ShowBox(const std::string& title, const std::string& text);

  TRealClock m_clock;
  TWebDisplay m_display;
  TConsoleChannel m_console;
  TWebAudio m_audio;
  std::mutex m_mutex;  // guards everything below
  std::condition_variable m_changed;
  std::deque<TBackendEvent> m_events;
  bool m_woken = false;
  TWebGamepads m_gamepads;
  TSecondKeys m_secondKeys;
  std::vector<uint16_t> m_playKeys;  // whose browser default the page stops, second keys too
  bool m_formShown = false;
  bool m_pageActive = false;
  bool m_boxOpen = false;
};

}  // namespace platform
}  // namespace quorvane

// The web backend: the event queue between the page's thread and the game's, and what goes
// out to the page (its functions in quorvane-page.js, called on the page's thread).
#include "quorvane/platform/backend/web/web_backend.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "quorvane/platform/backend/web/web_keys.h"
#include "quorvane/platform/framework/forms.h"
#include "quorvane/platform/framework/game_interface.h"
#include "quorvane/platform/system/trace_channel.h"
#include "quorvane/platform/system/utf8.h"

// The page's side of the calls out (web_page_library.js), each run on the page's thread.
extern "C" {
void quorvane_page_start(quorvane::TWebBackend* backend);
void quorvane_page_stop();
void quorvane_page_set_controls(const char* text);
void quorvane_page_set_beep(const float* samples, int count, int sampleRate);
void quorvane_page_beep();
void quorvane_page_trace(const char* text);
void quorvane_page_set_title(const char* title);
void quorvane_page_set_cursor_visible(int visible);
void quorvane_page_show_box(const char* title, const char* text);
}

namespace quorvane {
inline namespace platform {

TWebBackend::TWebBackend() { quorvane_page_start(this); }

// The page stops calling in before the game's thread goes on past this.
TWebBackend::~TWebBackend() { quorvane_page_stop(); }

// The page keeps a copy of the beep's samples (the program's memory is shared, which an audio
// buffer does not take) and plays them at their own rate, which the browser converts.
void TWebBackend::UseGameInterface(const TGameInterface& game) {
  constexpr int kSampleRate = 48000;
  const std::vector<float> beep = BeepSamples(game.Beep, kSampleRate);
  quorvane_page_set_controls(game.ControlText.c_str());
  quorvane_page_set_beep(beep.data(), int(beep.size()), kSampleRate);
  const std::lock_guard lock(m_mutex);
  m_playKeys = game.PlayKeys;
  for (const TSecondKey& key : game.SecondKeys) m_playKeys.push_back(key.Key);
  m_secondKeys.Bind(game.SecondKeys);
  m_gamepads.Bind(game.Controller);
}

void TWebBackend::Beep() { quorvane_page_beep(); }

bool TWebBackend::TConsoleChannel::Send(std::string_view data) {
  const std::string text = TraceText(data);
  quorvane_page_trace(text.c_str());
  return true;
}

bool TWebBackend::PollEvent(TBackendEvent& event) {
  const std::lock_guard lock(m_mutex);
  if (m_events.empty()) return false;
  event = m_events.front();
  m_events.pop_front();
  return true;
}

void TWebBackend::WaitForEvents(int64_t deadlineMicroseconds) {
  std::unique_lock lock(m_mutex);
  const auto ready = [&] { return !m_events.empty() || m_woken; };
  if (deadlineMicroseconds < 0) {
    m_changed.wait(lock, ready);
  } else {
    const std::chrono::steady_clock::time_point deadline{
        std::chrono::microseconds(deadlineMicroseconds)};
    m_changed.wait_until(lock, deadline, ready);
  }
  m_woken = false;
}

void TWebBackend::Wake() {
  {
    const std::lock_guard lock(m_mutex);
    m_woken = true;
  }
  m_changed.notify_all();
}

void TWebBackend::Push(const TBackendEvent& event) {
  m_events.push_back(event);
  m_changed.notify_all();
}

// The form's window is the page: it takes the caption as its title, and the page's focus as
// the window's, which the desktop's window gets when it is shown.
void TWebBackend::ShowForm(TForm& form) {
  UpdateForm(form);
  const std::lock_guard lock(m_mutex);
  m_formShown = true;
  if (m_pageActive) Push({.Kind = TBackendEvent::Activate});
}

void TWebBackend::UpdateForm(TForm& form) { quorvane_page_set_title(form.WindowTitle().c_str()); }

void TWebBackend::SetCursorVisible(bool visible) { quorvane_page_set_cursor_visible(visible); }

void TWebBackend::ReportException(const std::string& className, const std::string& message) {
  ShowBox(className, message);
}

void TWebBackend::ShowMessageBox(const std::string& title, const std::string& text) {
  ShowBox(title, text);
}

void TWebBackend::ShowBox(const std::string& title, const std::string& text) {
  std::unique_lock lock(m_mutex);
  m_boxOpen = true;
  quorvane_page_show_box(title.c_str(), text.c_str());
  m_changed.wait(lock, [&] { return !m_boxOpen; });
}

void TWebBackend::BoxClosed() {
  const std::lock_guard lock(m_mutex);
  m_boxOpen = false;
  m_changed.notify_all();
}

bool TWebBackend::Key(std::string_view code, bool down, TShiftState shift) {
  const std::lock_guard lock(m_mutex);
  const TWebKey key = WebKeyFromCode(code, m_playKeys);
  if (key.Key == 0) return false;
  TBackendEvent event{
      .Kind = down ? TBackendEvent::KeyDown : TBackendEvent::KeyUp, .Key = key.Key, .Shift = shift};
  if (m_secondKeys.Take(event)) Push(event);
  return key.StopsDefault;
}

void TWebBackend::Pointer(TBackendEvent::TKind kind, int32_t x, int32_t y,
                          TBackendEvent::TButton button, TShiftState shift) {
  int32_t width = 0, height = 0;
  m_display.FrameSize(width, height);
  if (width <= 0 || height <= 0) return;
  const std::lock_guard lock(m_mutex);
  Push({.Kind = kind,
        .Shift = shift,
        .X = std::clamp(x, 0, width - 1),
        .Y = std::clamp(y, 0, height - 1),
        .Button = button});
}

void TWebBackend::Wheel(int32_t delta, TShiftState shift) {
  const std::lock_guard lock(m_mutex);
  if (delta != 0) Push({.Kind = TBackendEvent::Wheel, .Shift = shift, .WheelDelta = delta});
}

void TWebBackend::Typed(const char* text) {
  const std::u32string characters = TypedCharacters(text);
  const std::lock_guard lock(m_mutex);
  for (const char32_t character : characters)
    Push({.Kind = TBackendEvent::Typed, .Character = character});
}

void TWebBackend::Gamepad(int pad, const TGamepadState& state) {
  const std::lock_guard lock(m_mutex);
  m_gamepads.Sample(pad, state, m_events);
  m_changed.notify_all();
}

void TWebBackend::GamepadGone(int pad) {
  const std::lock_guard lock(m_mutex);
  m_gamepads.Remove(pad, m_events);
  m_changed.notify_all();
}

// Before the form is shown the page's state is only noted: showing it activates.
void TWebBackend::PageActive(bool active) {
  const std::lock_guard lock(m_mutex);
  if (active == m_pageActive) return;
  m_pageActive = active;
  if (m_formShown) Push({.Kind = active ? TBackendEvent::Activate : TBackendEvent::Deactivate});
}

}  // namespace platform
}  // namespace quorvane

// The SDL backend: SDL events to the backend's events, the window following the form.
#include "quorvane/platform/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "quorvane/platform/backend/sdl/sdl_display.h"
#include "quorvane/platform/backend/sdl/sdl_window_mode.h"
#include "quorvane/platform/framework/forms.h"
#include "quorvane/platform/framework/game_interface.h"
#include "quorvane/platform/framework/icon_decoder.h"
#include "quorvane/platform/system/sysutils.h"
#include "quorvane/platform/system/utf8.h"

namespace quorvane {
// Turns SDL's event stream into backend events and mirrors the main form onto a single SDL window.
// Window and quit events leave PollEvent directly, while keyboard, text, pointer and controller
// input passes through the m_keys queue, because one SDL event may yield several backend events or
// none. PollEvent empties that queue before it reads more from SDL, so the order of input holds.
// Construction runs session, window, then display, each needing the one before it.
inline namespace platform {

namespace {

// The KMOD masks cover the left and right keys alike, so left Shift with right Ctrl gives ssShift
// | ssCtrl.
TShiftState ShiftFromSdl(uint16_t mod) {
  TShiftState shift = 0;
  if (mod & KMOD_SHIFT) shift |= ssShift;
  if (mod & KMOD_ALT) shift |= ssAlt;
  if (mod & KMOD_CTRL) shift |= ssCtrl;
  return shift;
}

// The video drivers that show a window to someone: those of the desktops the environment
// names. Left to itself SDL falls back to its offscreen driver and runs the game unseen. An
// explicit SDL_VIDEODRIVER (the dummy driver in tests) is SDL's to follow.
std::string DesktopVideoDrivers() {
  // An empty result tells the session to leave SDL's driver hint alone.
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return {};
  std::string drivers;
  if (std::getenv("DISPLAY") != nullptr) drivers = "x11";
  // With both variables set the list is "x11,wayland", which SDL tries from left to right.
  if (std::getenv("WAYLAND_DISPLAY") != nullptr)
    drivers += drivers.empty() ? "wayland" : ",wayland";
  if (drivers.empty()) throw Exception("no display to show the window on: DISPLAY is not set");
  return drivers;
}

}  // namespace

TSdlBackend::TSdlSession::TSdlSession() {
  const std::string drivers = DesktopVideoDrivers();
  // The hint has to be set before SDL_Init, which picks the video driver.
  if (!drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    // DISPLAY may be unset here, as on a Wayland-only desktop, so the message falls back to an
    // empty name.
    const char* display = std::getenv("DISPLAY");
    throw Exception(
        FormatText("cannot open the display %s: %s", {display ? display : "", SDL_GetError()}));
  }
}

TSdlBackend::TSdlSession::~TSdlSession() { SDL_Quit(); }

void TSdlBackend::TWindowDestroyer::operator()(SDL_Window* window) const {
  SDL_DestroyWindow(window);
}

// The 1 by 1 size is a placeholder: ApplySettings gives the window its real bounds before ShowForm
// reveals it.
TSdlBackend::TSdlBackend(const TSdlBackendOptions& options)
    : m_window(SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                SDL_WINDOW_HIDDEN)) {
  // m_session is already built at this point, so its destructor still quits SDL when this throws.
  if (m_window == nullptr)
    throw Exception(std::string("cannot create the window: ") + SDL_GetError());
  m_display = std::make_unique<TSdlDisplay>(m_window.get(), m_clock, options.Windowed);
  m_display->SetPictureSize(options.PictureSize);
  // Reserves an event type of its own for Wake.
  m_wakeEvent = SDL_RegisterEvents(1);
}

// Defined here because TSdlDisplay is incomplete in the header. Members go in reverse order: the
// display before the window it draws into, and the session, with its SDL_Quit, last.
TSdlBackend::~TSdlBackend() = default;

TDisplayOutput& TSdlBackend::DisplayOutput() { return *m_display; }

bool TSdlBackend::PollEvent(TBackendEvent& event) {
  SDL_Event e;
  // SDL is read only while m_keys is empty, so a window event returned at once cannot overtake
  // input queued earlier.
  while (m_keys.empty() && SDL_PollEvent(&e)) {
    if (TranslateEvent(e, event)) return true;
  }
  if (m_keys.empty()) return false;
  event = m_keys.front();
  m_keys.pop_front();
  return true;
}

// One SDL event: a window or quit event becomes event at once; keys and controllers queue
// theirs in m_keys, as one of their events may make none or two.
bool TSdlBackend::TranslateEvent(const SDL_Event& e, TBackendEvent& event) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: TakeKey(e); return false;
    case SDL_TEXTINPUT: TakeText(e.text.text); return false;
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL: TakePointer(e); return false;
    case SDL_WINDOWEVENT: return TranslateWindowEvent(e.window.event, event);
    case SDL_QUIT: event = {.Kind = TBackendEvent::CloseRequest}; return true;
    // Wake's event also ends up here and makes nothing; its whole effect is to end the wait.
    default: m_controllers.Take(e, m_keys); return false;
  }
}

bool TSdlBackend::TranslateWindowEvent(uint8_t windowEvent, TBackendEvent& event) {
  switch (windowEvent) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: event = {.Kind = TBackendEvent::Activate}; return true;
    case SDL_WINDOWEVENT_FOCUS_LOST: event = {.Kind = TBackendEvent::Deactivate}; return true;
    case SDL_WINDOWEVENT_CLOSE: event = {.Kind = TBackendEvent::CloseRequest}; return true;
    default: return false;
  }
}

void TSdlBackend::TakeKey(const SDL_Event& e) {
  const uint16_t key = VirtualKeyFromSdl(e.key.keysym.sym);
  // Keys with a zero code make no event.
  if (key == 0) return;
  TBackendEvent event{.Kind = e.type == SDL_KEYDOWN ? TBackendEvent::KeyDown : TBackendEvent::KeyUp,
                      .Key = key,
                      .Shift = ShiftFromSdl(e.key.keysym.mod)};
  // A key refused here never reaches the Alt+Enter filter, which gets m_keys to queue into and
  // returns true when the window mode is to switch.
  if (!m_secondKeys.Take(event)) return;
  if (m_altEnter.Take(event, e.key.repeat != 0, m_keys)) m_display->WindowMode().Switch();
}

// SDL's text input runs through the window system's input method, so the characters come as
// the keyboard's layout and its dead keys make them.
void TSdlBackend::TakeText(const char* text) {
  for (const char32_t character : TypedCharacters(text))
    m_keys.push_back({.Kind = TBackendEvent::Typed, .Character = character});
}

// A touch comes as the mouse's left button, which SDL makes of it by default.
void TSdlBackend::TakePointer(const SDL_Event& e) {
  // SDL's mouse events carry no modifier keys, so the current state is asked for.
  const TShiftState shift = ShiftFromSdl(SDL_GetModState());
  if (e.type == SDL_MOUSEWHEEL) {
    // A flipped wheel reports its sign reversed; negating it gives the same direction on every
    // setup.
    const float turn =
        e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
    // Fractions of a notch count: with WHEEL_DELTA at 120, a turn of 0.5 gives 60. The clamp
    // bounds the product before it is rounded to an integer, and a turn that rounds to 0 is
    // dropped.
    const auto delta =
        static_cast<int32_t>(std::lround(std::clamp(turn, -200.0f, 200.0f) * float(WHEEL_DELTA)));
    if (delta != 0)
      m_keys.push_back({.Kind = TBackendEvent::Wheel, .Shift = shift, .WheelDelta = delta});
    return;
  }
  const bool motion = e.type == SDL_MOUSEMOTION;
  // SDL gives window coordinates; the display maps them to the picture, which may be scaled and
  // centred.
  const TPoint point =
      m_display->PicturePointAt(motion ? e.motion.x : e.button.x, motion ? e.motion.y : e.button.y);
  TBackendEvent event{.Shift = shift, .X = point.X, .Y = point.Y};
  if (motion) {
    event.Kind = TBackendEvent::PointerMove;
  } else {
    switch (e.button.button) {
      case SDL_BUTTON_LEFT: event.Button = TBackendEvent::Left; break;
      case SDL_BUTTON_RIGHT: event.Button = TBackendEvent::Right; break;
      case SDL_BUTTON_MIDDLE: event.Button = TBackendEvent::Middle; break;
      // Other buttons queue nothing, neither press nor release.
      default: return;
    }
    event.Kind =
        e.type == SDL_MOUSEBUTTONDOWN ? TBackendEvent::PointerDown : TBackendEvent::PointerUp;
  }
  m_keys.push_back(event);
}

void TSdlBackend::WaitForEvents(int64_t deadlineMicroseconds) {
  // A negative deadline means none: wait until some event arrives.
  if (deadlineMicroseconds < 0) {
    SDL_WaitEvent(nullptr);
    return;
  }
  const int64_t left = deadlineMicroseconds - m_clock.NowMicroseconds();
  // Rounds up to whole milliseconds: 1500 microseconds left wait 2 ms. Rounding down would turn
  // the last 999 microseconds into a zero timeout and keep the caller spinning. The null pointer
  // leaves the event in SDL's queue for PollEvent. m_keys is not looked at, so poll until
  // PollEvent returns false before waiting.
  if (left > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>((left + 999) / 1000));
}

void TSdlBackend::UseGameInterface(const TGameInterface& game) {
  m_controllers.Bind(game.Controller);
  m_secondKeys.Bind(game.SecondKeys);
  m_beep.SetTone(game.Beep);
}

// SDL_PushEvent copies the event and may be called from any thread, which is what lets other
// threads end WaitForEvents.
void TSdlBackend::Wake() {
  SDL_Event e{};
  e.type = m_wakeEvent;
  SDL_PushEvent(&e);
}

void TSdlBackend::ShowForm(TForm& form) {
  // Applied while the window is still hidden, so that it first appears with its title, place and
  // size.
  ApplySettings(form);
  SDL_ShowWindow(m_window.get());
  m_display->Clear();
  SDL_RaiseWindow(m_window.get());
  // Without a window manager nobody hands the window the focus: take it.
  SDL_SetWindowInputFocus(m_window.get());
}

void TSdlBackend::UpdateForm(TForm& form) { ApplySettings(form); }

void TSdlBackend::ApplySettings(TForm& form) {
  SDL_SetWindowTitle(m_window.get(), form.WindowTitle().c_str());
  if (auto icon = DecodeIcon(form.Icon().Data, 32)) {
    // The surface borrows the icon's pixels, so icon must outlive it. SDL_SetWindowIcon makes its
    // own copy, and both can go afterwards.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(icon->Pixels.data(), icon->Width, icon->Height, 32,
                                           icon->Width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
      SDL_SetWindowIcon(m_window.get(), surface);
      SDL_FreeSurface(surface);
    }
  }
  // While the display's mode is set, the display places the window.
  if (m_display->WindowMode().OwnsWindow()) return;
  SDL_SetWindowBordered(m_window.get(), form.BorderStyle() == bsNone ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowAlwaysOnTop(m_window.get(), form.FormStyle() == fsStayOnTop ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowPosition(m_window.get(), form.Left(), form.Top());
  // SDL rejects a width or height below 1, so an empty form still gets one pixel.
  SDL_SetWindowSize(m_window.get(), std::max(form.Width(), 1), std::max(form.Height(), 1));
}

void TSdlBackend::HideForm(TForm&) { SDL_HideWindow(m_window.get()); }

void TSdlBackend::SetCursorVisible(bool visible) {
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// The call blocks until the user dismisses the box.
void TSdlBackend::ReportException(const std::string& className, const std::string& message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, className.c_str(), message.c_str(),
                           m_window.get());
}

void TSdlBackend::ShowMessageBox(const std::string& title, const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), m_window.get());
}

}  // namespace platform
}  // namespace quorvane

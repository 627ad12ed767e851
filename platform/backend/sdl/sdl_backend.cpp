/*
 * Joins the framework's forms and event loop to one SDL window. The window starts hidden, with a
 * display made to draw in it; showing or updating a form gives it that form's title, icon, border,
 * place and size. Input flows the other way: waiting leaves SDL's event in the queue, and polling
 * turns queued events into key, focus and close events, dropping those without a counterpart.
 * Another event, registered at construction, serves to end a wait early.
 */
#include "platform/backend/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/backend/sdl/sdl_display.h"
#include "platform/framework/forms.h"
#include "platform/framework/icon_decoder.h"
#include "platform/framework/sysutils.h"

namespace platform {

// Returns 0 for a key without a mapping, which PollEvent takes as a sign to skip it. Letters,
// digits and F1 to F12 are consecutive in both sets, so an offset converts them: SDLK_c is 2 past
// SDLK_a and gives 'C'.
uint16_t VirtualKeyFromSdl(int32_t key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint16_t>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint16_t>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint16_t>(VK_F1 + (key - SDLK_F1));
  switch (key) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: return VK_RETURN;
    // Left and right modifiers give the same code, so the two sides cannot be told apart
    // afterwards.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_PAUSE: return VK_PAUSE;
    case SDLK_CAPSLOCK: return VK_CAPITAL;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    default: return 0;
  }
}

namespace {
// Each KMOD mask covers the left and the right key, and several modifiers held together combine in
// the result.
TShiftState ShiftFromSdl(uint16_t mod) {
  TShiftState shift = 0;
  if (mod & KMOD_SHIFT) shift |= ssShift;
  if (mod & KMOD_ALT) shift |= ssAlt;
  if (mod & KMOD_CTRL) shift |= ssCtrl;
  return shift;
}
}  // namespace

TSdlBackend::TSdlSession::TSdlSession() {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw Exception(std::string("Cannot open the display: ") + SDL_GetError());
  }
}

// Shuts SDL down, so the session must outlive the window and the display.
TSdlBackend::TSdlSession::~TSdlSession() { SDL_Quit(); }

void TSdlBackend::TWindowDestroyer::operator()(SDL_Window* window) const {
  SDL_DestroyWindow(window);
}

TSdlBackend::TSdlBackend()
    : m_window(SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                SDL_WINDOW_HIDDEN)) {
  if (m_window == nullptr)
    throw Exception(std::string("Cannot create the window: ") + SDL_GetError());
  // Made in the body, after the check, because the display needs a window that exists.
  m_display = std::make_unique<TSdlDisplay>(m_window.get(), m_clock);
  m_wakeEvent = SDL_RegisterEvents(1);
}

TSdlBackend::~TSdlBackend() = default;

TDisplayOutput& TSdlBackend::DisplayOutput() { return *m_display; }

// Fills in one event per call. Key and Shift are written for key events only; with the other kinds
// they keep what the caller had in them.
bool TSdlBackend::PollEvent(TBackendEvent& event) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const uint16_t key = VirtualKeyFromSdl(e.key.keysym.sym);
        // Inside the switch, continue goes on with the while loop, so an unmapped key does not end
        // the poll while more events are queued.
        if (key == 0) continue;
        event.Kind = e.type == SDL_KEYDOWN ? TBackendEvent::KeyDown : TBackendEvent::KeyUp;
        event.Key = key;
        event.Shift = ShiftFromSdl(e.key.keysym.mod);
        return true;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          event.Kind = TBackendEvent::Activate;
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          event.Kind = TBackendEvent::Deactivate;
          return true;
        }
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          event.Kind = TBackendEvent::CloseRequest;
          return true;
        }
        continue;
      // SDL also sends this without a window event, for instance on an interrupt signal; it asks
      // for a close in the same way.
      case SDL_QUIT:
        event.Kind = TBackendEvent::CloseRequest;
        return true;
      default: continue;
    }
  }
  return false;
}

void TSdlBackend::WaitForEvents(int64_t deadlineMicroseconds) {
  if (deadlineMicroseconds < 0) {
    // A negative deadline means none. Given null, SDL leaves the event in the queue for PollEvent
    // to fetch.
    SDL_WaitEvent(nullptr);
    return;
  }
  const int64_t left = deadlineMicroseconds - m_clock.NowMicroseconds();
  // Rounds up to whole milliseconds: 1,500 microseconds left wait 2 ms. Rounding down would turn
  // the last 999 into a timeout of 0 and keep the loop spinning until the deadline. A deadline
  // already past does not wait.
  if (left > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>((left + 999) / 1000));
}

// The pushed event ends a running SDL wait; PollEvent then drops it in its default case, so the
// loop sees no input from it.
void TSdlBackend::Wake() {
  SDL_Event e{};
  e.type = m_wakeEvent;
  SDL_PushEvent(&e);
}

void TSdlBackend::ShowForm(TForm& form) {
  // Applied before the window is shown, so that it appears with the form's title, place and size.
  ApplySettings(form);
  SDL_ShowWindow(m_window.get());
  m_display->Clear();
  SDL_RaiseWindow(m_window.get());
  // Without a window manager nobody hands the window the focus: take it.
  SDL_SetWindowInputFocus(m_window.get());
}

void TSdlBackend::UpdateForm(TForm& form) { ApplySettings(form); }

void TSdlBackend::ApplySettings(TForm& form) {
  SDL_SetWindowTitle(m_window.get(), form.Caption().c_str());
  if (auto icon = DecodeIcon(form.Icon().Data, 32)) {
    // The surface borrows the pixels of icon, which must live until it is freed. SDL_SetWindowIcon
    // makes its own copy, so freeing it straight afterwards is fine. The pitch is 4 bytes a pixel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(icon->Pixels.data(), icon->Width, icon->Height, 32,
                                                              icon->Width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
      SDL_SetWindowIcon(m_window.get(), surface);
      SDL_FreeSurface(surface);
    }
  }
  SDL_SetWindowBordered(m_window.get(), form.BorderStyle() == bsNone ? SDL_FALSE : SDL_TRUE);
  SDL_SetWindowAlwaysOnTop(m_window.get(), form.FormStyle() == fsStayOnTop ? SDL_TRUE : SDL_FALSE);
  // A fullscreen window keeps its place and size; the form's apply only to a normal one. SDL takes
  // no size below 1, so a form of width 0 gets 1.
  if (!(SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN)) {
    SDL_SetWindowPosition(m_window.get(), form.Left(), form.Top());
    SDL_SetWindowSize(m_window.get(), std::max(form.Width(), 1), std::max(form.Height(), 1));
  }
}

void TSdlBackend::HideForm(TForm&) { SDL_HideWindow(m_window.get()); }

void TSdlBackend::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

// The box blocks the caller until the user closes it.
void TSdlBackend::ReportException(const std::string& className, const std::string& message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, className.c_str(), message.c_str(),
                           m_window.get());
}

void TSdlBackend::ShowMessageBox(const std::string& text) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Quorvane", text.c_str(), m_window.get());
}

}  // namespace platform

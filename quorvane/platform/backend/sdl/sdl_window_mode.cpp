// Full screen or a whole-factor window, through SDL's desktop full screen.
#include "quorvane/platform/backend/sdl/sdl_window_mode.h"

#include <SDL.h>

#include <algorithm>

#include "quorvane/platform/display/letterbox.h"

namespace quorvane {
inline namespace platform {

void TSdlWindowMode::Show(int32_t width, int32_t height) {
  m_pictureWidth = width;
  m_pictureHeight = height;
  Apply();
}

void TSdlWindowMode::Release() {
  m_pictureWidth = m_pictureHeight = 0;
  SDL_SetWindowFullscreen(m_window, 0);
}

void TSdlWindowMode::Switch() {
  m_windowed = !m_windowed;
  if (OwnsWindow()) Apply();
}

void TSdlWindowMode::Apply() {
  if (m_windowed) {
    ShowInWindow();
  } else {
    ShowFullScreen();
  }
}

// Without a window manager nobody acts on the full-screen request, and the window would stay
// at the form's place and size: it is first laid over the whole display by hand, which a window
// manager's full screen then keeps. Moving or resizing the window takes its last frame along to a
// place where the picture does not belong, and SDL's full-screen request then waits up to 100 ms
// for a window manager: the window is blanked before and after it changes, so that no frame
// shows out of place until the next present.
void TSdlWindowMode::ShowFullScreen() {
  SDL_Rect bounds{};
  const int index = std::max(SDL_GetWindowDisplayIndex(m_window), 0);
  if (SDL_GetDisplayBounds(index, &bounds) == 0) {
    SDL_SetWindowBordered(m_window, SDL_FALSE);
    m_blank();
    SDL_SetWindowPosition(m_window, bounds.x, bounds.y);
    SDL_SetWindowSize(m_window, bounds.w, bounds.h);
    m_blank();
  }
  SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A plain window, bordered so that it can be moved, centred on its display; blanked around the
// change of place and size as above.
void TSdlWindowMode::ShowInWindow() {
  SDL_SetWindowFullscreen(m_window, 0);
  SDL_Rect desktop{0, 0, m_pictureWidth, m_pictureHeight};
  const int index = std::max(SDL_GetWindowDisplayIndex(m_window), 0);
  SDL_GetDisplayUsableBounds(index, &desktop);
  const int32_t factor =
      std::max(LargestWholeFactor(desktop.w, desktop.h, m_pictureWidth, m_pictureHeight), 1);
  SDL_SetWindowAlwaysOnTop(m_window, SDL_FALSE);
  SDL_SetWindowBordered(m_window, SDL_TRUE);
  m_blank();
  SDL_SetWindowSize(m_window, m_pictureWidth * factor, m_pictureHeight * factor);
  SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED_DISPLAY(index),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(index));
  m_blank();
}

}  // namespace platform
}  // namespace quorvane

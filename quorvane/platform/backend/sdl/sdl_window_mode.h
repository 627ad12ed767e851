// How the game's window shows the display once its mode is set: full screen at the desktop's
// resolution (the display mode itself never changes), or a window at the largest whole factor
// of the picture that fits the desktop. Alt+Enter switches between the two.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

struct SDL_Window;

namespace quorvane {
inline namespace platform {

class TSdlWindowMode {
 public:
  // `blank` turns the whole window black; it is called once the window has its new place and
  // size, before anything that may keep the program waiting.
  TSdlWindowMode(SDL_Window* window, bool windowed, std::function<void()> blank)
      : m_window(window), m_windowed(windowed), m_blank(std::move(blank)) {}

  // The display's mode is set to a picture of width x height: the window follows it.
  void Show(int32_t width, int32_t height);
  // The desktop is given back: the window is the form's again.
  void Release();
  // Alt+Enter. Before the display's mode is set only the choice changes.
  void Switch();
  // Whether the window's place and size follow the display rather than the form.
  bool OwnsWindow() const { return m_pictureWidth > 0; }
  bool Windowed() const { return m_windowed; }

 private:
  void Apply();
  void ShowFullScreen();
  void ShowInWindow();

  SDL_Window* m_window;
  bool m_windowed;
  std::function<void()> m_blank;
  int32_t m_pictureWidth = 0;
  int32_t m_pictureHeight = 0;
};

}  // namespace platform
}  // namespace quorvane

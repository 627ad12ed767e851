// Takes the keyboard focus away from every other window, as switching to another program does
// on a desktop without a window manager: maps a small window of its own in the screen's
// bottom-left corner, gives it the input focus, prints its id once it has it, and keeps it until
// killed. Usage: x11-focus-thief
#include <X11/Xlib.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "tests/e2e/x11_program.h"

namespace {

constexpr unsigned kSize = 16;

// Waits until the server reports event `type` for window.
void WaitFor(Display* display, Window window, int type) {
  XEvent event;
  do XWindowEvent(display, window, StructureNotifyMask | FocusChangeMask, &event);
  while (event.type != type);
}

}  // namespace

int main(int argc, char**) {
  Display* display = OpenDisplayOrExit(argc, "x11-focus-thief", "");
  const int screen = DefaultScreen(display);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = WhitePixel(display, screen);
  attributes.event_mask = StructureNotifyMask | FocusChangeMask;
  const Window window =
      XCreateWindow(display, RootWindow(display, screen), 0, DisplayHeight(display, screen) - kSize,
                    kSize, kSize, 0, CopyFromParent, InputOutput, CopyFromParent,
                    CWOverrideRedirect | CWBackPixel | CWEventMask, &attributes);
  XMapRaised(display, window);
  WaitFor(display, window, MapNotify);
  XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
  WaitFor(display, window, FocusIn);
  std::printf("%lu\n", window);
  std::fflush(stdout);
  // Stay, holding the focus, until a signal ends the program; the server then destroys the
  // window.
  pause();
  return 0;
}

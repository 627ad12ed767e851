// Watches a window fade to black until it goes away: samples the screen under it over and over,
// and follows the brightest colour channel seen while the window was still mapped. Succeeds
// when that brightness fell step by step through several levels to near black.
// Usage: x11-fade-watch WINDOW_ID SECONDS; prints "watching" once it has sampled the screen,
// then the brightness levels it saw.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/e2e/x11_program.h"

namespace {

constexpr unsigned long kNearBlack = 40;
constexpr size_t kLevelsForAFade = 3;

// Every 8th pixel of every 8th row: the game's smallest bright part (the frame-rate box, 2x
// scaled) still falls on the grid, and a sample stays quick enough to see each step of the
// fade on a slow build (a sanitizer's) on a loaded machine.
constexpr int kSampleStep = 8;

unsigned long Brightest(XImage* image) {
  unsigned long brightest = 0;
  const unsigned long masks[] = {image->red_mask, image->green_mask, image->blue_mask};
  for (int y = 0; y < image->height; y += kSampleStep) {
    for (int x = 0; x < image->width; x += kSampleStep) {
      const unsigned long pixel = XGetPixel(image, x, y);
      for (unsigned long mask : masks)
        brightest = std::max(brightest, Channel(pixel, mask));
    }
  }
  return brightest;
}

// True once the window is unmapped or destroyed: each event the server sent before the last
// round trip has arrived by now.
bool Gone(Display* display, Window window) {
  XEvent event;
  while (XCheckWindowEvent(display, window, StructureNotifyMask, &event))
    if (event.type == UnmapNotify || event.type == DestroyNotify) return true;
  return false;
}

int ReportErrorsQuietly(Display*, XErrorEvent*) { return 0; }

}  // namespace

int main(int argc, char** argv) {
  Display* display = OpenDisplayOrExit(argc, "x11-fade-watch", "WINDOW_ID SECONDS");
  XSetErrorHandler(&ReportErrorsQuietly);
  const Window window = std::strtoul(argv[1], nullptr, 10);
  XSelectInput(display, window, StructureNotifyMask);
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[2]));
  std::vector<unsigned long> levels;
  bool brightened = false;
  while (std::chrono::steady_clock::now() < deadline) {
    XImage* image =
        XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (image == nullptr || Gone(display, window)) {
      if (image) XDestroyImage(image);
      break;
    }
    const unsigned long level = Brightest(image);
    XDestroyImage(image);
    if (!levels.empty() && level > levels.back()) brightened = true;
    if (levels.empty()) {
      std::printf("watching\n");  // the caller waits for this before it starts the fade
      std::fflush(stdout);
    }
    if (levels.empty() || level != levels.back()) levels.push_back(level);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  XCloseDisplay(display);
  std::printf("brightest channel while the window was there:");
  for (unsigned long level : levels) std::printf(" %lu", level);
  std::printf("\n");
  const bool faded = !brightened && levels.size() >= kLevelsForAFade && levels.back() <= kNearBlack;
  if (!faded) std::fprintf(stderr, "x11-fade-watch: the window did not fade to black\n");
  return faded ? 0 : 1;
}

// Watches where the game's picture lies on the screen while something happens to its window
// (Alt+Enter): samples the top of the screen over and over and finds the picture's top-left
// corner by the frame-rate text's yellow box, which every frame draws there. Fails when any
// sample shows the corner anywhere but at the expected place, or none shows it there; samples
// without the box (a black screen between two modes) are not misplaced frames.
// Usage: x11-place-watch X Y MILLISECONDS; prints each change of what it saw, with the time, the
// first at once.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/e2e/x11_program.h"

namespace {

// The strip of the screen searched: the yellow box lies at the picture's top-left corner.
constexpr int kStripHeight = 160;
constexpr int kStripWidth = 320;

struct TCorner {
  int X = -1;
  int Y = -1;  // -1: no yellow in the strip
  bool operator==(const TCorner&) const = default;
};

bool Yellow(XImage* image, int x, int y) {
  const unsigned long pixel = XGetPixel(image, x, y);
  return Channel(pixel, image->red_mask) == 255 && Channel(pixel, image->green_mask) == 255 &&
         Channel(pixel, image->blue_mask) == 0;
}

// The top-most, then left-most, yellow pixel of the strip.
TCorner FindCorner(XImage* image) {
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x)
      if (Yellow(image, x, y)) return {x, y};
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = OpenDisplayOrExit(argc, "x11-place-watch", "X Y MILLISECONDS");
  const TCorner expected{std::atoi(argv[1]), std::atoi(argv[2])};
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::milliseconds(std::atoi(argv[3]));
  const Window root = DefaultRootWindow(display);
  TCorner last{-2, -2};
  int samples = 0, placed = 0, misplaced = 0;
  for (auto now = start; now < deadline; now = std::chrono::steady_clock::now()) {
    XImage* image = XGetImage(display, root, 0, 0, kStripWidth, kStripHeight, AllPlanes, ZPixmap);
    if (image == nullptr) break;
    const TCorner corner = FindCorner(image);
    XDestroyImage(image);
    ++samples;
    placed += corner == expected;
    misplaced += corner.Y >= 0 && !(corner == expected);
    if (corner == last) continue;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start).count();
    if (corner.Y < 0)
      std::printf("%5lld ms: no picture corner\n", static_cast<long long>(ms));
    else
      std::printf("%5lld ms: picture corner at %d,%d\n", static_cast<long long>(ms), corner.X,
                  corner.Y);
    std::fflush(stdout);  // the caller waits for the first line before it acts
    last = corner;
  }
  XCloseDisplay(display);
  std::printf("%d samples: %d with the picture in place, %d with it misplaced\n", samples, placed,
              misplaced);
  return placed > 0 && misplaced == 0 ? 0 : 1;
}

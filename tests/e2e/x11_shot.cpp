// Writes what an X screen shows as a PNG file, as a player would see it.
// Usage: x11-shot FILE.png (the screen of $DISPLAY, root window, 8-bit RGB).
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <vector>

#include "quorvane/platform/files/file_error.h"
#include "quorvane/platform/files/png_file.h"
#include "quorvane/platform/files/staged_file.h"
#include "tests/e2e/x11_program.h"

// Copies the root window in one XGetImage, repacks it as RGB and writes it out. Status 2 means a
// wrong argument count, 1 a display, screen or file failure.
int main(int argc, char** argv) {
  Display* display = OpenDisplayOrExit(argc, "x11-shot", "FILE.png");
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* image =
      XGetImage(display, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) {
    std::fprintf(stderr, "x11-shot: cannot read the screen\n");
    return 1;
  }
  std::vector<uint8_t> rgb(size_t(image->width) * image->height * 3);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      // Rows are packed without padding: in an image 640 wide, pixel (2, 1) starts at (640 + 2) *
      // 3 = 1926.
      uint8_t* out = rgb.data() + (size_t(y) * image->width + x) * 3;
      // Channel shifts the masked bits down but does not scale them: with an 8-bit mask 0xff0000,
      // pixel 0x336699 gives 0x33.
      out[0] = uint8_t(Channel(pixel, image->red_mask));
      out[1] = uint8_t(Channel(pixel, image->green_mask));
      out[2] = uint8_t(Channel(pixel, image->blue_mask));
    }
  }
  // Copied first, because XDestroyImage frees the structure that holds them.
  const int width = image->width, height = image->height;
  XDestroyImage(image);
  XCloseDisplay(display);
  try {
    quorvane::WriteFileAtomically(argv[1], quorvane::EncodeRgbPng(width, height, rgb));
  } catch (const quorvane::TFileError& e) {
    std::fprintf(stderr, "x11-shot: %s\n", e.what());
    return 1;
  }
  return 0;
}

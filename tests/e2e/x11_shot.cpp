// Writes what an X screen shows as a PNG file, as a player would see it.
// Usage: x11-shot FILE.png (the screen of $DISPLAY, root window, 8-bit RGB).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <vector>

#include "tests/e2e/x11_program.h"

namespace {

bool WritePng(const char* path, int width, int height, const std::vector<png_byte>& rgb) {
  FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rgb.data() + size_t(y) * width * 3);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

}  // namespace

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
  std::vector<png_byte> rgb(size_t(image->width) * image->height * 3);
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      png_byte* out = rgb.data() + (size_t(y) * image->width + x) * 3;
      out[0] = png_byte((pixel & image->red_mask) >> __builtin_ctzl(image->red_mask));
      out[1] = png_byte((pixel & image->green_mask) >> __builtin_ctzl(image->green_mask));
      out[2] = png_byte((pixel & image->blue_mask) >> __builtin_ctzl(image->blue_mask));
    }
  }
  const bool written = WritePng(argv[1], image->width, image->height, rgb);
  XDestroyImage(image);
  XCloseDisplay(display);
  if (!written) std::fprintf(stderr, "x11-shot: cannot write %s\n", argv[1]);
  return written ? 0 : 1;
}

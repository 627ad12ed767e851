// Reads the screenshots and pictures the end-to-end checks compare, through libpng.
#include "png_picture.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

struct TFileCloser {
  void operator()(FILE* file) const { std::fclose(file); }
};

[[noreturn]] void Fail(const std::string& path, const std::string& what) {
  throw std::runtime_error(path + ": " + what);
}

// Rows as stored: one byte per pixel for palette images, three or four for RGB(A).
std::vector<png_byte> ReadRows(png_structp png, png_infop info, int32_t height) {
  const size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<png_byte> bytes(rowBytes * height);
  std::vector<png_bytep> rows(height);
  for (int32_t y = 0; y < height; ++y) rows[y] = bytes.data() + rowBytes * y;
  png_read_image(png, rows.data());
  return bytes;
}

void Convert(png_structp png, png_infop info, const std::vector<png_byte>& bytes,
             TPicture& picture) {
  const size_t rowBytes = png_get_rowbytes(png, info);
  const size_t count = size_t(picture.Width) * picture.Height;
  picture.Pixels.resize(count);
  if (png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) {
    png_colorp palette = nullptr;
    int entries = 0;
    png_get_PLTE(png, info, &palette, &entries);
    picture.Indexes.resize(count);
    for (int32_t y = 0; y < picture.Height; ++y) {
      for (int32_t x = 0; x < picture.Width; ++x) {
        const uint8_t index = bytes[rowBytes * y + x];
        const png_color colour = index < entries ? palette[index] : png_color{};
        picture.Indexes[size_t(y) * picture.Width + x] = index;
        picture.Pixels[size_t(y) * picture.Width + x] = {colour.red, colour.green, colour.blue};
      }
    }
    return;
  }
  const size_t step = png_get_channels(png, info);
  for (int32_t y = 0; y < picture.Height; ++y) {
    for (int32_t x = 0; x < picture.Width; ++x) {
      const png_byte* p = &bytes[rowBytes * y + step * x];
      picture.Pixels[size_t(y) * picture.Width + x] = {p[0], p[1], p[2]};
    }
  }
}

}  // namespace

TPicture ReadPicture(const std::string& path) {
  std::unique_ptr<FILE, TFileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) Fail(path, "cannot open");
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  TPicture picture;
  std::string problem;
  if (setjmp(png_jmpbuf(png))) {
    problem = "not a readable PNG";
  } else {
    png_init_io(png, file.get());
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    const bool known = type == PNG_COLOR_TYPE_PALETTE || type == PNG_COLOR_TYPE_RGB ||
                       type == PNG_COLOR_TYPE_RGB_ALPHA;
    if (png_get_bit_depth(png, info) != 8 || !known) {
      problem = "not an 8-bit palette, RGB or RGBA PNG";
    } else {
      picture.Width = int32_t(png_get_image_width(png, info));
      picture.Height = int32_t(png_get_image_height(png, info));
      Convert(png, info, ReadRows(png, info, picture.Height), picture);
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!problem.empty()) Fail(path, problem);
  return picture;
}

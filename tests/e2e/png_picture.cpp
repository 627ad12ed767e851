// Reads the screenshots and pictures the end-to-end checks compare, through
// quorvane/platform/files.
#include "png_picture.h"

#include "quorvane/platform/files/png_file.h"

// ReadPngFile's failures are std::runtime_errors naming the file already.
TPicture ReadPicture(const std::string& path) {
  const quorvane::TPngImage png = quorvane::ReadPngFile(path);
  TPicture picture{.Width = png.Width, .Height = png.Height, .Pixels = {}, .Indexes = {}};
  const size_t count = size_t(png.Width) * size_t(png.Height);
  picture.Pixels.resize(count);
  if (png.Indexed) {
    picture.Indexes = png.Pixels;
    for (size_t i = 0; i < count; ++i) {
      const uint8_t index = png.Pixels[i];
      const quorvane::TRgba colour =
          index < png.Palette.size() ? png.Palette[index] : quorvane::TRgba{};
      picture.Pixels[i] = {colour.R, colour.G, colour.B};
    }
  } else {
    for (size_t i = 0; i < count; ++i) {
      const uint8_t* rgba = png.Pixels.data() + 4 * i;
      picture.Pixels[i] = {rgba[0], rgba[1], rgba[2]};
    }
  }
  return picture;
}

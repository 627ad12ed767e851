// Reads the screenshots and pictures the end-to-end checks compare, through platform/files.
#include "png_picture.h"

#include <stdexcept>

#include "platform/files/file_error.h"
#include "platform/files/png_file.h"

TPicture ReadPicture(const std::string& path) {
  platform::TPngImage png;
  try {
    png = platform::ReadPngFile(path);
  } catch (const platform::TFileError& e) {
    throw std::runtime_error(e.what());
  }
  TPicture picture{.Width = png.Width, .Height = png.Height, .Pixels = {}, .Indexes = {}};
  const size_t count = size_t(png.Width) * size_t(png.Height);
  picture.Pixels.resize(count);
  if (png.Indexed) picture.Indexes = png.Pixels;
  for (size_t i = 0; i < count; ++i) {
    if (png.Indexed) {
      const uint8_t index = png.Pixels[i];
      const platform::TRgba colour = index < png.Palette.size() ? png.Palette[index] : platform::TRgba{};
      picture.Pixels[i] = {colour.R, colour.G, colour.B};
    } else {
      const uint8_t* rgba = png.Pixels.data() + 4 * i;
      picture.Pixels[i] = {rgba[0], rgba[1], rgba[2]};
    }
  }
  return picture;
}

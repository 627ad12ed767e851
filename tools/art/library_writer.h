// Writes pictures and a palette in the "IL10" image library format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/art/palette.h"
#include "tools/art/raster.h"

namespace art {

struct TNamedPicture {
  std::string Name;  // at most 11 characters
  const TIndexedImage* Image = nullptr;
};

// The whole library: 1036-byte header (signature, count, reserved 0, palette with flags 1),
// then each picture's 20-byte header and rows, fill bytes 0.
std::vector<uint8_t> BuildLibrary(const TPalette& palette,
                                  const std::vector<TNamedPicture>& pictures);

}  // namespace art

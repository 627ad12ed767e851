/// @file
/// One palette entry as the display and the image library store it: red, green, blue, flags.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct TPaletteEntry {
  uint8_t peRed = 0;
  uint8_t peGreen = 0;
  uint8_t peBlue = 0;
  uint8_t peFlags = 0;
  bool operator==(const TPaletteEntry&) const = default;
};
static_assert(sizeof(TPaletteEntry) == 4);

using TPalette = std::array<TPaletteEntry, 256>;

}  // namespace platform

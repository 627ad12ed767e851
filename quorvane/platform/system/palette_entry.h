/// @file
/// One palette entry as the display and the image library store it: red, green, blue, flags.
#pragma once

#include <array>
#include <cstdint>

namespace quorvane {
inline namespace platform {

/// One colour of a palette, four bytes as the display driver stores them.
struct TPaletteEntry {
  uint8_t peRed = 0;    ///< red, 0 to 255
  uint8_t peGreen = 0;  ///< green, 0 to 255
  uint8_t peBlue = 0;   ///< blue, 0 to 255
  uint8_t peFlags = 0;  ///< the driver's flags byte, carried unchanged
  /// Equal when all four bytes are.
  bool operator==(const TPaletteEntry&) const = default;
};
static_assert(sizeof(TPaletteEntry) == 4);

/// A whole palette: the colour of each of the 256 pixel values.
using TPalette = std::array<TPaletteEntry, 256>;

}  // namespace platform
}  // namespace quorvane

// The presenter's lower half for a factor that is not whole: palette indexes to 32-bit pixels,
// scaled to any size larger than the picture, crisp. As if the picture were first enlarged
// pixel for pixel by the next whole factor above the target's size and then filtered down
// linearly: every target pixel keeps its source pixel's colour, except the one pixel, at most,
// where two source pixels meet, which blends the two.
#pragma once

#include <cstdint>

#include "quorvane/platform/display/palette_scaler.h"

namespace quorvane {
inline namespace platform {

// Width x Height pixels from Pixels on, each side at least the source's; Pitch in bytes.
struct TSharpTarget {
  uint32_t* Pixels = nullptr;
  int32_t Pitch = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// Writes every target pixel once. A side that is a whole multiple of the source's is scaled
// nearest-neighbour, as ScaleThroughPalette does.
void ScaleThroughPaletteSharp(const TScaleSource& source, const TPaletteLookup& lookup,
                              const TSharpTarget& target);

}  // namespace platform
}  // namespace quorvane

// Turning decoded PNGs into palette indexes of the library's one shared palette: as they stand
// when the PNG's palette is the shared one, or mapped to the nearest shared colours (--remap).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/iml/file_io.h"

namespace iml {

using TColours = std::array<TRgba, 256>;

// The shared palette and where it comes from, for messages.
struct TSharedPalette {
  TColours Colours;
  std::string Source;
};

// A PNG's or a .gpl's colours as 256 entries, opaque black behind the last given one.
TColours FullPalette(const std::vector<TRgba>& colours);

// The png's pixels as indexes of shared. An indexed PNG whose colours equal the shared ones
// keeps its indexes; any other PNG is mapped when remap is set (index 0 where a pixel is
// transparent, alpha below 128; else the nearest of entries 1 to 255), and refused otherwise
// with a TToolError naming name and the first differing entry.
std::vector<uint8_t> SharedIndexes(const TPngImage& png, const TSharedPalette& shared, bool remap,
                                   const std::string& name);

}  // namespace iml

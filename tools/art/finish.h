// The last pass over the whole set: the palette rules that hold across all pictures together
// (which indexes appear, and how often the sword edge grey does).
#pragma once

#include <cstdint>
#include <vector>

#include "tools/art/raster.h"

namespace art {

constexpr int kEdgeGreyCount = 407;

struct TFinishReport {
  int64_t EdgeGreyDrawn = 0;  // pixels of kEdgeGrey before the count was settled
  int ColoursAdded = 0;       // allowed indexes the drawing had not used
};

// Every allowed index appears at least once, and kEdgeGrey exactly kEdgeGreyCount times. Only
// opaque pixels change, each to a near colour, so no opaque box moves; pixels of index
// `protectedIndex` in picture `protectedPicture` (the band) are left alone.
TFinishReport Finish(std::vector<TIndexedImage>& pictures, int protectedPicture,
                     uint8_t protectedIndex);

}  // namespace art

// Draws the fighter from a pose: shaded limbs, armour, hair and sword, ringed by a dark outline.
#pragma once

#include "tools/art/geometry.h"
#include "tools/art/pose.h"
#include "tools/art/raster.h"

namespace art {

// Model space to picture space: picture = model * scale / 1024 + origin (sub-pixel units).
struct TTransform {
    int64_t scaleX = 1024;
    int64_t scaleY = 1024;
    TPoint origin;
};

// Draws the fighter into `image` (whose pixels stay where he is not drawn), outline included.
void DrawFighter(const TPose& pose, const TTransform& transform, TIndexedImage& image);

}  // namespace art

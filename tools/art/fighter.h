// Draws the fighter from a pose: shaded limbs, armour, hair and sword, ringed by a dark outline.
#pragma once

#include "tools/art/geometry.h"
#include "tools/art/painter.h"
#include "tools/art/pose.h"
#include "tools/art/raster.h"

namespace art {

// Draws the fighter into `image` (whose pixels stay where he is not drawn), outline included.
void DrawFighter(const TPose& pose, const TTransform& transform, TIndexedImage& image);

}  // namespace art

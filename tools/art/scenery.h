// The foreground picture: a tree trunk with leafy branches down the left side and a rocky
// ledge with shrubs along the bottom; the upper right stays transparent.
#pragma once

#include "tools/art/raster.h"

namespace art {

constexpr int kSceneryWidth = 192;
constexpr int kSceneryHeight = 510;

TIndexedImage DrawScenery();

}  // namespace art

// The game's 21 pictures: what each is called, its size, where its opaque pixels must lie,
// and for the fighter's pictures the pose he strikes in it.
#pragma once

#include <string>
#include <vector>

#include "tools/art/pose.h"
#include "tools/art/raster.h"

namespace art {

struct TPictureSpec {
    std::string name;
    int width = 0;
    int height = 0;
    TBox opaque;  // required smallest rectangle of non-transparent pixels
    TPose pose;   // unused by the scenery picture
};

constexpr int kPictureCount = 21;
constexpr int kRisingLandingPicture = 13;  // carries the near-black band
constexpr int kSceneryPicture = 20;

const std::vector<TPictureSpec>& Pictures();

}  // namespace art

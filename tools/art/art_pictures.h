// The game's 21 pictures: what each is called, its size, where its opaque pixels must lie,
// and for the fighter's pictures the pose he strikes in it.
#pragma once

#include <string>
#include <vector>

#include "game/pictures.h"
#include "tools/art/pose.h"
#include "tools/art/raster.h"

namespace art {

// A pose with one free setting, `knob` from 0 to kKnobMax, that makes the figure wider
// relative to its height as it grows (a longer stride, a farther reach); fitting picks the knob
// that gives the picture's proportions, so the figure keeps his own.
constexpr int kKnobMax = 64;
using TPoseMaker = TPose (*)(int knob);

struct TPicturePlan {
  std::string Name;
  int Width = 0;
  int Height = 0;
  TRect Opaque;               // required smallest rectangle of non-transparent pixels
  TPoseMaker Pose = nullptr;  // none for the scenery picture
};

// a + (b - a) * knob / kKnobMax
int Lerp(int a, int b, int knob);

// Two of the fighter's pictures that break the rule of transparent corners.
constexpr int kHighThrustPicture = 12;     // the sword reaches its top right corner
constexpr int kRisingLandingPicture = 13;  // carries the near-black band

// The plans by image index (game/pictures.h): the fighter's pictures, then the scenery.
const std::vector<TPicturePlan>& Pictures();

}  // namespace art

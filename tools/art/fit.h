// Scales and places the fighter so his opaque pixels fill exactly the rectangle a picture asks
// for, whatever the pose's natural proportions.
#pragma once

#include "tools/art/art_pictures.h"
#include "tools/art/fighter.h"

namespace art {

struct TFitReport {
  int Knob = 0;
  int64_t ScaleX = 1024;  // the scales that were used, 1024 = one model pixel per pixel
  int64_t ScaleY = 1024;
  int AdjustedColumns = 0;  // columns or rows grown or trimmed after scaling
  int AdjustedRows = 0;
};

// Draws the pose into a transparent picture of the plan's size, opaque box exactly as asked.
TIndexedImage DrawFitted(const TPicturePlan& plan, TFitReport* report = nullptr);

// Draws the pose with the given knob centred in the area, at the usual scale or smaller if it
// does not fit (for pictures whose opaque box is set by something else).
TIndexedImage DrawInside(const TPicturePlan& plan, int knob, const TRect& area);

}  // namespace art

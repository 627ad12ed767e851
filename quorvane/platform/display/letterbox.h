// Where a picture goes in an output of another size: scaled by the largest whole factor,
// centred, with black bars around it, or by a factor that is not whole where the whole factor
// leaves much of the output empty. Every presenter and the window's sizing use it.
#pragma once

#include <cstdint>

#include "quorvane/platform/display/picture_size.h"
#include "quorvane/platform/system/rect.h"

namespace quorvane {
inline namespace platform {

// The largest whole factor by which a width x height picture fits an output of outputWidth x
// outputHeight; 0 when it does not fit at all.
int32_t LargestWholeFactor(int32_t outputWidth, int32_t outputHeight, int32_t width,
                           int32_t height);

// Where a width x height picture goes in an output of outputWidth x outputHeight: scaled by
// the largest whole factor (at least 1) and centred; a picture larger than the output is
// scaled down to fit, keeping its shape.
TRect LetterboxRect(int32_t outputWidth, int32_t outputHeight, int32_t width, int32_t height);

// The picture's rectangle in the output and the whole factor that scales it there, 0 when the
// rectangle is not a whole multiple of the picture.
struct TPicturePlace {
  TRect Rect;
  int32_t Factor = 0;
};

// Where a width x height picture goes in an output of outputWidth x outputHeight at the
// chosen size, centred. A picture larger than the output is scaled down to fit at every size.
TPicturePlace PlacePicture(int32_t outputWidth, int32_t outputHeight, int32_t width, int32_t height,
                           TPictureSize size);

// The picture's pixel under the output's point (x, y), for a width x height picture shown at
// place: a point off the picture (on a bar) gives the nearest pixel on its edge, so that a
// pointer held at the picture's edge stays there. An empty place or picture gives (0, 0).
TPoint PicturePoint(int32_t x, int32_t y, const TRect& place, int32_t width, int32_t height);

}  // namespace platform
}  // namespace quorvane

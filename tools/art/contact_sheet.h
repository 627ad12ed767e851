// Review images as PNG: every picture side by side on grey, and a mock of the game's frame.
#pragma once

#include <string>
#include <vector>

#include "tools/art/palette.h"
#include "tools/art/raster.h"

namespace art {

// All pictures in a grid on a grey background, each magnified by `scale`, framed faintly.
void WriteContactSheet(const std::string& path, const TPalette& palette,
                       const std::vector<TIndexedImage>& pictures, int scale);

// A 640 x 480 frame as the game composes it: picture `backdrop` tiled opaque, the fighter's
// picture `fighter` keyed at (x, y), picture `foreground` tiled keyed; magnified by `scale`.
void WriteSceneMock(const std::string& path, const TPalette& palette,
                    const std::vector<TIndexedImage>& pictures, int backdrop, int fighter,
                    int foreground, int scale);

}  // namespace art

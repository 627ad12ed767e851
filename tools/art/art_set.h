// The whole art set: the 21 pictures drawn, fitted, finished and checked, ready to write.
#pragma once

#include <cstdio>
#include <vector>

#include "tools/art/library_writer.h"
#include "tools/art/raster.h"

namespace art {

struct TArtSet {
    std::vector<TIndexedImage> pictures;
    std::vector<TNamedPicture> Named() const;
};

// Draws every picture; a log, when given, gets one line per picture on how it was fitted.
// Throws std::runtime_error when a picture breaks a rule of the set.
TArtSet DrawArtSet(std::FILE* log);

}  // namespace art

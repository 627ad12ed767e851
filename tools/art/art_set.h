// The whole art set: the 21 pictures drawn, fitted, finished and checked, ready to write.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/art/library_writer.h"
#include "tools/art/raster.h"

namespace art {

struct TArtSet {
  std::vector<TIndexedImage> Pictures;
  std::vector<std::string> Problems;  // rules of the set a picture breaks; none to be written
  std::vector<TNamedPicture> Named() const;
};

// Draws every picture; a log, when given, gets one line per picture on how it was fitted.
TArtSet DrawArtSet(std::ostream* log);

}  // namespace art

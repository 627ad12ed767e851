/// @file
/// Why bytes are not an image library, and where: the image set's own reading, watched so that
/// a failure names the part and the byte offset it concerns. quorvane-iml check and the game's
/// --images option say the same thing about the same file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/engine/imagelib/image_set.h"

namespace quorvane {

/// Why bytes are not an image library, and where.
struct TLibraryProblem {
  int64_t Offset = 0;   ///< The byte the problem starts at.
  std::string Part;     ///< "library header", "image 3 header", "image 3 pixels"
  std::string Message;  ///< the engine's text, with what it means where it reads as something else

  /// "byte 1036 (image 0 header): ..."
  std::string Text() const;
};

/// Reads bytes into images; the problem when they are not a library (images then as the failed
/// read leaves them). Memory the system refuses is no problem of the bytes: EOutOfMemory and
/// std::bad_alloc pass through to the caller, which names the file with that reason.
std::optional<TLibraryProblem> ReadLibrary(const std::vector<uint8_t>& bytes, TDGCImages& images);

}  // namespace quorvane

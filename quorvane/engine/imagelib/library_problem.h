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

/// Reads the library the stream holds from its current position, as ReadLibrary reads bytes.
std::optional<TLibraryProblem> ReadLibrary(platform::TStream& stream, TDGCImages& images);

/// Reads the regular file path as ReadLibrary reads bytes, a part at a time: a file that is no
/// library is told by its header, and sizes that the file cannot hold are refused before any
/// memory is taken for them, however large the file. fileSize gets the file's size. A file that
/// cannot be opened or read throws TFileError ("cannot open PATH: reason", "cannot read PATH:
/// reason"): the system's failure, not a problem of the bytes.
std::optional<TLibraryProblem> ReadLibraryFile(const std::string& path, TDGCImages& images,
                                               int64_t& fileSize);

}  // namespace quorvane

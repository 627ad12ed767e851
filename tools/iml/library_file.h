// Library files through the engine's image set: reading with the place of the first problem,
// and the bytes a set writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/imagelib/image_set.h"

namespace iml {

// Why bytes are not a library: the engine's message and where the reader found the problem.
struct TLibraryProblem {
  int64_t Offset = 0;
  std::string Part;  // "library header", "image 3 header", "image 3 pixels"
  std::string Message;

  std::string Text() const;
};

// Reads bytes into images; the problem when they are not a library (images then empty).
std::optional<TLibraryProblem> ReadLibrary(const std::vector<uint8_t>& bytes, TDGCImages& images);

// Reads the file into images; TToolError naming the file and the problem.
void LoadLibraryFile(const std::string& path, TDGCImages& images);

// The bytes the set writes: one whole library.
std::vector<uint8_t> LibraryBytes(const TDGCImages& images);

// Image index's record (Bits valid while the set is unchanged).
ImgHdr ImageAt(const TDGCImages& images, int32_t index);

}  // namespace iml

// Library files through the engine's image set: reading with the place of the first problem
// (quorvane/engine/imagelib/library_problem.h), and the bytes a set writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "quorvane/engine/imagelib/image_set.h"
#include "quorvane/engine/imagelib/library_problem.h"

namespace iml {

// Reads the file into images; TToolError naming the file and the problem.
void LoadLibraryFile(const std::string& path, quorvane::TDGCImages& images);

// How many bytes the set writes, counted without making them.
int64_t LibrarySize(const quorvane::TDGCImages& images);

// The bytes the set writes: one whole library.
std::vector<uint8_t> LibraryBytes(const quorvane::TDGCImages& images);

// Image index's record (Bits valid while the set is unchanged).
quorvane::ImgHdr ImageAt(const quorvane::TDGCImages& images, int32_t index);

}  // namespace iml

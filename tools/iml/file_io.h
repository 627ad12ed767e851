// Whole-file reads and writes for the tool. A write goes to a temporary file beside the target
// and is renamed over it only when complete, so a failure never leaves a half-written file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace iml {

// The file's bytes; TToolError naming the file when it cannot be read.
std::vector<uint8_t> ReadWholeFile(const std::string& path);

// Replaces path with bytes, or leaves it as it was and throws TToolError.
void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteFileAtomically(const std::string& path, const std::string& text);

// The names of the files in dir whose names end in ".png" (any case), in byte order.
std::vector<std::string> PngFileNames(const std::string& dir);

}  // namespace iml

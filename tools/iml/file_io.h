// The tool's files: every read is of a regular file (quorvane/platform/files/regular_file.h) and
// every write replaces its file whole (quorvane/platform/files/staged_file.h); here is what only
// the tool needs.
#pragma once

#include <new>
#include <string>
#include <vector>

#include "quorvane/platform/files/png_file.h"
#include "quorvane/platform/files/regular_file.h"
#include "quorvane/platform/files/staged_file.h"
#include "quorvane/platform/system/sysutils.h"
#include "tools/tool_error.h"

namespace iml {

using quorvane::ReadRegularFile;
using quorvane::ReadRegularTextFile;
using quorvane::TPngImage;
using quorvane::TRgba;
using quorvane::WriteFileAtomically;

// What read() gives for the file at path, with memory the system refuses anywhere in it
// reported as TToolError "PATH: the system refused the memory to read it", not as a fault of
// the file.
template <class Read>
auto ReadNamingRefusedMemory(const std::string& path, Read read) -> decltype(read()) {
  try {
    return read();
  } catch (const quorvane::EOutOfMemory&) {
  } catch (const std::bad_alloc&) {
  }
  throw tools::TToolError(path + ": " + quorvane::kReadMemoryRefused);
}

// The names of the files in dir whose names end in ".png" (any case), in byte order.
std::vector<std::string> PngFileNames(const std::string& dir);

// A PNG file of the folder to become an image: refused before any pixel is read when it is
// larger than an image library can hold or has more than maxPixels pixels, or is not 8-bit
// indexed unless toRgba is set (then it comes as RGBA). Failures name the file.
TPngImage ReadPicture(const std::string& path, bool toRgba, int64_t maxPixels);

}  // namespace iml

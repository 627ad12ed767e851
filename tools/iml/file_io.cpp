/*
 * Finds the PNG files of a folder and reads one of them as a picture. The picture's size and kind
 * are checked from the reader's header values before Read is called, so an oversized picture is
 * refused without being decoded.
 */
#include "tools/iml/file_io.h"

#include <algorithm>
#include <filesystem>

#include "quorvane/engine/imagelib/image_format.h"
#include "tools/tool_error.h"

using namespace quorvane;

namespace iml {
namespace {

bool EndsWithPng(const std::string& name) {
  if (name.size() < 4) return false;
  std::string tail = name.substr(name.size() - 4);
  // Takes unsigned char because tolower is undefined for negative values other than EOF, which
  // bytes above 127 may be as plain char.
  std::transform(tail.begin(), tail.end(), tail.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return tail == ".png";
}

TPngImage ReadPictureBytes(const std::vector<uint8_t>& bytes, const std::string& path, bool toRgba,
                           int64_t maxPixels) {
  quorvane::TPngReader reader(bytes, path);
  const std::string size =
      std::to_string(reader.Width()) + " x " + std::to_string(reader.Height()) + " pixels";
  if (!ImageSizeFits(reader.Width(), reader.Height()))
    throw tools::TToolError(path + ": " + size + " is more than an image library can hold");
  // Multiplied in 64 bits: 65536 x 65536 is 4294967296, which 32 bits cannot hold.
  if (int64_t(reader.Width()) * reader.Height() > maxPixels) {
    throw tools::TToolError(path + ": " + size + " is more than the " + std::to_string(maxPixels) +
                            " an import takes; --max-pixels N takes more");
  }
  if (!reader.Indexed() && !toRgba)
    throw tools::TToolError(path + ": not an 8-bit indexed PNG (use --remap to map its colours)");
  return reader.Read();
}

}  // namespace

std::vector<std::string> PngFileNames(const std::string& dir) {
  std::error_code error;
  std::filesystem::directory_iterator entries(dir, error);
  if (error) throw tools::TToolError("cannot read the folder " + dir + ": " + error.message());
  std::vector<std::string> names;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    // An entry whose kind cannot be told counts as not regular and is left out.
    if (EndsWithPng(name) && entry.is_regular_file(error)) names.push_back(name);
  }
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

TPngImage ReadPicture(const std::string& path, bool toRgba, int64_t maxPixels) {
  // The file is read inside the callable too, so memory refused for its bytes is reported in the
  // same way.
  return ReadNamingRefusedMemory(
      path, [&] { return ReadPictureBytes(ReadRegularFile(path), path, toRgba, maxPixels); });
}

}  // namespace iml

// list and check: what a library holds, and whether a file is one.
#include <algorithm>
#include <bitset>
#include <cstdio>

#include "tools/iml/file_io.h"
#include "tools/iml/iml_commands.h"
#include "tools/iml/library_file.h"
#include "tools/iml/manifest.h"

using namespace quorvane;

namespace iml {
namespace {

// "first-last x first-last" of the columns and rows holding a pixel other than index 0, or
// "none". Fill bytes are not pixels.
std::string OpaqueBox(const ImgHdr& image) {
  int32_t left = image.Width, right = -1, top = image.Height, bottom = -1;
  for (int32_t y = 0; y < image.Height; ++y) {
    const uint8_t* row = image.Bits + static_cast<int64_t>(y) * RowStride(image.Width);
    for (int32_t x = 0; x < image.Width; ++x) {
      if (row[x] == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  if (right < 0) return "none";
  return std::to_string(left) + "-" + std::to_string(right) + " x " + std::to_string(top) + "-" +
         std::to_string(bottom);
}

size_t DistinctIndexes(const ImgHdr& image) {
  std::bitset<256> used;
  for (int32_t y = 0; y < image.Height; ++y) {
    const uint8_t* row = image.Bits + static_cast<int64_t>(y) * RowStride(image.Width);
    for (int32_t x = 0; x < image.Width; ++x) used.set(row[x]);
  }
  return used.count();
}

// A name's length byte above 11 is outside the format, yet the game reads such a library (its
// names are never shown), so check warns of it and still calls the library valid.
void WarnOfLongNames(const std::string& path, const TDGCImages& images, std::ostream& out) {
  int64_t offset = kLibHdrSize;
  for (int32_t i = 0; i < images.ImageCount(); ++i) {
    const ImgHdr image = ImageAt(images, i);
    if (image.Name.Length > sizeof(image.Name.Chars)) {
      out << path << ": warning: byte " << offset + 8 << " (image " << i
          << " header): the name's length byte is " << int(image.Name.Length)
          << ", above the 11 a name can hold\n";
    }
    offset += kImgHdrStoredSize + int64_t(RowStride(image.Width)) * image.Height;
  }
}

}  // namespace

int RunList(const TArguments& args, std::ostream& out, std::ostream& /*err*/) {
  TDGCImages images;
  LoadLibraryFile(args.Positional[0], images);
  const LibHdr& header = images.Header();
  out << "signature " << Quoted(std::string(header.Signature, 4)) << ", " << images.ImageCount()
      << " images, reserved " << images.Reserved() << "\n";
  char line[160];
  for (int32_t i = 0; i < images.ImageCount(); ++i) {
    const ImgHdr image = ImageAt(images, i);
    const std::string name = Quoted(image.Name.Str());
    std::snprintf(line, sizeof(line), "%3d  %-13s  %5d x %-5d  box %-18s  indexes %zu\n", i,
                  name.c_str(), image.Width, image.Height, OpaqueBox(image).c_str(),
                  DistinctIndexes(image));
    out << line;
  }
  return 0;
}

int RunCheck(const TArguments& args, std::ostream& out, std::ostream& /*err*/) {
  const std::string& path = args.Positional[0];
  TDGCImages images;
  int64_t fileSize = 0;
  if (const std::optional<TLibraryProblem> problem =
          ReadNamingRefusedMemory(path, [&] { return ReadLibraryFile(path, images, fileSize); })) {
    out << path << ": not valid: " << problem->Text() << "\n";
    return 1;
  }
  const int64_t size = LibrarySize(images);
  out << path << ": valid, " << images.ImageCount() << " images, " << size << " bytes";
  if (fileSize > size)
    out << ", followed by " << fileSize - size << " bytes that are not part of it";
  out << "\n";
  WarnOfLongNames(path, images, out);
  return 0;
}

}  // namespace iml

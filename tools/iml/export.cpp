// export: a library as one indexed PNG per image, a GIMP palette and the manifest.
#include <cstdio>
#include <filesystem>

#include "tools/iml/commands.h"
#include "tools/iml/file_io.h"
#include "tools/iml/gpl.h"
#include "tools/iml/library_file.h"
#include "tools/iml/manifest.h"
#include "tools/iml/png_io.h"
#include "tools/iml/tool_error.h"

namespace iml {
namespace {

// "NN-NAME.png", or "NN.png" for an empty name; NN has as many digits as the last index
// needs, at least two, so that name order is image order. Bytes other than letters, digits,
// '_', '-' and '.' become '_'.
std::string PngFileName(int32_t index, int32_t count, const std::string& name) {
  const int digits =
      std::max<int>(2, static_cast<int>(std::to_string(std::max(count - 1, 0)).size()));
  std::string number = std::to_string(index);
  number.insert(0, std::max<int>(digits - static_cast<int>(number.size()), 0), '0');
  std::string safe = name;
  for (char& c : safe) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') c = '_';
  }
  return number + (safe.empty() ? "" : "-" + safe) + ".png";
}

// The pixels of each row without the fill bytes, rows packed.
std::vector<uint8_t> PackedPixels(const ImgHdr& image) {
  std::vector<uint8_t> pixels(static_cast<size_t>(image.Width) * image.Height);
  for (int32_t y = 0; y < image.Height; ++y) {
    const uint8_t* row = image.Bits + static_cast<int64_t>(y) * RowStride(image.Width);
    std::copy(row, row + image.Width, pixels.begin() + static_cast<int64_t>(y) * image.Width);
  }
  return pixels;
}

// The rows whose fill bytes are not all 0, with those bytes.
std::vector<TRowFill> NonZeroFills(const ImgHdr& image) {
  std::vector<TRowFill> fills;
  const int32_t stride = RowStride(image.Width);
  for (int32_t y = 0; y < image.Height; ++y) {
    const uint8_t* fill = image.Bits + static_cast<int64_t>(y) * stride + image.Width;
    const std::vector<uint8_t> bytes(fill, fill + (stride - image.Width));
    if (std::any_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 0; })) {
      fills.push_back({.Row = y, .Bytes = bytes, .Line = 0});
    }
  }
  return fills;
}

TManifest ManifestHeader(const TDGCImages& images) {
  TManifest manifest;
  std::copy(images.Header().Signature, images.Header().Signature + 4, manifest.Signature.begin());
  manifest.Reserved = images.Reserved();
  for (int i = 0; i < 256; ++i) manifest.Flags[i] = images.Palette()[i].peFlags;
  return manifest;
}

void MakeFolder(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error || !std::filesystem::is_directory(dir)) {
    throw TToolError("cannot make the folder " + dir +
                     (error ? ": " + error.message() : ": a file has that name"));
  }
}

}  // namespace

int RunExport(const TArguments& args, std::ostream& out) {
  const std::string& libraryPath = args.Positional[0];
  const std::filesystem::path dir = args.Positional[1];
  TDGCImages images;
  LoadLibraryFile(libraryPath, images);
  MakeFolder(dir.string());
  TManifest manifest = ManifestHeader(images);
  for (int32_t i = 0; i < images.ImageCount(); ++i) {
    const ImgHdr image = ImageAt(images, i);
    const std::string file = PngFileName(i, images.ImageCount(), image.Name.Str());
    WriteFileAtomically(
        (dir / file).string(),
        EncodeIndexedPng(image.Width, image.Height, PackedPixels(image), images.Palette()));
    manifest.Images.push_back(
        {.File = file, .Name = image.Name, .Fills = NonZeroFills(image), .Line = 0});
  }
  const std::string paletteName = std::filesystem::path(libraryPath).stem().string();
  WriteFileAtomically((dir / "palette.gpl").string(), FormatGpl(images.Palette(), paletteName));
  WriteFileAtomically((dir / kManifestFileName).string(), FormatManifest(manifest));
  out << dir.string() << ": " << images.ImageCount() << " PNGs, palette.gpl, " << kManifestFileName
      << "\n";
  return 0;
}

}  // namespace iml

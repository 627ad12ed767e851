// import: a library from a folder of PNGs, rebuilt byte for byte when the folder holds the
// manifest that export wrote.
#include <cstring>
#include <filesystem>
#include <optional>

#include "tools/iml/file_io.h"
#include "tools/iml/gpl.h"
#include "tools/iml/iml_commands.h"
#include "tools/iml/library_file.h"
#include "tools/iml/manifest.h"
#include "tools/iml/palette_match.h"
#include "tools/tool_error.h"

using namespace quorvane;

namespace iml {
namespace {

namespace fs = std::filesystem;

constexpr char kNewSignature[4] = {'I', 'L', '1', '0'};

// A PNG becoming one image: its file, its decoded pixels, and its rows once they are indexes.
struct TSource {
  TManifestImage Entry;
  std::string Path;
  TPngImage Png;
  std::vector<uint8_t> Rows;  // RowStride(Width) bytes a row
};

// "03-_char03a.png" gives "_char03a": the extension and a leading "digits-" (the order export
// gives its files) go, and the rest is cut to 11 bytes.
TImageName NameFromFile(const std::string& file) {
  std::string name = fs::path(file).stem().string();
  const size_t digits = name.find_first_not_of("0123456789");
  if (digits != std::string::npos && digits > 0 && name[digits] == '-') name.erase(0, digits + 1);
  if (digits == std::string::npos) name.clear();
  TImageName stored;
  stored.Length = static_cast<uint8_t>(std::min<size_t>(name.size(), sizeof(stored.Chars)));
  std::memcpy(stored.Chars, name.data(), stored.Length);
  return stored;
}

// Without a manifest: every PNG of the folder in name order, and a new library's header.
TManifest ManifestFromFolder(const std::string& dir) {
  TManifest manifest;
  std::copy(kNewSignature, kNewSignature + 4, manifest.Signature.begin());
  for (const std::string& file : PngFileNames(dir)) {
    manifest.Images.push_back({.File = file, .Name = NameFromFile(file), .Fills = {}, .Line = 0});
  }
  if (manifest.Images.empty())
    throw tools::TToolError(dir + ": no PNG files and no " + kManifestFileName);
  return manifest;
}

TManifest ReadManifest(const std::string& dir) {
  const fs::path path = fs::path(dir) / kManifestFileName;
  std::error_code error;
  if (!fs::exists(path, error)) return ManifestFromFolder(dir);
  return ParseManifest(ReadRegularTextFile(path.string()), path.string());
}

// --palette's colours, else those of the first indexed PNG.
TSharedPalette FindSharedPalette(const std::vector<TSource>& sources,
                                 const std::string& paletteFile) {
  if (!paletteFile.empty()) {
    return {.Colours = FullPalette(ParseGpl(ReadRegularTextFile(paletteFile), paletteFile)),
            .Source = paletteFile};
  }
  for (const TSource& source : sources) {
    if (source.Png.Indexed)
      return {.Colours = FullPalette(source.Png.Palette), .Source = source.Path};
  }
  throw tools::TToolError(
      "no palette to map the PNGs to: none is 8-bit indexed; give --palette FILE.gpl");
}

// The manifest's fill bytes for rows of one image, checked against its size.
void PutFills(TSource& source, const std::string& manifestPath) {
  const int32_t width = source.Png.Width, stride = RowStride(width);
  for (const TRowFill& fill : source.Entry.Fills) {
    if (fill.Row >= source.Png.Height ||
        static_cast<int32_t>(fill.Bytes.size()) != stride - width) {
      throw tools::TToolError(manifestPath + " line " + std::to_string(fill.Line) + ": " +
                              source.Entry.File + " is " + std::to_string(width) + " x " +
                              std::to_string(source.Png.Height) + ", so its rows 0 to " +
                              std::to_string(source.Png.Height - 1) + " have " +
                              std::to_string(stride - width) + " fill bytes");
    }
    std::memcpy(source.Rows.data() + int64_t(fill.Row) * stride + width, fill.Bytes.data(),
                fill.Bytes.size());
  }
}

void PutRows(TSource& source, const std::vector<uint8_t>& indexes) {
  const int32_t width = source.Png.Width, stride = RowStride(width);
  source.Rows.assign(static_cast<size_t>(stride) * source.Png.Height, 0);
  for (int32_t y = 0; y < source.Png.Height; ++y) {
    std::memcpy(source.Rows.data() + int64_t(y) * stride, indexes.data() + int64_t(y) * width,
                size_t(width));
  }
  std::vector<uint8_t>().swap(source.Png.Pixels);  // the rows hold them now
}

LibHdr Header(const TManifest& manifest, const TSharedPalette& shared) {
  LibHdr header;
  std::copy(manifest.Signature.begin(), manifest.Signature.end(), header.Signature);
  header.Reserved = manifest.Reserved;
  for (int i = 0; i < 256; ++i) {
    const TRgba& c = shared.Colours[i];
    header.Palette[i] = {.peRed = c.R, .peGreen = c.G, .peBlue = c.B, .peFlags = manifest.Flags[i]};
  }
  return header;
}

// The library's bytes, written by the engine's image set and read back by it before anyone
// relies on them. The sources give their pixels up as soon as the set holds a copy, so that at
// most two copies of the library are alive at once.
std::vector<uint8_t> BuildLibrary(const LibHdr& header, std::vector<TSource>&& sources) {
  std::vector<uint8_t> bytes;
  {
    TDGCImages images;
    std::vector<ImgHdr> records;
    for (const TSource& source : sources) {
      records.push_back({.Width = source.Png.Width,
                         .Height = source.Png.Height,
                         .Name = source.Entry.Name,
                         .Bits = const_cast<uint8_t*>(source.Rows.data())});
    }
    images.SetContent(header, records);
    std::vector<TSource>().swap(sources);
    bytes = LibraryBytes(images);
  }
  TDGCImages readBack;
  if (const std::optional<TLibraryProblem> problem = ReadLibrary(bytes, readBack)) {
    throw tools::TToolError("the library made would not read back: " + problem->Text());
  }
  return bytes;
}

}  // namespace

int RunImport(const TArguments& args, std::ostream& out, std::ostream& /*err*/) {
  const std::string& dir = args.Positional[0];
  const std::string& libraryPath = args.Positional[1];
  const TManifest manifest = ReadManifest(dir);
  std::vector<TSource> sources;
  for (const TManifestImage& entry : manifest.Images) {
    const std::string path = (fs::path(dir) / entry.File).string();
    sources.push_back({.Entry = entry,
                       .Path = path,
                       .Png = ReadPicture(path, args.Remap, args.MaxPixels),
                       .Rows = {}});
  }
  const TSharedPalette shared = FindSharedPalette(sources, args.PaletteFile);
  const std::string manifestPath = (fs::path(dir) / kManifestFileName).string();
  for (TSource& source : sources) {
    PutRows(source, SharedIndexes(source.Png, shared, args.Remap, source.Path));
    PutFills(source, manifestPath);
  }
  const size_t count = sources.size();
  const std::vector<uint8_t> bytes = BuildLibrary(Header(manifest, shared), std::move(sources));
  WriteFileAtomically(libraryPath, bytes);
  out << libraryPath << ": " << count << " images, " << bytes.size() << " bytes\n";
  return 0;
}

}  // namespace iml

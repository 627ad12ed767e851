// export: a library as one indexed PNG per image, a GIMP palette and the manifest.

#include <filesystem>
#include <regex>
#include <set>

#include "quorvane/platform/files/interrupt_cleanup.h"
#include "tools/iml/export_folder.h"
#include "tools/iml/file_io.h"
#include "tools/iml/gpl.h"
#include "tools/iml/iml_commands.h"
#include "tools/iml/library_file.h"
#include "tools/iml/manifest.h"
#include "tools/tool_error.h"

using namespace quorvane;

namespace iml {
namespace {

namespace fs = std::filesystem;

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

// "NN.png" or "NN-NAME.png", NN two digits or more: the names PngFileName gives.
bool IsExportName(const std::string& file) {
  static const std::regex kExportName("[0-9]{2,}(-[A-Za-z0-9_.-]+)?\\.png");
  return std::regex_match(file, kExportName);
}

// The pictures the folder's manifest lists, when it has one that reads; none otherwise.
std::set<std::string> EarlierExport(const fs::path& dir) {
  const fs::path path = dir / kManifestFileName;
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return {};
  std::set<std::string> files;
  try {
    for (const TManifestImage& image :
         ParseManifest(ReadRegularTextFile(path.string()), path.string()).Images)
      files.insert(image.File);
  } catch (const quorvane::Exception&) {
    return {};  // a broken manifest vouches for no file
  }
  return files;
}

// The earlier export's pictures that this one does not write, to be removed once it is in
// place. A picture of the export naming scheme that no manifest lists may be someone's own
// work: the export refuses rather than remove or leave it.
std::vector<fs::path> StalePictures(const fs::path& dir, const std::set<std::string>& written) {
  const std::set<std::string> earlier = EarlierExport(dir);
  std::vector<fs::path> stale;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    const std::string file = entry.path().filename().string();
    if (!IsExportName(file) || written.count(file) != 0) continue;
    if (!entry.is_symlink(error) && !entry.is_regular_file(error)) continue;
    if (earlier.count(file) == 0) {
      throw tools::TToolError((dir / file).string() + " is named as an exported picture, but no " +
                              kManifestFileName +
                              " lists it; move it away or export to another folder");
    }
    stale.push_back(entry.path());
  }
  if (error)
    throw tools::TToolError("cannot read the folder " + dir.string() + ": " + error.message());
  return stale;
}

// Every file of an export, written in full beside its place.
struct TStagedExport {
  std::vector<quorvane::TStagedFile> Files;  // library.txt last
  std::vector<fs::path> Stale;               // the earlier export's pictures to remove
};

TStagedExport Stage(const TDGCImages& images, const std::string& libraryPath, const fs::path& dir) {
  TStagedExport staged;
  TManifest manifest = ManifestHeader(images);
  std::set<std::string> written;
  const std::vector<TRgba> palette = quorvane::PngPalette(images.Palette(), true);
  for (int32_t i = 0; i < images.ImageCount(); ++i) {
    const ImgHdr image = ImageAt(images, i);
    const std::string file = PngFileName(i, images.ImageCount(), image.Name.Str());
    staged.Files.emplace_back(
        (dir / file).string(),
        quorvane::EncodeIndexedPng(image.Width, image.Height, PackedPixels(image), palette));
    written.insert(file);
    manifest.Images.push_back(
        {.File = file, .Name = image.Name, .Fills = NonZeroFills(image), .Line = 0});
  }
  const std::string paletteName = fs::path(libraryPath).stem().string();
  const std::string gpl = FormatGpl(images.Palette(), paletteName);
  staged.Files.emplace_back((dir / "palette.gpl").string(),
                            std::span(reinterpret_cast<const uint8_t*>(gpl.data()), gpl.size()));
  const std::string text = FormatManifest(manifest);
  staged.Stale = StalePictures(dir, written);
  staged.Files.emplace_back((dir / kManifestFileName).string(),
                            std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  return staged;
}

// Puts the staged files in place, library.txt last, and removes the stale pictures. An
// interrupt waits until the whole swap is done, so the folder holds the old export or the new
// one, never some of each.
void Commit(TStagedExport& staged, TExportFolder& folder) {
  const quorvane::TInterruptsDeferred deferred;
  for (quorvane::TStagedFile& file : staged.Files) file.Commit();
  for (const fs::path& path : staged.Stale) {
    std::error_code error;
    if (!fs::remove(path, error) && error)
      throw tools::TToolError("cannot remove the earlier export's " + path.string() + ": " +
                              error.message());
  }
  folder.Keep();
}

}  // namespace

// Every file is written in full beside its place before the first is put in place, so a
// failure leaves the folder as it was; only then go the earlier export's own pictures that
// this one does not write.
int RunExport(const TArguments& args, std::ostream& out, std::ostream& err) {
  const std::string& libraryPath = args.Positional[0];
  const fs::path dir = args.Positional[1];
  TDGCImages images;
  LoadLibraryFile(libraryPath, images);
  TExportFolder folder(dir, args.Wait, err);
  TStagedExport staged = Stage(images, libraryPath, dir);
  Commit(staged, folder);
  out << dir.string() << ": " << images.ImageCount() << " PNGs, palette.gpl, " << kManifestFileName
      << "\n";
  return 0;
}

}  // namespace iml

// export: a library as one indexed PNG per image, a GIMP palette and the manifest.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>

#include "quorvane/platform/files/interrupt_cleanup.h"
#include "quorvane/platform/system/file_handle.h"
#include "tools/iml/commands.h"
#include "tools/iml/file_io.h"
#include "tools/iml/gpl.h"
#include "tools/iml/library_file.h"
#include "tools/iml/manifest.h"
#include "tools/tool_error.h"

using namespace quorvane;

namespace iml {
namespace {

namespace fs = std::filesystem;

// The file an export locks in its folder while it writes there.
constexpr const char* kLockFileName = ".quorvane-iml.lock";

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

// The export's folder, made as needed (its parents too) and held under an advisory lock
// (flock) on the file kLockFileName in it, so that exports into one folder run one at a time: a
// second one waits for the first, then sees its result. Unless kept, the lock file and every
// folder this export made go again, deepest first, on a failure and on an interrupt alike. A
// folder that was there keeps its lock file: removing it would let an export waiting on the old
// file and a new one locking a new file both go ahead.
class TExportFolder {
 public:
  explicit TExportFolder(const fs::path& dir) : m_dir(dir) {
    MakeMissingFolders();
    for (int attempt = 0; !Lock(); ++attempt) {
      if (attempt == 100) Fail("the lock file " + LockPath() + " keeps being replaced");
      MakeMissingFolders();  // the export that held the lock removed the folder it had made
    }
  }

  ~TExportFolder() {
    if (m_kept) return;
    if (!m_madeFolders.empty()) ::unlink(LockPath().c_str());
    for (auto folder = m_madeFolders.rbegin(); folder != m_madeFolders.rend(); ++folder)
      ::rmdir((*folder)->Path().c_str());
  }

  TExportFolder(const TExportFolder&) = delete;
  TExportFolder& operator=(const TExportFolder&) = delete;

  // The export is in place: what was made stays.
  void Keep() { m_kept = true; }

 private:
  std::string LockPath() const { return (m_dir / kLockFileName).string(); }

  [[noreturn]] void Fail(const std::string& reason) const {
    throw tools::TToolError("cannot make the folder " + m_dir.string() + ": " + reason);
  }

  // mkdir for dir and each missing parent, outermost first, each registered as it is made.
  void MakeMissingFolders() {
    std::vector<fs::path> missing;
    struct stat status {};
    for (fs::path folder = m_dir; !folder.empty(); folder = folder.parent_path()) {
      if (::stat(folder.c_str(), &status) == 0) break;
      if (errno != ENOENT) Fail(std::strerror(errno));
      missing.push_back(folder);
      if (folder == folder.parent_path()) break;
    }
    for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
      const quorvane::TInterruptsDeferred deferred;
      if (::mkdir(folder->c_str(), 0777) == 0) {
        m_madeFolders.push_back(std::make_unique<quorvane::TRemovedOnInterrupt>(
            folder->string(), quorvane::TRemovedOnInterrupt::TKind::Folder));
      } else if (errno != EEXIST) {  // another export may have made it meanwhile
        Fail(std::strerror(errno));
      }
    }
    if (::stat(m_dir.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
      Fail("a file has that name");
  }

  // Opens (or makes) the lock file and waits for its lock; false when the file locked is no
  // longer the one at its path, removed by the export that held it.
  bool Lock() {
    const std::string path = LockPath();
    {
      const quorvane::TInterruptsDeferred deferred;
      m_lock = quorvane::TFileHandle(
          ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
      if (m_lock && !m_madeFolders.empty() && !m_lockRemoval) {
        m_lockRemoval = std::make_unique<quorvane::TRemovedOnInterrupt>(
            path, quorvane::TRemovedOnInterrupt::TKind::File);
      }
    }
    struct stat locked {
    }, current{};
    if (!m_lock || ::fstat(m_lock.Get(), &locked) != 0) Fail(path + ": " + std::strerror(errno));
    if (!S_ISREG(locked.st_mode)) Fail(path + ": it is not a regular file");
    while (::flock(m_lock.Get(), LOCK_EX) != 0) {
      if (errno != EINTR) Fail("cannot lock " + path + ": " + std::strerror(errno));
    }
    return ::lstat(path.c_str(), &current) == 0 && current.st_dev == locked.st_dev &&
           current.st_ino == locked.st_ino;
  }

  fs::path m_dir;
  std::vector<std::unique_ptr<quorvane::TRemovedOnInterrupt>> m_madeFolders;  // outermost first
  std::unique_ptr<quorvane::TRemovedOnInterrupt> m_lockRemoval;
  quorvane::TFileHandle m_lock;
  bool m_kept = false;
};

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

// Stages every file of the export, then puts them in place and removes the stale pictures.
void Export(const TDGCImages& images, const std::string& libraryPath, const fs::path& dir) {
  TManifest manifest = ManifestHeader(images);
  std::vector<quorvane::TStagedFile> staged;
  std::set<std::string> written;
  const std::vector<TRgba> palette = quorvane::PngPalette(images.Palette(), true);
  for (int32_t i = 0; i < images.ImageCount(); ++i) {
    const ImgHdr image = ImageAt(images, i);
    const std::string file = PngFileName(i, images.ImageCount(), image.Name.Str());
    staged.emplace_back(
        (dir / file).string(),
        quorvane::EncodeIndexedPng(image.Width, image.Height, PackedPixels(image), palette));
    written.insert(file);
    manifest.Images.push_back(
        {.File = file, .Name = image.Name, .Fills = NonZeroFills(image), .Line = 0});
  }
  const std::string paletteName = fs::path(libraryPath).stem().string();
  const std::string gpl = FormatGpl(images.Palette(), paletteName);
  staged.emplace_back((dir / "palette.gpl").string(),
                      std::span(reinterpret_cast<const uint8_t*>(gpl.data()), gpl.size()));
  const std::string text = FormatManifest(manifest);
  const std::vector<fs::path> stale = StalePictures(dir, written);
  staged.emplace_back((dir / kManifestFileName).string(),
                      std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  for (quorvane::TStagedFile& file : staged) file.Commit();
  for (const fs::path& path : stale) {
    std::error_code error;
    if (!fs::remove(path, error) && error)
      throw tools::TToolError("cannot remove the earlier export's " + path.string() + ": " +
                              error.message());
  }
}

}  // namespace

// Every file is written in full beside its place before the first is put in place, so a
// failure leaves the folder as it was; only then go the earlier export's own pictures that
// this one does not write.
int RunExport(const TArguments& args, std::ostream& out) {
  const std::string& libraryPath = args.Positional[0];
  const fs::path dir = args.Positional[1];
  TDGCImages images;
  LoadLibraryFile(libraryPath, images);
  TExportFolder folder(dir);
  Export(images, libraryPath, dir);
  folder.Keep();
  out << dir.string() << ": " << images.ImageCount() << " PNGs, palette.gpl, " << kManifestFileName
      << "\n";
  return 0;
}

}  // namespace iml

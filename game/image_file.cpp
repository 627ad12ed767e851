#include "game/image_file.h"

#include "quorvane/engine/imagelib/library_problem.h"
#include "quorvane/platform/files/file_error.h"
#include "quorvane/platform/files/regular_file.h"

using namespace quorvane;

namespace {
constexpr const char* kTooFewImages = "the library has %s images, the game needs %s";

std::string Named(const std::string& fileName, const std::string& problem) {
  return "--images " + ShownPath(fileName) + ": " + problem;
}

// The file read as a regular file and checked as quorvane-iml check does: a failure names
// the file with the system's reason, or with the problem and its byte offset.
void LoadChecked(TDGCImages& images, const std::string& fileName) {
  std::optional<TLibraryProblem> problem;
  try {
    int64_t fileSize = 0;
    problem = ReadLibraryFile(fileName, images, fileSize);
  } catch (const TFileError& e) {
    throw EGameImages(Named(fileName, e.what()));
  } catch (const EOutOfMemory&) {
    throw EGameImages(Named(fileName, kReadMemoryRefused));
  } catch (const std::bad_alloc&) {
    throw EGameImages(Named(fileName, kReadMemoryRefused));
  }
  if (problem) throw EGameImages(Named(fileName, "not a valid image library: " + problem->Text()));
  if (images.ImageCount() < GameImageCount) {
    const std::string count = std::to_string(images.ImageCount());
    images.Clear();
    throw EGameImages(
        Named(fileName, FormatText(kTooFewImages, {count, std::to_string(GameImageCount)})));
  }
}
}  // namespace

void LoadGameImages(TDGCImageLib& library, const std::string& fileName) {
  // Every later read (at each restore of the display memory) checks the same way, so a file
  // replaced meanwhile by a shorter or broken one is named with what is wrong.
  library.SetLoader(LoadChecked);
  library.LoadFromFile(fileName);
}

void CheckGameImages(const std::string& fileName) {
  TDGCImageLib library(nullptr);
  LoadGameImages(library, fileName);
}

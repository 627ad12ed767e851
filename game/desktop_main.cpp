// The game's program entry: the command line, the SDL backend below, the application and its
// main form above.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/image_file.h"
#include "game/picture_size_setting.h"
#include "game/run_game.h"
#include "quorvane/platform/backend/sdl/sdl_backend.h"
#include "quorvane/platform/system/command_line.h"
#include "quorvane/platform/system/run_main.h"

using namespace quorvane;

namespace {

constexpr const char* kUsage =
    "usage: quorvane [--window] [--images FILE] [--size best|whole|fill] [-h | --help] "
    "[--version]   (Alt+Enter switches between full screen and a window; FILE an image library "
    "to run on instead of the built-in pictures; the size is kept for later runs)\n";
constexpr const char* kHeadlessHint =
    "to run the game without a display, use quorvane-replay SCRIPT";

// The SDL backend, or an Exception that says what is missing and where to turn instead.
std::unique_ptr<TSdlBackend> OpenSdlBackend(const TSdlBackendOptions& options) {
  try {
    return std::make_unique<TSdlBackend>(options);
  } catch (const Exception& e) {
    throw Exception(e.Message() + "; " + kHeadlessHint);
  }
}

int Play(const std::vector<std::string>& args) {
  const std::filesystem::path sizeFile = PictureSizeFile();
  TSdlBackendOptions backendOptions{.PictureSize = KeptPictureSize(sizeFile)};
  std::optional<TPictureSize> chosenSize;  // none: the size kept from an earlier run
  std::optional<std::string> imageFile;    // none: the built-in pictures
  const TOption options[] = {
      {.Name = "--window",
       .Take = [&](const std::string&) { return backendOptions.Windowed = true; }},
      {.Name = "--size",
       .Value = "best|whole|fill",
       .Take =
           [&](const std::string& name) {
             chosenSize = PictureSizeNamed(name);
             return chosenSize.has_value();
           }},
      {.Name = "--images",
       .Value = "FILE",
       .Take =
           [&](const std::string& file) {
             imageFile = file;
             return true;
           }},
  };
  ParseCommandLine(args, {.Options = options});
  // A library file that will not do stops the start before any window opens; an empty name
  // is such a file, not a request for the built-in pictures.
  if (imageFile) CheckGameImages(*imageFile);
  if (chosenSize) {
    backendOptions.PictureSize = *chosenSize;
    KeepPictureSize(sizeFile, *chosenSize);
  }
  return RunGame(*OpenSdlBackend(backendOptions), imageFile.value_or(""));
}

}  // namespace

int main(int argc, char** argv) {
  return RunMain("quorvane", kUsage, [&] { return Play(Arguments(argc, argv)); });
}

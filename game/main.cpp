// The game's program entry: the command line, the SDL backend below, the application and its
// main form above.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "game/image_file.h"
#include "game/run_game.h"
#include "platform/backend/sdl/sdl_backend.h"

using namespace platform;

namespace {

constexpr const char* kUsage =
    "usage: quorvane [--window] [--images FILE]   (Alt+Enter switches between full screen and a "
    "window; FILE an image library to run on instead of the built-in pictures)\n";
constexpr const char* kHeadlessHint =
    "to run the game without a display, use quorvane-replay SCRIPT";

struct TCommandLine {
  TSdlBackendOptions Backend;
  std::string ImageFile;  // empty: the built-in pictures
};

// The options the command line names; false when it holds anything else.
bool ParseCommandLine(int argc, char** argv, TCommandLine& line) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) {
      line.Backend.Windowed = true;
    } else if (std::strcmp(argv[i], "--images") == 0 && i + 1 < argc) {
      line.ImageFile = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  TCommandLine line;
  if (!ParseCommandLine(argc, argv, line)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // A library file that will not do stops the start before any window opens.
  try {
    if (!line.ImageFile.empty()) CheckGameImages(line.ImageFile);
  } catch (const Exception& e) {
    std::fprintf(stderr, "quorvane: %s\n", e.Message().c_str());
    return 1;
  }
  std::unique_ptr<TSdlBackend> backend;
  try {
    backend = std::make_unique<TSdlBackend>(line.Backend);
  } catch (const Exception& e) {
    std::fprintf(stderr, "quorvane: %s; %s\n", e.Message().c_str(), kHeadlessHint);
    return 1;
  }
  const TBackendInstallation installed(*backend);
  return RunGame(*backend, line.ImageFile);
}

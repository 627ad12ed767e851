// The game's program entry: the command line, the SDL backend below, the application and its
// main form above.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "game/image_file.h"
#include "game/run_game.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "quorvane/program_info.h"

using namespace platform;

namespace {

constexpr const char* kUsage =
    "usage: quorvane [--window] [--images FILE] [-h | --help] [--version]   (Alt+Enter switches "
    "between full screen and a window; FILE an image library to run on instead of the built-in "
    "pictures)\n";
constexpr const char* kHeadlessHint =
    "to run the game without a display, use quorvane-replay SCRIPT";

struct TCommandLine {
  TSdlBackendOptions Backend;
  std::string ImageFile;  // empty: the built-in pictures
  quorvane::TProgramRequest Request = quorvane::TProgramRequest::None;
};

// The options the command line names, up to a help or version request; false when it holds
// anything else.
bool ParseCommandLine(int argc, char** argv, TCommandLine& line) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") == 0) {
      line.Backend.Windowed = true;
    } else if (std::strcmp(argv[i], "--images") == 0 && i + 1 < argc) {
      line.ImageFile = argv[++i];
    } else if (const auto request = quorvane::ProgramRequest(argv[i]);
               request != quorvane::TProgramRequest::None) {
      line.Request = request;
      return true;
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
  if (line.Request != quorvane::TProgramRequest::None)
    return quorvane::AnswerRequest(line.Request, "quorvane", kUsage, std::cout);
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

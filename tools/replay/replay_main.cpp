// quorvane-replay [--images FILE] SCRIPT: the game without a window, driven by a script,
// printing JSON lines; on the pictures of a library file with --images.
#include <optional>

#include "game/form1.h"
#include "game/image_file.h"
#include "game/run_game.h"
#include "quorvane/platform/backend/headless/script_run.h"
#include "quorvane/platform/system/command_line.h"
#include "quorvane/platform/system/run_main.h"
#include "tools/replay/replay_run.h"

using namespace quorvane;

namespace {

constexpr const char* kProgram = "quorvane-replay";
constexpr const char* kUsage =
    "usage: quorvane-replay [--images FILE] SCRIPT | -h | --help | --version   (- reads the "
    "script from standard input; FILE an image library to run on instead of the built-in "
    "pictures)\n";

// What the command line names: the script ("-" standard input; one named like an option is
// passed as ./-NAME) and the image library, given once at most.
struct TReplayLine {
  std::string Script;
  std::optional<std::string> ImageFile;
};

TReplayLine ParseReplayLine(const std::vector<std::string>& args) {
  TReplayLine line;
  const TOption options[] = {
      {.Name = "--images",
       .Value = "FILE",
       .Take =
           [&line](const std::string& file) {
             if (line.ImageFile) return false;
             line.ImageFile = file;
             return true;
           }},
  };
  line.Script = ParseCommandLine(args, {.Options = options, .MinOperands = 1, .MaxOperands = 1})[0];
  return line;
}

int Replay(const std::vector<std::string>& args) {
  const TReplayLine line = ParseReplayLine(args);
  if (line.ImageFile) CheckGameImages(*line.ImageFile);
  RegisterGameClasses();
  return RunScriptFile(GameProgram(line.ImageFile.value_or("")), line.Script, kProgram,
                       replay::GameCommands());
}

}  // namespace

int main(int argc, char** argv) {
  return RunMain(kProgram, kUsage, [&] { return Replay(Arguments(argc, argv)); });
}

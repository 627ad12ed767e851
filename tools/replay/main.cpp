// quorvane-replay [--images FILE] SCRIPT: the game without a window, driven by a script,
// printing JSON lines; on the pictures of a library file with --images.
#include <iostream>
#include <new>
#include <optional>

#include "game/form1.h"
#include "game/image_file.h"
#include "platform/files/file_error.h"
#include "platform/files/regular_file.h"
#include "platform/framework/application.h"
#include "platform/system/command_line.h"
#include "platform/system/run_main.h"
#include "tools/replay/script_runner.h"

using namespace platform;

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

// Runs the script's commands in order on the headless backend. The status: 0, 2 for a script
// that is malformed or asks what the game cannot do, 1 for a run that failed.
int RunScript(std::istream& script, const std::string& scriptName, const std::string& imageFile) {
  THeadlessBackend backend;
  const TBackendInstallation installed(backend);
  RegisterGameClasses();
  replay::TScriptReader reader(script, scriptName);
  const auto where = [&reader] { return "line " + std::to_string(reader.Line()) + ": "; };
  try {
    replay::TScriptRunner runner(backend, std::cout, imageFile);
    while (const std::optional<replay::TScriptCommand> command = reader.Next()) {
      // Output that cannot be written ends the run: nothing after it would be seen either.
      if (!runner.Run(*command) || !std::cout) break;
    }
  } catch (const replay::TScriptReadError& e) {
    WriteFailureLine(std::cerr, kProgram, e.Message());
    return 2;
  } catch (const replay::TScriptError& e) {
    WriteFailureLine(std::cerr, kProgram, where() + e.Message());
    return 2;
  } catch (const replay::TRunFailure& e) {
    WriteFailureLine(std::cerr, kProgram, where() + e.Message());
    return 1;
  } catch (const EGameImages&) {
    // The library file went bad at a restore: RunMain's line, as at the start.
    throw;
  } catch (const Exception& e) {
    // The game's run ended on an exception nobody handled: reported as the game reports it.
    std::cout << replay::EventLine("exception", e.Message());
    WriteFailureLine(std::cerr, e.ClassName(), e.Message());
    return 1;
  } catch (const std::bad_alloc&) {
    // Memory refused is the system's failure, not the game's: RunMain's line on standard error.
    throw;
  } catch (const std::exception& e) {
    std::cout << replay::EventLine("exception", e.what());
    WriteFailureLine(std::cerr, kProgram, e.what());
    return 1;
  }
  return 0;
}

int Replay(const std::vector<std::string>& args) {
  const TReplayLine line = ParseReplayLine(args);
  if (line.ImageFile) CheckGameImages(*line.ImageFile);
  const std::string imageFile = line.ImageFile.value_or("");
  if (line.Script == "-") return RunScript(std::cin, "standard input", imageFile);
  // The script file, a regular file only (a FIFO would block the start for ever), read a line
  // at a time as it runs: a script may be larger than memory.
  std::optional<TRegularFileBuffer> scriptFile;
  try {
    scriptFile.emplace(line.Script);
  } catch (const TFileError& e) {
    WriteFailureLine(std::cerr, kProgram, e.Message());
    return 2;
  }
  std::istream script(&*scriptFile);
  return RunScript(script, line.Script, imageFile);
}

}  // namespace

int main(int argc, char** argv) {
  return RunMain(kProgram, kUsage, [&] { return Replay(Arguments(argc, argv)); });
}

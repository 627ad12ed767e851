// quorvane-replay [--images FILE] SCRIPT: the game without a window, driven by a script,
// printing JSON lines; on the pictures of a library file with --images.
#include <iostream>
#include <sstream>

#include "game/form1.h"
#include "game/image_file.h"
#include "platform/files/file_error.h"
#include "platform/files/regular_file.h"
#include "platform/framework/application.h"
#include "quorvane/program_info.h"
#include "tools/json/json_string.h"
#include "tools/replay/script_runner.h"

using namespace platform;

namespace {

constexpr const char* kUsage =
    "usage: quorvane-replay [--images FILE] SCRIPT | -h | --help | --version   (- reads the "
    "script from standard input; FILE an image library to run on instead of the built-in "
    "pictures)\n";

void Report(const std::string& message) {
  std::cerr << "quorvane-replay: " << tools::OneLine(message) << "\n";
}

// The script file, read whole as a regular file only: a FIFO would block the start for ever.
// False, with the reason reported, when it cannot be read.
bool ReadScript(const std::string& path, std::istringstream& script) {
  try {
    script.str(ReadRegularTextFile(path));
    return true;
  } catch (const TFileError& e) {
    Report(e.what());
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2) {
    if (const auto request = quorvane::ProgramRequest(argv[1]);
        request != quorvane::TProgramRequest::None)
      return quorvane::AnswerRequest(request, "quorvane-replay", kUsage, std::cout);
  }
  const bool withImages = argc == 4 && std::string(argv[1]) == "--images";
  // A script named like an option is passed as ./-NAME; "-" alone is standard input.
  const bool unknownOption = argc >= 2 && argv[1][0] == '-' && argv[1][1] != '\0' && !withImages;
  if ((argc != 2 && !withImages) || unknownOption) {
    std::cerr << kUsage;
    return 2;
  }
  const std::string imageFile = withImages ? argv[2] : "";
  try {
    if (withImages) CheckGameImages(imageFile);
  } catch (const Exception& e) {
    Report(e.Message());
    return 1;
  }
  const std::string path = argv[argc - 1];
  std::istringstream scriptFile;
  if (path != "-" && !ReadScript(path, scriptFile)) return 2;
  std::istream& script = path == "-" ? std::cin : scriptFile;

  THeadlessBackend backend;
  const TBackendInstallation installed(backend);
  RegisterGameClasses();
  int status = 0;
  replay::TScriptReader reader(script);
  try {
    replay::TScriptRunner runner(backend, std::cout, imageFile);
    while (const std::optional<replay::TScriptCommand> command = reader.Next()) {
      if (!runner.Run(*command)) break;
    }
  } catch (const replay::TScriptError& e) {
    Report("line " + std::to_string(reader.Line()) + ": " + e.what());
    status = 2;
  } catch (const replay::TRunFailure& e) {
    Report("line " + std::to_string(reader.Line()) + ": " + e.what());
    status = 1;
  } catch (const Exception& e) {
    std::cout << replay::EventLine("exception", e.Message());
    std::cerr << e.ClassName() << ": " << tools::OneLine(e.Message()) << "\n";
    status = 1;
  } catch (const std::exception& e) {
    std::cout << replay::EventLine("exception", e.what());
    status = 1;
  }
  std::cout.flush();
  return status;
}

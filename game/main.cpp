// The game's program entry: the command line, the SDL backend below, the application and its
// main form above.
#include <cstdio>
#include <cstring>
#include <memory>

#include "game/form1.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/framework/application.h"

using namespace platform;

namespace {

constexpr const char* kUsage =
    "usage: quorvane [--window]   (Alt+Enter switches between full screen and a window)\n";
constexpr const char* kHeadlessHint =
    "to run the game without a display, use quorvane-replay SCRIPT";

// The options the command line names; false when it holds anything else.
bool ParseCommandLine(int argc, char** argv, TSdlBackendOptions& options) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--window") != 0) return false;
    options.Windowed = true;
  }
  return true;
}

int RunGame(TSdlBackend& backend) {
  RegisterGameClasses();
  int status = 0;
  Application = new TApplication();
  try {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
  } catch (const Exception& e) {
    // The run ended on an exception nobody handled: the forms go first, then the report.
    Free(Application);
    std::fprintf(stderr, "%s: %s\n", e.ClassName(), e.Message().c_str());
    backend.ReportException(e.ClassName(), e.Message());
    status = 1;
  }
  if (Application != nullptr) Free(Application);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  TSdlBackendOptions options;
  if (!ParseCommandLine(argc, argv, options)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::unique_ptr<TSdlBackend> backend;
  try {
    backend = std::make_unique<TSdlBackend>(options);
  } catch (const Exception& e) {
    std::fprintf(stderr, "quorvane: %s; %s\n", e.Message().c_str(), kHeadlessHint);
    return 1;
  }
  const TBackendInstallation installed(*backend);
  return RunGame(*backend);
}

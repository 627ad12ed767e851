// The game's program entry: the SDL backend below, the application and its main form above.
#include <cstdio>
#include <memory>

#include "game/form1.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/framework/application.h"

using namespace platform;

int main() {
  std::unique_ptr<TSdlBackend> backend;
  try {
    backend = std::make_unique<TSdlBackend>();
  } catch (const Exception& e) {
    std::fprintf(stderr, "quorvane: %s\n", e.Message().c_str());
    return 1;
  }
  const TBackendInstallation installed(*backend);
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
    backend->ReportException(e.ClassName(), e.Message());
    status = 1;
  }
  if (Application != nullptr) Free(Application);
  return status;
}

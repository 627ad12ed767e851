// ProgramMain in the browser: the page is the window, and there is no command line.
#include "quorvane/platform/backend/main/program_main.h"
#include "quorvane/platform/backend/web/web_backend.h"
#include "quorvane/platform/system/run_main.h"

namespace quorvane {
inline namespace platform {

int ProgramMain(int, char**, const TProgram& program) {
  return RunMain(program.Title, "", [&] {
    TWebBackend backend;
    return RunProgram(backend, program);
  });
}

}  // namespace platform
}  // namespace quorvane

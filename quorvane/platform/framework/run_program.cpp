// The run is the same on every backend: the desktop, the browser and headless.
#include "quorvane/platform/framework/run_program.h"

#include <iostream>

#include "quorvane/platform/framework/application.h"
#include "quorvane/platform/system/run_main.h"

namespace quorvane {
inline namespace platform {

void StartProgram(TBackend& backend, const TProgram& program) {
  Application = new TApplication();
  Application->SetTitle(program.Title);
  backend.UseGameInterface(program.Interface);
  Application->Initialize();
  if (program.CreateForms) program.CreateForms();
}

int RunProgram(TBackend& backend, const TProgram& program) {
  const TBackendInstallation installed(backend);
  int status = 0;
  try {
    StartProgram(backend, program);
    Application->Run();
  } catch (const EOutOfResources&) {
    // The system would not start a thread: its failure, not the program's. The caller's line
    // (RunMain's), as for memory refused, once the forms are gone.
    Free(Application);
    throw;
  } catch (const Exception& e) {
    // The run ended on an exception nobody handled: the forms go first, then the report.
    Free(Application);
    if (program.PassesOn && program.PassesOn(e)) {
      backend.ReportException(e.ClassName(), e.Message());
      throw;
    }
    WriteFailureLine(std::cerr, e.ClassName(), e.FullText());
    backend.ReportException(e.ClassName(), e.Message());
    status = 1;
  } catch (...) {
    // Memory refused and the like: the caller's line (RunMain's), once the forms are gone and
    // the display is given back.
    Free(Application);
    throw;
  }
  if (Application != nullptr) Free(Application);
  return status;
}

}  // namespace platform
}  // namespace quorvane

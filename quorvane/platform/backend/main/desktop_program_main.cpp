// ProgramMain on the desktop: SDL's window, or the headless backend for a script. Only this
// file knows which backend a run has.
#include <filesystem>
#include <optional>
#include <string>

#include "quorvane/platform/backend/headless/script_run.h"
#include "quorvane/platform/backend/main/program_main.h"
#include "quorvane/platform/backend/sdl/sdl_backend.h"
#include "quorvane/platform/system/command_line.h"
#include "quorvane/platform/system/run_main.h"

namespace quorvane {
inline namespace platform {

int ProgramMain(int argc, char** argv, const TProgram& program) {
  const std::string name =
      argc > 0 && argv[0] != nullptr ? std::filesystem::path(argv[0]).filename().string() : "";
  const std::string shown = name.empty() ? program.Title : name;
  const std::string usage = "usage: " + shown +
                            " [--window | --script FILE] | -h | --help | --version   (FILE a "
                            "script to run headless, - standard input)\n";
  return RunMain(shown, usage, [&] {
    TSdlBackendOptions window;
    std::optional<std::string> script;  // none: a real window
    const TOption options[] = {
        {.Name = "--window", .Take = [&](const std::string&) { return window.Windowed = true; }},
        {.Name = "--script",
         .Value = "FILE",
         .Take =
             [&](const std::string& file) {
               script = file;
               return true;
             }},
    };
    ParseCommandLine(Arguments(argc, argv), {.Options = options});
    if (script) return RunScriptFile(program, *script, shown);
    TSdlBackend backend(window);
    return RunProgram(backend, program);
  });
}

}  // namespace platform
}  // namespace quorvane

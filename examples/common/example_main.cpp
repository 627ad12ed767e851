// The examples' backends: SDL's window or the headless backend on the desktop, the page in the
// browser. Only this file knows which backend a run has.
#include "common/example_main.h"

#include <filesystem>
#include <optional>
#include <string>

#include "platform/system/run_main.h"

#ifdef __EMSCRIPTEN__
#include "platform/backend/web/web_backend.h"
#else
#include "platform/backend/headless/script_run.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/system/command_line.h"
#endif

using namespace platform;

#ifdef __EMSCRIPTEN__

// The arguments are unnamed because nothing here reads them, and the usage text passed on is
// empty.
int ExampleMain(int, char**, const TProgram& program) {
  return RunMain(program.Title, "", [&] {
    TWebBackend backend;
    return RunProgram(backend, program);
  });
}

#else

int ExampleMain(int argc, char** argv, const TProgram& program) {
  // An argc of 0 leaves no argv[0] to read, hence the fallback; otherwise directories are dropped,
  // so "bin/paint" gives "paint".
  const std::string name =
      argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "example";
  const std::string usage = "usage: " + name +
                            " [--window | --script FILE] | -h | --help | --version   (FILE a "
                            "script to run headless, - standard input)\n";
  return RunMain(name, usage, [&] {
    TSdlBackendOptions window;
    std::optional<std::string> script;  // none: a real window
    // The Take handlers write to window and script by reference, so both are declared first. The
    // assignment to Windowed also yields the true that Take returns.
    const TOption options[] = {
        {.Name = "--window", .Take = [&](const std::string&) { return window.Windowed = true; }},
        {.Name = "--script",
         .Value = "FILE",
         .Take =
             [&](const std::string& file) {
               // Assigning engages the optional even for an empty name, so the test below asks
               // whether a script was given.
               script = file;
               return true;
             }},
    };
    ParseCommandLine(Arguments(argc, argv), {.Options = options});
    // A script wins over --window, and returning here means no SDL backend is constructed for a
    // headless run.
    if (script) return RunScriptFile(program, *script, name);
    TSdlBackend backend(window);
    return RunProgram(backend, program);
  });
}

#endif

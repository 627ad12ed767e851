// A headless run from first command to last: the backend, the runner, and each way a run ends
// turned into its status and lines.
#include "quorvane/platform/backend/headless/script_run.h"

#include <unistd.h>

#include <iostream>
#include <new>
#include <optional>

#include "quorvane/platform/files/file_error.h"
#include "quorvane/platform/files/interrupt_cleanup.h"
#include "quorvane/platform/files/regular_file.h"
#include "quorvane/platform/system/run_main.h"

namespace quorvane {
inline namespace platform {

int RunScript(const TProgram& program, std::istream& script, const std::string& scriptName,
              const THeadlessRunOutput& output, const TProgramCommands& commands) {
  THeadlessBackend backend;
  const TBackendInstallation installed(backend);
  std::optional<TScriptReader> reader;
  // A failure names the script and its line, as a failed read does.
  const auto where = [&reader, &scriptName] {
    return scriptName + ": line " + std::to_string(reader ? reader->Line() : 0) + ": ";
  };
  try {
    TScriptRunner runner(backend, output.Out, program, commands);
    reader.emplace(script, runner.Syntax(), scriptName);
    while (const std::optional<TScriptCommand> command = reader->Next()) {
      // Output that cannot be written ends the run: nothing after it would be seen either.
      if (!runner.Run(*command) || !output.Out) break;
    }
  } catch (const TScriptReadError& e) {
    WriteFailureLine(output.Err, output.ProgramName, e.Message());
    return 2;
  } catch (const TScriptError& e) {
    WriteFailureLine(output.Err, output.ProgramName, where() + e.Message());
    return 2;
  } catch (const TRunFailure& e) {
    WriteFailureLine(output.Err, output.ProgramName, where() + e.Message());
    return 1;
  } catch (const EOutOfResources&) {
    // A thread the system would not start is the system's failure: RunMain's line on Err.
    throw;
  } catch (const Exception& e) {
    // One the program answers itself: its main's line, as RunProgram passes it on.
    if (program.PassesOn && program.PassesOn(e)) throw;
    // The program's run ended on an exception nobody handled: reported as the program would.
    output.Out << EventLine("exception", e.Message());
    WriteFailureLine(output.Err, e.ClassName(), e.FullText());
    return 1;
  } catch (const std::bad_alloc&) {
    // Memory refused is the system's failure, not the program's: RunMain's line on Err.
    throw;
  } catch (const std::exception& e) {
    output.Out << EventLine("exception", e.what());
    WriteFailureLine(output.Err, output.ProgramName, e.what());
    return 1;
  }
  return 0;
}

int RunScriptFile(const TProgram& program, const std::string& scriptFile,
                  std::string_view programName, const TProgramCommands& commands) {
  // Ctrl+C or a kill in the middle of a shot takes its temporary file away with the run.
  RemoveRegisteredPathsOnInterrupt();
  const THeadlessRunOutput output{.Out = std::cout, .Err = std::cerr, .ProgramName = programName};
  // RunMain flushes standard output and answers for output that was lost.
  const auto run = [&](std::istream& script, const std::string& scriptName) {
    return RunScript(program, script, scriptName, output, commands);
  };
  if (scriptFile == "-") {
    // Standard input read as a descriptor, so that a failed read (a folder, a closed input, an
    // I/O error) ends the run as a named script's would, never as an empty script.
    TDescriptorBuffer buffer(STDIN_FILENO, "standard input");
    std::istream script(&buffer);
    return run(script, "standard input");
  }
  // A regular file only (a FIFO would block the start for ever), read a line at a time as it
  // runs: a script may be larger than memory.
  std::optional<TRegularFileBuffer> buffer;
  try {
    buffer.emplace(scriptFile);
  } catch (const TFileError& e) {
    WriteFailureLine(std::cerr, programName, e.Message());
    return 2;
  }
  std::istream script(&*buffer);
  return run(script, scriptFile);
}

}  // namespace platform
}  // namespace quorvane

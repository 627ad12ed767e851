/// @file
/// A program's whole headless run from a script: what quorvane-replay does for the game, any
/// program on the engine can do for its own main form. The script is in the replay language
/// (script_parser.h, quorvane-replay(5)); its shot commands write the frames shown as PNG files,
/// and what a user would see or hear is printed as JSON lines.
///
///     int main(int argc, char** argv) {
///       // ... a --script FILE option on the command line ...
///       return platform::RunScriptFile(MyProgram(), scriptFile, "my-game");
///     }
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

#include "quorvane/platform/backend/headless/script_runner.h"
#include "quorvane/platform/framework/run_program.h"

namespace quorvane {
inline namespace platform {

/// Where a headless run prints and what it is called in failure lines.
struct THeadlessRunOutput {
  std::ostream& Out;             ///< the JSON lines: beeps, trace lines, exceptions, commands'
  std::ostream& Err;             ///< failure lines, "PROGRAM: line N: message"
  std::string_view ProgramName;  ///< PROGRAM in them
};

/// Runs program on a headless backend of its own, installed for the run, driven by script's
/// commands in order, read a line at a time (scriptName names it in failures); commands are the
/// program's own script commands. Returns the exit status: 0; 2 for a script that is malformed,
/// cannot be read on, or asks what the program cannot do (the line named on Err); 1 for a run
/// that failed: a shot that cannot be written, or an exception nobody handled, which is
/// reported as {"exception":"..."} on Out and "EClass: message" on Err. An exception the
/// program passes on (TProgram::PassesOn), memory refused and EOutOfResources (a thread the
/// system would not start) pass on to the caller.
int RunScript(const TProgram& program, std::istream& script, const std::string& scriptName,
              const THeadlessRunOutput& output, const TProgramCommands& commands = {});

/// RunScript on the script in scriptFile ("-": standard input), a regular file only (a FIFO
/// would block the start for ever), printing on standard output and standard error; a file
/// that cannot be opened gives "PROGRAM: cannot open FILE: reason" and status 2. SIGINT, SIGTERM
/// and SIGHUP end the run as they would, but first remove a shot's half-written temporary
/// file (RemoveRegisteredPathsOnInterrupt). Meant for the
/// body of a program's RunMain, which flushes standard output and reports it lost.
int RunScriptFile(const TProgram& program, const std::string& scriptFile,
                  std::string_view programName, const TProgramCommands& commands = {});

}  // namespace platform
}  // namespace quorvane

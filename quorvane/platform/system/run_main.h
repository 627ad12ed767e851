/// @file
/// The skeleton of every program's main: the body does the work and returns the exit status;
/// whatever ends it early is answered here, the same way in every program.
#pragma once

#include <functional>
#include <ostream>
#include <string_view>

namespace quorvane {
inline namespace platform {

/// What a run that wrote nothing for its output to keep says ("PROGRAM: cannot write standard
/// output: No space left on device").
inline constexpr const char* kOutputLostText = "cannot write standard output";

/// Runs body and returns its status. A TCommandLineExit (command_line.h) is answered: the usage
/// on out for -h and --help, "PROGRAM VERSION" on out for --version (status 0), the usage on err
/// for a refused command line (status 2). Any other failure is printed as "PROGRAM: message" on
/// err, status 1. A run that would end with status 0 but whose output was not all written (out
/// flushed and checked) says so on err with status 1.
int RunMain(std::string_view program, std::string_view usage, const std::function<int()>& body,
            std::ostream& out, std::ostream& err);
/// The same on standard output and standard error, whose last bytes are flushed and whose
/// descriptor's close is checked as well.
int RunMain(std::string_view program, std::string_view usage, const std::function<int()>& body);

/// The one way a failure is printed: "WHO: message" on err as one line (OneLine). WHO is the
/// program's name, or an exception's class name where the system's report names that.
void WriteFailureLine(std::ostream& err, std::string_view who, std::string_view message);

}  // namespace platform
}  // namespace quorvane

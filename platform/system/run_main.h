// The skeleton of every program's main: the body does the work and returns the exit status;
// whatever ends it early is answered here, the same way in every program.
#pragma once

#include <functional>
#include <ostream>
#include <string_view>

namespace platform {

// Runs body and returns its status. A TCommandLineExit (command_line.h) is answered: the usage
// on out for -h and --help, "PROGRAM VERSION" on out for --version (status 0, or 1 when out
// cannot be written), the usage on err for a refused command line (status 2). Any other
// failure is printed as "PROGRAM: message" on err, status 1.
int RunMain(std::string_view program, std::string_view usage, const std::function<int()>& body,
            std::ostream& out, std::ostream& err);
// The same on standard output and standard error.
int RunMain(std::string_view program, std::string_view usage, const std::function<int()>& body);

// The one way a failure is printed: "WHO: message" on err as one line (OneLine). WHO is the
// program's name, or an exception's class name where the system's report names that.
void WriteFailureLine(std::ostream& err, std::string_view who, std::string_view message);

}  // namespace platform

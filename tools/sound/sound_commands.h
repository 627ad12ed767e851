// quorvane-sound's commands: the table of names and arguments, and the one entry point.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace sound {

// Runs the command named by args[0]. Exit status 0 on success, and for a help or version
// request (answered on out); 1 with one line on err for a failure, or for a library that check
// finds invalid; 2 with the usage text on err for a command line that names no command or gives
// it the wrong arguments.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace sound

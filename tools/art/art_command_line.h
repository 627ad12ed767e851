// quorvane-art's command line: the table of options, which also prints the usage, and the one
// entry point.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace art {

// What a command line asks for; each output is left out when its file name is empty.
struct TOptions {
  std::string Out;    // the image library
  std::string Sheet;  // the contact sheet
  std::string Scene;  // the mock of the game's frame
  int Scale = 1;
  int Picture = -1;  // the sheet shows only this picture; -1 for all
  bool Verbose = false;
};

// Draws the set and writes what the options ask for; the set's broken rules go to err, one a
// line. Returns 0, or 1 when the set breaks a rule (review images are written even then, to
// show what is wrong, the library is not). Throws a quorvane::Exception for any failure.
int Make(const TOptions& options, std::ostream& err);

// Runs quorvane-art on its arguments (the program's name left out). Exit status 0 on success;
// 1 with the problems on err for a failure or a broken set; 2 with the usage text on err for a
// command line it does not take.
int Run(const std::vector<std::string>& args, std::ostream& err);

}  // namespace art

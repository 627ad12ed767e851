// quorvane-iml's commands: the table of names, arguments and handlers, and the one entry point.
#pragma once

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace iml {

// A command line taken apart: the positional arguments in order and the options given.
struct TArguments {
  std::vector<std::string> Positional;
  bool Remap = false;
  std::string PaletteFile;  // empty when --palette was not given
  // How long an export waits for another one into the same folder (--wait).
  std::chrono::milliseconds Wait = kDefaultWait;
  // The most pixels a picture may have for an import to decode it (--max-pixels): a small PNG
  // may declare billions.
  int64_t MaxPixels = kDefaultMaxPixels;

  static constexpr std::chrono::milliseconds kDefaultWait = std::chrono::seconds(60);
  static constexpr int64_t kDefaultMaxPixels = 4096 * 4096;
};

// Each handler returns the exit status (0, or 1 for a library that check finds invalid) and
// throws TToolError for any failure; err takes notes on the way (an export waiting its turn).
int RunList(const TArguments& args, std::ostream& out, std::ostream& err);
int RunExport(const TArguments& args, std::ostream& out, std::ostream& err);
int RunImport(const TArguments& args, std::ostream& out, std::ostream& err);
int RunCheck(const TArguments& args, std::ostream& out, std::ostream& err);

// Runs the command named by args[0]. Exit status 0 on success, and for a help or version
// request (answered on out); 1 with one line on err for a failure; 2 with the usage text on err
// for a command line that names no command or gives it the wrong arguments.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace iml

/*
 * Maps a command line to one handler in a table and maps what comes of it to an exit status. Run
 * answers a help or version request first, then looks the command up by name and sorts the words
 * behind it into options and positional arguments. The table drives the lookup, the argument check
 * and the usage text alike, so a new row serves all three. A command line that does not fit gives
 * the usage and status 2; the exceptions caught around the handler give one line on err and status
 * 1.
 */
#include "tools/iml/commands.h"

#include <cstring>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "platform/system/sysutils.h"
#include "quorvane/program_info.h"
#include "tools/iml/tool_error.h"
#include "tools/json/json_string.h"

namespace iml {
namespace {

using THandler = int (*)(const TArguments&, std::ostream&);

struct TCommand {
  const char* Name;
  const char* Arguments;
  // The exact number of positional arguments: one fewer or one more is refused.
  size_t Positional;
  bool TakesRemapOptions;
  THandler Handler;
  const char* Purpose;
};

constexpr TCommand kCommands[] = {
    {"list", "FILE", 1, false, RunList, "the header and one line per image"},
    {"export", "FILE DIR", 2, false, RunExport,
     "one indexed PNG per image, palette.gpl and library.txt"},
    {"import", "[--remap] [--palette FILE.gpl] DIR FILE", 2, true, RunImport,
     "a library from DIR's PNGs (and library.txt when there is one)"},
    {"check", "FILE", 1, false, RunCheck, "whether FILE is a valid library, or its first problem"},
};

std::string Usage() {
  std::ostringstream usage;
  usage << "usage: quorvane-iml COMMAND ARGUMENTS\n";
  for (const TCommand& command : kCommands) {
    usage << "  quorvane-iml " << command.Name << " " << command.Arguments << "\n      "
          << command.Purpose << "\n";
  }
  usage << "  quorvane-iml -h | --help | --version\n      this usage, or the version\n";
  return usage.str();
}

const TCommand* FindCommand(const std::string& name) {
  for (const TCommand& command : kCommands) {
    if (name == command.Name) return &command;
  }
  return nullptr;
}

// The arguments behind the command's name, or nothing when they do not fit the command.
std::optional<TArguments> ParseArguments(const TCommand& command,
                                         const std::vector<std::string>& args) {
  TArguments parsed;
  // Starts at 1 because args[0] is the command's own name.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (command.TakesRemapOptions && arg == "--remap") {
      parsed.Remap = true;
    } else if (command.TakesRemapOptions && arg == "--palette" && i + 1 < args.size()) {
      parsed.PaletteFile = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      // Reached by an unknown option, by --remap for a command that takes no remap options, and by
      // --palette as the last word, which has no value to take. A lone "-" is one character long
      // and so counts as a positional argument.
      return std::nullopt;
    } else {
      parsed.Positional.push_back(arg);
    }
  }
  if (parsed.Positional.size() != command.Positional) return std::nullopt;
  return parsed;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty()) {
    if (const auto request = quorvane::ProgramRequest(args[0].c_str());
        request != quorvane::TProgramRequest::None)
      return quorvane::AnswerRequest(request, "quorvane-iml", Usage(), out);
  }
  const TCommand* command = args.empty() ? nullptr : FindCommand(args[0]);
  // An unknown name and an empty command line both leave parsed empty, so command is not null once
  // the check below has passed.
  const std::optional<TArguments> parsed = command ? ParseArguments(*command, args) : std::nullopt;
  if (!parsed) {
    err << Usage();
    return 2;
  }
  try {
    return command->Handler(*parsed, out);
  } catch (const std::runtime_error& e) {  // TToolError and platform::TFileError
    err << "quorvane-iml: " << tools::OneLine(e.what()) << "\n";
  } catch (const platform::Exception& e) {
    err << "quorvane-iml: " << tools::OneLine(e.Message()) << "\n";
  } catch (const std::bad_alloc&) {
    err << "quorvane-iml: " << platform::kOutOfMemoryText << "\n";
  }
  return 1;
}

}  // namespace iml

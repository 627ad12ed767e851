/*
 * Runs one command of the tool from its command line. Run parses in two passes: the first yields
 * the words and the command's name, the second reads the rest with the options that command's
 * table row allows. Handlers receive the finished TArguments, and the whole sequence runs inside
 * RunMain, which is given the usage text and both streams.
 */
#include "tools/iml/iml_commands.h"

#include <cstdint>
#include <optional>
#include <span>
#include <sstream>

#include "quorvane/platform/system/command_line.h"
#include "quorvane/platform/system/run_main.h"
#include "quorvane/platform/system/whole_number.h"

namespace iml {
namespace {

using THandler = int (*)(const TArguments&, std::ostream&, std::ostream&);

// The options a command takes.
enum class TOptionSet { None, Import, Wait };

struct TCommand {
  const char* Name;
  const char* Arguments;
  // Serves as both the least and the most operands, so the count must match exactly.
  size_t Positional;
  TOptionSet Options;
  THandler Handler;
  const char* Purpose;
};

// Usage prints the rows in this order, and FindCommand compares names exactly, so each name must
// be unique to be reachable.
constexpr TCommand kCommands[] = {
    {"list", "FILE", 1, TOptionSet::None, RunList, "the header and one line per image"},
    {"export", "[--wait SECONDS] FILE DIR", 2, TOptionSet::Wait, RunExport,
     "one indexed PNG per image, palette.gpl and library.txt"},
    {"import", "[--remap] [--palette FILE.gpl] [--max-pixels N] DIR FILE", 2, TOptionSet::Import,
     RunImport, "a library from DIR's PNGs (and library.txt when there is one)"},
    {"check", "FILE", 1, TOptionSet::None, RunCheck,
     "whether FILE is a valid library, or its first problem"},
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

const TCommand& FindCommand(const std::string& name) {
  for (const TCommand& command : kCommands) {
    if (name == command.Name) return command;
  }
  // Nothing is returned behind this call: the function relies on it not coming back, and callers
  // need no check for a missing command.
  quorvane::RefuseCommandLine();
}

// The words behind the command's name, taken as the command takes them.
TArguments ParseArguments(const TCommand& command, std::span<const std::string> words) {
  TArguments parsed;
  // The Take functions hold parsed by reference and fill it in while ParseCommandLine runs below,
  // so parsed must outlive that call. For --remap the assignment's own value, true, is the result.
  const quorvane::TOption importOptions[] = {
      {.Name = "--remap", .Take = [&](const std::string&) { return parsed.Remap = true; }},
      {.Name = "--palette",
       .Value = "FILE.gpl",
       .Take =
           [&](const std::string& file) {
             parsed.PaletteFile = file;
             return true;
           }},
      {.Name = "--max-pixels",
       .Value = "N",
       .Take =
           [&](const std::string& text) {
             const std::optional<int64_t> pixels = quorvane::WholeNumber<int64_t>(text);
             // Text that gives no whole number leaves the optional empty. 0 is refused as well,
             // since no picture could meet such a limit.
             if (!pixels || *pixels < 1) return false;
             parsed.MaxPixels = *pixels;
             return true;
           }},
  };
  const quorvane::TOption waitOptions[] = {
      {.Name = "--wait",
       .Value = "SECONDS",
       .Take =
           [&](const std::string& text) {
             const std::optional<int32_t> seconds = quorvane::WholeNumber<int32_t>(text);
             // 0 is allowed here: the export then tries the lock once and gives up if another
             // holds it. The largest int32_t, 2147483647 seconds, still fits when turned into
             // milliseconds.
             if (!seconds || *seconds < 0) return false;
             parsed.Wait = std::chrono::seconds(*seconds);
             return true;
           }},
  };
  // Stays empty for list and check, which take no options. It only views the arrays above, so
  // those must stay in scope until parsing is done.
  std::span<const quorvane::TOption> options;
  if (command.Options == TOptionSet::Import) options = importOptions;
  if (command.Options == TOptionSet::Wait) options = waitOptions;
  parsed.Positional = quorvane::ParseCommandLine(words, {.Options = options,
                                                         .MinOperands = command.Positional,
                                                         .MaxOperands = command.Positional,
                                                         .AnswersRequests = false,
                                                         .OptionsAmongOperands = true});
  return parsed;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return quorvane::RunMain(
      "quorvane-iml", Usage(),
      [&] {
        // The command's name comes first; a help or version request may stand in its place.
        const std::vector<std::string> words =
            quorvane::ParseCommandLine(args, {.MinOperands = 1, .MaxOperands = SIZE_MAX});
        // MinOperands of 1 above is what makes words[0] valid.
        const TCommand& command = FindCommand(words[0]);
        // subspan(1) drops the command's name. For a bare "list" it is empty, and the operand
        // count then fails in ParseArguments. The span views words, which lives until the handler
        // returns.
        return command.Handler(ParseArguments(command, std::span(words).subspan(1)), out, err);
      },
      out, err);
}

}  // namespace iml

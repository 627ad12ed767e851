// Feeds arbitrary text to the script reader of headless runs, with quorvane-replay's syntax. A
// script either reads to its end or stops at a malformed line with TScriptError; nothing else may
// leave the parser. Every command read holds values its runner accepts, and written back as a line
// it parses to itself.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "quorvane/platform/backend/headless/script_parser.h"

using namespace quorvane;

namespace {
// Key names and a command of the program's own, as the game gives them.
const TScriptSyntax kSyntax = {.Keys = {{"Escape", 27}, {"End", 35}, {"Left", 37}},
                               .Commands = {"state"}};

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string Line(const TScriptCommand& command) {
  std::string line(CommandName(command.Kind));
  switch (command.Kind) {
    case TCommandKind::Down:
    case TCommandKind::Up: return line + " " + std::to_string(command.Key);
    case TCommandKind::Tick:
    case TCommandKind::Hires:
    case TCommandKind::Idle: return line + " " + std::to_string(command.Count);
    case TCommandKind::Fail:
      return line + " " + std::string(DriverOperationName(command.Operation)) + " " +
             std::to_string(command.Code) + " " + std::to_string(command.Count);
    case TCommandKind::Shot: return line + " " + command.File;
    case TCommandKind::Program: return command.Name;
    default: return line;
  }
}

bool Same(const TScriptCommand& a, const TScriptCommand& b) {
  return a.Kind == b.Kind && a.Key == b.Key && a.Count == b.Count && a.Operation == b.Operation &&
         a.Code == b.Code && a.File == b.File && a.Name == b.Name;
}

void CheckCommand(const TScriptCommand& command) {
  Check(command.Count >= 0);
  Check(command.Count <= kMaxScriptCount);
  Check(int(command.Operation) < DriverOperationCount);
  Check(command.File.find_first_of(" \t\n\v\f\r#") == std::string::npos);
  const std::optional<TScriptCommand> again = ParseScriptLine(Line(command), kSyntax);
  Check(again.has_value() && Same(*again, command));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  // A small line limit, so that lines past it are met within the fuzzer's input lengths.
  TScriptReader reader(script, kSyntax, "fuzz", 256);
  int64_t lastLine = 0;
  try {
    while (const std::optional<TScriptCommand> command = reader.Next()) {
      Check(reader.Line() > lastLine);
      lastLine = reader.Line();
      CheckCommand(*command);
    }
  } catch (const TScriptError& e) {
    Check(reader.Line() > lastLine && e.what()[0] != '\0');
  }
  return 0;
}

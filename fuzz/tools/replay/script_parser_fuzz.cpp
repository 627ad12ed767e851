// Feeds arbitrary text to the script reader of headless runs, with quorvane-replay's syntax. A
// script either reads to its end or stops at a malformed line with TScriptError; nothing else may
// leave the parser. Every command read holds values its runner accepts (typed text well-formed
// and without controls), and written back as a line it parses to itself.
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

// type's text as a script writes it: UTF-8, with every backslash, '#' and space escaped, so that
// nothing of it is cut or trimmed.
std::string TypedText(const std::u32string& text) {
  std::string written;
  for (const char32_t c : text) {
    if (c == '\\' || c == '#' || c == ' ') {
      written += c == ' ' ? "\\s" : std::string{'\\', char(c)};
    } else if (c < 0x80) {
      written += char(c);
    } else if (c < 0x800) {
      written += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      written += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    } else {
      written += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                  char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    }
  }
  return written;
}

std::string Line(const TScriptCommand& command) {
  static constexpr const char* kButtons[] = {"left", "right", "middle"};
  std::string line(CommandName(command.Kind));
  switch (command.Kind) {
    case TCommandKind::Type: return line + " " + TypedText(command.Text);
    case TCommandKind::Mouse:
      return line + " " + std::to_string(command.X) + " " + std::to_string(command.Y);
    case TCommandKind::MouseDown:
    case TCommandKind::MouseUp: return line + " " + kButtons[command.Button];
    case TCommandKind::Wheel: return line + " " + std::to_string(command.WheelDelta / WHEEL_DELTA);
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
         a.Code == b.Code && a.File == b.File && a.Name == b.Name && a.Text == b.Text &&
         a.X == b.X && a.Y == b.Y && a.Button == b.Button && a.WheelDelta == b.WheelDelta;
}

void CheckCommand(const TScriptCommand& command) {
  Check(command.Count >= 0);
  Check(command.Count <= kMaxScriptCount);
  Check(int(command.Operation) < DriverOperationCount);
  Check(command.File.find_first_of(" \t\n\v\f\r#") == std::string::npos);
  Check(command.Kind != TCommandKind::Type || !command.Text.empty());
  for (const char32_t c : command.Text) Check(c >= 0x20 && (c < 0x7F || c > 0x9F) && c <= 0x10FFFF);
  Check(command.X >= 0 && command.Y >= 0 && command.X <= 32767 && command.Y <= 32767);
  Check(command.Button <= TBackendEvent::Middle);
  Check(command.WheelDelta % WHEEL_DELTA == 0);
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

#include "quorvane/platform/backend/headless/script_parser.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <sstream>
#include <stdexcept>

#include "quorvane/platform/files/file_error.h"
#include "quorvane/platform/system/message_text.h"
#include "quorvane/platform/system/utf8.h"
#include "quorvane/platform/system/whole_number.h"

namespace quorvane {
inline namespace platform {

namespace {

// The most of a word a message shows: a word may be as long as a line.
constexpr size_t kWordShown = 40;

// A script's word in a message, quoted, with its non-printing bytes escaped: a script may hold
// anything, and neither an escape sequence nor a NUL byte may reach the terminal or cut the line.
// A long word is cut, "..." after the quote saying so.
std::string Word(std::string_view text) {
  const bool cut = text.size() > kWordShown;
  return "'" + Printable(text.substr(0, kWordShown)) + (cut ? "'..." : "'");
}

// A script's number, as scripts have always written one: a '+' may lead it, and "-0" is 0.
std::optional<int64_t> ScriptNumber(std::string_view text) {
  if (text.starts_with('+') && !text.starts_with("+-")) text.remove_prefix(1);
  return WholeNumber<int64_t>(text);
}

using TArgs = std::vector<std::string>;

void ParseKeyArgument(const TArgs& args, const TScriptSyntax& syntax, TScriptCommand& command) {
  command.Key = ParseKey(args[0], syntax.Keys);
}

void ParseCountArgument(const TArgs& args, const TScriptSyntax&, TScriptCommand& command) {
  command.Count = ParseCount(args, 0);
}

void ParseFileArgument(const TArgs& args, const TScriptSyntax&, TScriptCommand& command) {
  command.File = args[0];
}

// fail OP CODE [N]: the count is checked first, then the code, then the operation's name.
void ParseFailArguments(const TArgs& args, const TScriptSyntax&, TScriptCommand& command) {
  command.Count = ParseCount(args, 2);
  command.Code = ParseResultCode(args[1]);
  const std::optional<TDriverOperation> operation = FindDriverOperation(args[0]);
  if (!operation) throw TScriptError("unknown driver operation " + Word(args[0]));
  command.Operation = *operation;
}

// The most a coordinate of mouse may be; the display's own size bounds it further when run.
constexpr int64_t kMaxCoordinate = 32767;
// The most notches a wheel line may turn, either way.
constexpr int64_t kMaxWheelNotches = 1000;

void ParsePointArguments(const TArgs& args, const TScriptSyntax&, TScriptCommand& command) {
  const auto coordinate = [](const std::string& text) {
    const std::optional<int64_t> value = ScriptNumber(text);
    if (!value || *value < 0 || *value > kMaxCoordinate)
      throw TScriptError("invalid coordinate " + Word(text) + " (0 to " +
                         std::to_string(kMaxCoordinate) + ")");
    return static_cast<int32_t>(*value);
  };
  command.X = coordinate(args[0]);
  command.Y = coordinate(args[1]);
}

void ParseButtonArgument(const TArgs& args, const TScriptSyntax&, TScriptCommand& command) {
  static constexpr std::pair<std::string_view, TBackendEvent::TButton> kButtons[] = {
      {"left", TBackendEvent::Left},
      {"right", TBackendEvent::Right},
      {"middle", TBackendEvent::Middle}};
  if (args.empty()) return;
  for (const auto& [name, button] : kButtons) {
    if (args[0] == name) {
      command.Button = button;
      return;
    }
  }
  throw TScriptError("unknown button " + Word(args[0]) + " (left, right or middle)");
}

void ParseWheelArgument(const TArgs& args, const TScriptSyntax&, TScriptCommand& command) {
  const std::optional<int64_t> notches = ScriptNumber(args[0]);
  if (!notches || *notches < -kMaxWheelNotches || *notches > kMaxWheelNotches || *notches == 0)
    throw TScriptError("invalid wheel turn " + Word(args[0]) + " (notches, -" +
                       std::to_string(kMaxWheelNotches) + " to " +
                       std::to_string(kMaxWheelNotches) + ", not 0)");
  command.WheelDelta = static_cast<int32_t>(*notches * WHEEL_DELTA);
}

struct TCommandSyntax {
  std::string_view Name{};
  std::string_view Usage{};  // the arguments as the usage shows them: "K", "[N]", "OP CODE [N]"
  size_t MinArgs = 0;
  size_t MaxArgs = 0;
  TCommandKind Kind = TCommandKind::Show;
  void (*ParseArguments)(const TArgs& args, const TScriptSyntax& syntax,
                         TScriptCommand& command) = nullptr;
};

constexpr TCommandSyntax kCommands[] = {
    {.Name = "show", .Kind = TCommandKind::Show},
    {.Name = "activate", .Kind = TCommandKind::Activate},
    {.Name = "deactivate", .Kind = TCommandKind::Deactivate},
    {.Name = "down",
     .Usage = "K",
     .MinArgs = 1,
     .MaxArgs = 1,
     .Kind = TCommandKind::Down,
     .ParseArguments = ParseKeyArgument},
    {.Name = "up",
     .Usage = "K",
     .MinArgs = 1,
     .MaxArgs = 1,
     .Kind = TCommandKind::Up,
     .ParseArguments = ParseKeyArgument},
    // Parsed apart (ParseTypedText): its text is the rest of the line, spaces and all.
    {.Name = "type", .Usage = "TEXT", .Kind = TCommandKind::Type},
    {.Name = "mouse",
     .Usage = "X Y",
     .MinArgs = 2,
     .MaxArgs = 2,
     .Kind = TCommandKind::Mouse,
     .ParseArguments = ParsePointArguments},
    {.Name = "mousedown",
     .Usage = "[B]",
     .MaxArgs = 1,
     .Kind = TCommandKind::MouseDown,
     .ParseArguments = ParseButtonArgument},
    {.Name = "mouseup",
     .Usage = "[B]",
     .MaxArgs = 1,
     .Kind = TCommandKind::MouseUp,
     .ParseArguments = ParseButtonArgument},
    {.Name = "wheel",
     .Usage = "N",
     .MinArgs = 1,
     .MaxArgs = 1,
     .Kind = TCommandKind::Wheel,
     .ParseArguments = ParseWheelArgument},
    {.Name = "tick",
     .Usage = "[N]",
     .MaxArgs = 1,
     .Kind = TCommandKind::Tick,
     .ParseArguments = ParseCountArgument},
    {.Name = "hires",
     .Usage = "[N]",
     .MaxArgs = 1,
     .Kind = TCommandKind::Hires,
     .ParseArguments = ParseCountArgument},
    {.Name = "idle",
     .Usage = "[N]",
     .MaxArgs = 1,
     .Kind = TCommandKind::Idle,
     .ParseArguments = ParseCountArgument},
    {.Name = "lose", .Kind = TCommandKind::Lose},
    {.Name = "fail",
     .Usage = "OP CODE [N]",
     .MinArgs = 2,
     .MaxArgs = 3,
     .Kind = TCommandKind::Fail,
     .ParseArguments = ParseFailArguments},
    {.Name = "shot",
     .Usage = "FILE",
     .MinArgs = 1,
     .MaxArgs = 1,
     .Kind = TCommandKind::Shot,
     .ParseArguments = ParseFileArgument},
};

// "show, activate, ..., down K, ..., fail OP CODE [N], ..., the program's own"
std::string CommandList(const TScriptSyntax& syntax) {
  std::string list;
  for (const TCommandSyntax& command : kCommands) {
    if (!list.empty()) list += ", ";
    list += command.Name;
    if (!command.Usage.empty()) (list += ' ') += command.Usage;
  }
  for (const std::string& command : syntax.Commands) (list += ", ") += command;
  return list;
}

// The command's syntax; a program's own command is one that takes no arguments.
TCommandSyntax FindCommand(const std::string& name, size_t argCount, const TScriptSyntax& syntax) {
  std::optional<TCommandSyntax> found;
  for (const TCommandSyntax& command : kCommands)
    if (command.Name == name) found = command;
  for (const std::string& command : syntax.Commands)
    if (!found && command == name) found = TCommandSyntax{.Kind = TCommandKind::Program};
  if (!found)
    throw TScriptError("unknown command " + Word(name) +
                       "; the commands are: " + CommandList(syntax));
  if (argCount < found->MinArgs || argCount > found->MaxArgs)
    throw TScriptError("wrong number of arguments to " + Word(name) +
                       "; the commands are: " + CommandList(syntax));
  return *found;
}

}  // namespace

uint16_t ParseKey(const std::string& text, std::span<const TKeyName> keys) {
  for (const TKeyName& key : keys)
    if (key.Name == text) return key.Key;
  const std::optional<int64_t> code = ScriptNumber(text);
  if (!code || *code < 0 || *code > 0xFFFF) throw TScriptError("unknown key " + Word(text));
  return static_cast<uint16_t>(*code);
}

uint32_t ParseResultCode(const std::string& text) {
  // 0x887601C2 or decimal; a leading zero is no octal prefix ("010" is ten).
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  const std::optional<int64_t> code =
      hex ? std::optional<int64_t>(WholeNumber<uint32_t>(text.substr(2), 16)) : ScriptNumber(text);
  if (!code || *code < 0 || *code > UINT32_MAX)
    throw TScriptError("invalid result code " + Word(text));
  return static_cast<uint32_t>(*code);
}

int64_t ParseCount(const std::vector<std::string>& args, size_t index) {
  if (args.size() <= index) return 1;
  const std::optional<int64_t> count = ScriptNumber(args[index]);
  if (!count || *count < 0 || *count > kMaxScriptCount)
    throw TScriptError("invalid count " + Word(args[index]) + " (0 to " +
                       std::to_string(kMaxScriptCount) + ")");
  return *count;
}

std::u32string ParseTypedText(std::string_view text) {
  // The text ends at the first '#' that no backslash escapes; blanks around it go (a carriage
  // return of a script written on Windows too), where an escaped space (\s) stays.
  size_t end = 0;
  while (end < text.size() && text[end] != '#') end += text[end] == '\\' ? 2 : 1;
  std::string_view body = text.substr(0, std::min(end, text.size()));
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  body.remove_prefix(std::min(body.find_first_not_of(kBlanks), body.size()));
  body.remove_suffix(body.size() - std::min(body.find_last_not_of(kBlanks) + 1, body.size()));
  std::string bytes;
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\') {
      bytes += body[i];
      continue;
    }
    if (i + 1 == body.size()) throw TScriptError("type: the text ends in a lone backslash");
    const char escaped = body[++i];
    if (escaped == '\\' || escaped == '#') {
      bytes += escaped;
    } else if (escaped == 's') {
      bytes += ' ';
    } else {
      throw TScriptError("type: unknown escape \\" + Printable(body.substr(i, 1)) +
                         " (\\\\ types a backslash, \\# a '#', \\s a space)");
    }
  }
  if (bytes.empty()) throw TScriptError("type needs a text to type");
  std::u32string characters;
  for (size_t at = 0; at < bytes.size();) {
    char32_t codePoint = 0;
    const size_t length = Utf8CharLength(bytes, at, codePoint);
    if (length == 0)
      throw TScriptError("type: the text is not UTF-8 (at byte " + std::to_string(at + 1) + ")");
    if (IsControl(codePoint))
      throw TScriptError("type: a control character at byte " + std::to_string(at + 1) +
                         "; Enter, Backspace and the like are keys (down K, up K)");
    characters += codePoint;
    at += length;
  }
  return characters;
}

std::string_view CommandName(TCommandKind kind) {
  for (const TCommandSyntax& command : kCommands) {
    if (command.Kind == kind) return command.Name;
  }
  if (kind == TCommandKind::Program) return "";
  throw std::invalid_argument("no such command kind");
}

std::optional<TScriptCommand> ParseScriptLine(std::string_view line, const TScriptSyntax& syntax) {
  // type's text is the rest of the line, spaces and escaped '#' included. Its word is found as
  // the stream below finds words (blanks being the classic locale's white space), so that no
  // type line reaches the word-by-word parsing.
  constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
  const std::string_view rest =
      line.substr(std::min(line.find_first_not_of(kWhiteSpace), line.size()));
  if (rest.starts_with("type") &&
      (rest.size() == 4 || (std::string(kWhiteSpace) + '#').find(rest[4]) != std::string::npos))
    return TScriptCommand{.Kind = TCommandKind::Type, .Text = ParseTypedText(rest.substr(4))};
  std::istringstream words(std::string(line.substr(0, line.find('#'))));
  std::string name;
  if (!(words >> name)) return std::nullopt;
  TArgs args;
  for (std::string arg; words >> arg;) args.push_back(arg);
  const TCommandSyntax found = FindCommand(name, args.size(), syntax);
  TScriptCommand command{.Kind = found.Kind};
  if (found.Kind == TCommandKind::Program) command.Name = name;
  if (found.ParseArguments != nullptr) found.ParseArguments(args, syntax, command);
  return command;
}

std::optional<TScriptCommand> TScriptReader::Next() {
  while (const std::optional<std::string> line = ReadLine()) {
    if (std::optional<TScriptCommand> command = ParseScriptLine(*line, m_syntax)) return command;
  }
  return std::nullopt;
}

// Byte by byte from the stream's buffer, so that a line stops growing at the limit whatever
// the script holds (a file of 100 GB of zeros is one line); a failed read's exception comes
// through the buffer as it is, where the stream's own reads would swallow it into a flag.
std::optional<std::string> TScriptReader::ReadLine() {
  using TTraits = std::istream::traits_type;
  std::streambuf* const in = m_script.rdbuf();
  if (in == nullptr) return std::nullopt;
  std::string line;
  try {
    ++m_line;
    TTraits::int_type c = in->sbumpc();
    if (TTraits::eq_int_type(c, TTraits::eof())) {
      --m_line;
      return std::nullopt;
    }
    for (; !TTraits::eq_int_type(c, TTraits::eof()); c = in->sbumpc()) {
      if (c == '\n') break;
      if (line.size() == m_maxLine)
        Refuse("longer than " + std::to_string(m_maxLine) + " bytes, the most a line may hold");
      line.push_back(TTraits::to_char_type(c));
    }
  } catch (const TFileError& e) {
    Refuse("cannot read: " + e.Reason());
  } catch (const std::bad_alloc&) {
    Refuse(kOutOfMemoryText);
  }
  return line;
}

void TScriptReader::Refuse(const std::string& reason) const {
  throw TScriptReadError(m_name + ": line " + std::to_string(m_line) + ": " + reason);
}

}  // namespace platform
}  // namespace quorvane

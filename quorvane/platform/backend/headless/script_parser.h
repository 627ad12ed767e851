/// @file
/// The script language of headless runs (quorvane-replay's, and any program's): one command a
/// line, '#' starting a comment. A line parses into a TScriptCommand whose arguments are already
/// checked and converted, so that running it can no longer fail on the script's account; the
/// runner (script_runner.h) only executes commands.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quorvane/platform/display/driver_probe.h"
#include "quorvane/platform/framework/backend.h"
#include "quorvane/platform/framework/game_interface.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {

/// A malformed line, or a command the program cannot carry out: the script's fault, not the
/// system's.
QUORVANE_EXCEPTION(TScriptError, Exception);
/// A script that cannot be read on: a line longer than a line may be, a failed read, memory
/// refused. Its message names the script and the line already.
QUORVANE_EXCEPTION(TScriptReadError, TScriptError);

/// The most bytes a script line may hold before its newline. A script is read a line at a time,
/// so this, not the script's size, bounds what reading it holds.
inline constexpr size_t kMaxScriptLine = 64 * 1024;
/// The most a count (tick, hires, idle, fail) may ask for: about a minute of idle turns.
inline constexpr int64_t kMaxScriptCount = 1'000'000;

/// The commands every program's scripts have, in the order of the usage's list, and the
/// program's own (quorvane-replay(5) says what each does).
enum class TCommandKind {
  Show,
  Activate,
  Deactivate,
  Down,
  Up,
  Type,
  Mouse,
  MouseDown,
  MouseUp,
  Wheel,
  Tick,
  Hires,
  Idle,
  Lose,
  Fail,
  Shot,
  Program  ///< one of the program's own commands (TScriptSyntax::Commands), by its Name
};
/// How many kinds of command there are.
inline constexpr size_t CommandKindCount = size_t(TCommandKind::Program) + 1;

/// What a program's scripts may say beyond the commands every program has.
struct TScriptSyntax {
  /// The keys down and up may name; any key may be given by its decimal code.
  std::vector<TKeyName> Keys;
  /// The program's own commands, without arguments ("state"), listed after the others.
  std::vector<std::string> Commands;
};

/// One parsed line; only the fields its kind uses are set.
struct TScriptCommand {
  TCommandKind Kind = TCommandKind::Show;  ///< what the line asks
  uint16_t Key = 0;                        ///< down, up
  std::u32string Text{};                   ///< type: the characters, in order
  int32_t X = 0;                           ///< mouse
  int32_t Y = 0;                           ///< mouse
  TBackendEvent::TButton Button{};         ///< mousedown, mouseup
  int32_t WheelDelta = 0;                  ///< wheel, in WHEEL_DELTA units
  int64_t Count = 1;                       ///< tick, hires, idle, fail
  TDriverOperation Operation{};            ///< fail
  uint32_t Code = 0;                       ///< fail
  std::string File{};                      ///< shot
  std::string Name{};                      ///< a program's own command
};

/// The command's name as scripts spell it ("fail"); "" for a program's own command.
std::string_view CommandName(TCommandKind kind);

/// Empty for a blank or comment-only line; TScriptError for a malformed one. An unknown command
/// or a wrong argument count lists the commands, the program's own last.
std::optional<TScriptCommand> ParseScriptLine(std::string_view line,
                                              const TScriptSyntax& syntax = {});

/// Reads a script's commands in order, a line at a time, skipping blank and comment lines.
/// Line() is the number of the line last read, for reports; name is the script's name in them.
class TScriptReader {
 public:
  /// script and syntax must outlive the reader.
  explicit TScriptReader(std::istream& script, const TScriptSyntax& syntax,
                         std::string name = "the script", size_t maxLine = kMaxScriptLine)
      : m_script(script), m_syntax(syntax), m_name(std::move(name)), m_maxLine(maxLine) {}
  /// Empty at the end of the script; TScriptError for a malformed line, TScriptReadError
  /// ("NAME: line N: reason") for a line longer than maxLine bytes or one that cannot be read.
  std::optional<TScriptCommand> Next();
  /// The number of the line last read, from 1; 0 before any.
  int64_t Line() const { return m_line; }

 private:
  // The next line without its newline; empty at the end of the script.
  std::optional<std::string> ReadLine();
  [[noreturn]] void Refuse(const std::string& reason) const;

  std::istream& m_script;
  const TScriptSyntax& m_syntax;
  std::string m_name;
  size_t m_maxLine;
  int64_t m_line = 0;
};

/// A key by decimal code or by one of the names keys gives; TScriptError for anything else.
uint16_t ParseKey(const std::string& text, std::span<const TKeyName> keys = {});
/// A driver result code, hexadecimal (0x...) or decimal.
uint32_t ParseResultCode(const std::string& text);
/// The text of a type line (what follows the command's name): to the end of the line or an
/// unescaped '#', blanks around it dropped, with `\\`, `\#` and `\s` for a backslash, a '#'
/// and a space. TScriptError for an empty text, text that is not UTF-8, a control character or an
/// unknown escape.
std::u32string ParseTypedText(std::string_view text);
/// A count argument, default 1 when absent; 0 to kMaxScriptCount.
int64_t ParseCount(const std::vector<std::string>& args, size_t index);

}  // namespace platform
}  // namespace quorvane

// quorvane-replay's script language: one command a line, '#' starting a comment. A line parses
// into a TScriptCommand whose arguments are already checked and converted, so that running it
// can no longer fail on the script's account; the runner only executes commands.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/driver_probe.h"
#include "platform/system/sysutils.h"

namespace replay {

// A malformed line, or a command the game cannot carry out: the script's fault, not the system's.
QUORVANE_EXCEPTION(TScriptError, platform::Exception);

enum class TCommandKind {
  Show,
  Activate,
  Deactivate,
  Down,
  Up,
  Tick,
  Hires,
  Idle,
  Lose,
  Fail,
  Shot,
  State
};
inline constexpr size_t CommandKindCount = size_t(TCommandKind::State) + 1;

// One parsed line; only the fields its kind uses are set.
struct TScriptCommand {
  TCommandKind Kind = TCommandKind::Show;
  uint16_t Key = 0;                        // down, up
  int64_t Count = 1;                       // tick, hires, idle, fail
  platform::TDriverOperation Operation{};  // fail
  uint32_t Code = 0;                       // fail
  std::string File{};                      // shot
};

// The command's name as scripts spell it ("fail").
std::string_view CommandName(TCommandKind kind);

// Empty for a blank or comment-only line; TScriptError for a malformed one. An unknown command
// or a wrong argument count lists the commands.
std::optional<TScriptCommand> ParseScriptLine(std::string_view line);

// Reads a script's commands in order, skipping blank and comment lines. Line() is the number
// of the line last read, for reports.
class TScriptReader {
 public:
  explicit TScriptReader(std::istream& script) : m_script(script) {}
  // Empty at the end of the script; TScriptError for a malformed line.
  std::optional<TScriptCommand> Next();
  int Line() const { return m_line; }

 private:
  std::istream& m_script;
  int m_line = 0;
};

// A key by decimal code or by the game's name for it (GameKeys: Escape End Left Up Right Down
// Delete).
uint16_t ParseKey(const std::string& text);
// A driver result code, hexadecimal (0x...) or decimal.
uint32_t ParseResultCode(const std::string& text);
// A count argument, default 1 when absent.
int64_t ParseCount(const std::vector<std::string>& args, size_t index);

}  // namespace replay

/// @file
/// A program's command line: a table of options that fill the program's settings, the operands
/// after them, and the two requests every program answers alike (-h or --help the usage,
/// --version the version). What the parse cannot take ends the run through RunMain
/// (run_main.h): a request answered with status 0, a command line refused with the usage and
/// status 2.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {
inline namespace platform {

/// One option of a table: "--out FILE.iml" takes the next word as its value, a flag
/// ("--verbose") takes none.
struct TOption {
  /// The option as it is written, dashes included ("--out").
  std::string_view Name{};
  std::string_view Value{};  ///< the value's name for the usage ("FILE.iml"); empty for a flag
  /// Takes the value ("" for a flag) into the program's settings; false when it will not do,
  /// which refuses the command line.
  std::function<bool(const std::string& value)> Take{};
  std::string_view Purpose{};  ///< a line for a usage made from the table (OptionList)
};

/// What a program's command line holds.
struct TCommandLineSyntax {
  /// The options the program takes.
  std::span<const TOption> Options{};
  /// The fewest operands the command line may give.
  size_t MinOperands = 0;
  /// The most operands the command line may give.
  size_t MaxOperands = 0;
  /// -h, --help and --version are answered where an option may stand.
  bool AnswersRequests = true;
  /// Options may stand between the operands; otherwise the first operand ends the options, and
  /// every word behind it is an operand, whatever it looks like.
  bool OptionsAmongOperands = false;
};

/// Ends a run before its work: thrown by the parse for RunMain to answer. Not an error, so no
/// Exception: nothing that catches failures on the way stops it.
class TCommandLineExit {
 public:
  /// Why the run ends.
  enum TReason {
    Help,     ///< -h or --help asked for the usage
    Version,  ///< --version asked for the version
    Refused   ///< the command line was refused
  };
  /// An exit for reason.
  explicit TCommandLineExit(TReason reason) : m_reason(reason) {}
  /// Why the run ends.
  TReason Reason() const { return m_reason; }

 private:
  TReason m_reason;
};

/// Refuses the command line, for a rule the table cannot state ("at least one of ...").
[[noreturn]] void RefuseCommandLine();

/// The words of main's argv, the program's name left out.
std::vector<std::string> Arguments(int argc, char** argv);

/// Takes each option of args into the program's settings, in order, and returns the operands.
/// A word that starts with '-' where an option may stand is an option ("-" alone is an
/// operand, standard input by custom); an option given twice is taken twice. Throws
/// TCommandLineExit for a request and for anything the syntax does not take: an unknown option,
/// a missing or refused value, too few or too many operands.
std::vector<std::string> ParseCommandLine(std::span<const std::string> args,
                                          const TCommandLineSyntax& syntax);

/// The options as a usage lists them, two lines each: "  --out FILE.iml\n      PURPOSE\n".
std::string OptionList(std::span<const TOption> options);

}  // namespace platform
}  // namespace quorvane

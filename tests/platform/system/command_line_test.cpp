// Every program's skeleton: the command line's options, operands and requests, and RunMain's
// answers, statuses and failure lines.
#include "quorvane/platform/system/command_line.h"

#include <gmock/gmock.h>

#include <cctype>
#include <new>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "quorvane/platform/system/run_main.h"
#include "quorvane/platform/system/sysutils.h"
#include "quorvane/program_info.h"

namespace quorvane {
// Runs the command line parser and RunMain in memory, with no process started. Parse feeds an
// argument list to ParseCommandLine with two recording options and turns a thrown TCommandLineExit
// into a value, so a table can compare both endings alike. RunBody does the same for RunMain,
// catching its status and both output streams as text. The RunMain cases call the parser from
// inside a body, which shows how the exits thrown there become a status and printed lines.
inline namespace platform {
namespace {

using TWords = std::vector<std::string>;

// What one parse ended with: the operands and the options taken, or the exit it threw.
struct TParsed {
  // Empty when the parse returned normally. After an exit Operands stays empty, because the
  // assignment from ParseCommandLine never happened.
  std::optional<TCommandLineExit::TReason> Exit;
  TWords Operands;
  int Flags = 0;      // how often --flag was taken
  std::string Value;  // --value's last value
};

// Options --flag and --value N (N one digit), operands as the syntax says.
TParsed Parse(const TWords& args, TCommandLineSyntax syntax) {
  TParsed parsed;
  const TOption options[] = {
      {.Name = "--flag", .Take = [&](const std::string&) { return ++parsed.Flags > 0; }},
      {.Name = "--value",
       .Value = "N",
       .Take =
           [&](const std::string& value) {
             // Stored before it is judged, so a refused value is seen too: "--value -" ends as
             // Refused with Value "-". This also proves that the next word was handed over as the
             // value, even when it looks like an option.
             parsed.Value = value;
             // The cast matters because isdigit is undefined for negative char values.
             return value.size() == 1 && std::isdigit(static_cast<unsigned char>(value[0]));
           }},
  };
  // The syntax was passed by value, so the shared constants stay unchanged, and the local options
  // array lives until the parse is over.
  syntax.Options = options;
  try {
    parsed.Operands = ParseCommandLine(args, syntax);
  } catch (const TCommandLineExit& exit) {
    parsed.Exit = exit.Reason();
  }
  return parsed;
}

// No minimum is given, and the table's first case expects an empty command line to be accepted.
constexpr TCommandLineSyntax kOneOperand{.MaxOperands = 1};
constexpr TCommandLineSyntax kOperandsFirst{.MinOperands = 1, .MaxOperands = 4};
// Exactly two operands. Requests are off, so "--help" is refused like an unknown option.
constexpr TCommandLineSyntax kAmongOperands{
    .MinOperands = 2, .MaxOperands = 2, .AnswersRequests = false, .OptionsAmongOperands = true};

struct TParseCase {
  const char* Name;
  TWords Args;
  TCommandLineSyntax Syntax;
  // Empty when the parse is expected to finish; the fields after it are compared in either case.
  std::optional<TCommandLineExit::TReason> Exit;
  TWords Operands;
  int Flags;
  std::string Value;
};

// clang-format off
// The exits in the table, short.
constexpr auto kRefused = TCommandLineExit::Refused;
constexpr auto kHelp = TCommandLineExit::Help;
constexpr auto kVersion = TCommandLineExit::Version;

// Words are handled from left to right and the first one that ends the run wins: "--other --help"
// is refused, while "--flag --help --other" is help with the flag already counted.
const TParseCase kParseCases[] = {
    {"nothing", {}, kOneOperand, {}, {}, 0, ""},
    {"options and an operand", {"--flag", "--value", "7", "x"}, kOneOperand, {}, {"x"}, 1, "7"},
    {"an option given twice is taken twice", {"--flag", "--flag"}, kOneOperand, {}, {}, 2, ""},
    {"a value like an option", {"--value", "--flag"}, kOneOperand, kRefused, {}, 0, "--flag"},
    {"a value the option refuses", {"--value", "-"}, kOneOperand, kRefused, {}, 0, "-"},
    {"a missing value", {"--flag", "--value"}, kOneOperand, kRefused, {}, 1, ""},
    {"an unknown option", {"--other"}, kOneOperand, kRefused, {}, 0, ""},
    {"a single-dash unknown option", {"-x"}, kOneOperand, kRefused, {}, 0, ""},
    {"a dash alone is an operand", {"-"}, kOneOperand, {}, {"-"}, 0, ""},
    {"too many operands", {"x", "y"}, kOneOperand, kRefused, {}, 0, ""},
    {"too few operands", {"--flag"}, kOperandsFirst, kRefused, {}, 1, ""},
    {"--help", {"--flag", "--help", "--other"}, kOneOperand, kHelp, {}, 1, ""},
    {"-h", {"-h"}, kOneOperand, kHelp, {}, 0, ""},
    {"--version", {"--version", "x", "y"}, kOneOperand, kVersion, {}, 0, ""},
    {"a refusal before a request", {"--other", "--help"}, kOneOperand, kRefused, {}, 0, ""},
    {"a request as a value", {"--value", "--help"}, kOneOperand, kRefused, {}, 0, "--help"},
    {"the first operand ends the options",
     {"x", "--flag", "-y", "--help"}, kOperandsFirst, {}, {"x", "--flag", "-y", "--help"}, 0, ""},
    {"options among operands",
     {"x", "--flag", "y", "--value", "3"}, kAmongOperands, {}, {"x", "y"}, 1, "3"},
    {"an unknown option among operands", {"x", "-y", "z"}, kAmongOperands, kRefused, {}, 0, ""},
    {"a request not answered", {"--help", "x", "y"}, kAmongOperands, kRefused, {}, 0, ""},
};
// clang-format on

TEST(CommandLineTest, TakesOptionsAndOperandsOrEndsTheRun) {
  for (const TParseCase& c : kParseCases) {
    const TParsed parsed = Parse(c.Args, c.Syntax);
    EXPECT_EQ(parsed.Exit, c.Exit) << c.Name;
    EXPECT_EQ(parsed.Operands, c.Operands) << c.Name;
    EXPECT_EQ(parsed.Flags, c.Flags) << c.Name;
    EXPECT_EQ(parsed.Value, c.Value) << c.Name;
  }
}

TEST(CommandLineTest, ArgumentsLeaveOutTheProgramsName) {
  // Writable arrays, because argv holds pointers to non-const char and string literals would not
  // convert.
  char program[] = "program", first[] = "--flag", second[] = "";
  char* argv[] = {program, first, second, nullptr};
  // The empty argument must survive as an empty word, not be dropped.
  EXPECT_EQ(Arguments(3, argv), (TWords{"--flag", ""}));
  EXPECT_EQ(Arguments(1, argv), TWords{});
  // A count of zero comes with a null argv, so there is no program name to skip.
  EXPECT_EQ(Arguments(0, nullptr), TWords{});
}

TEST(CommandLineTest, TheOptionListShowsEachOptionWithItsValueAndPurpose) {
  const TOption options[] = {{.Name = "--out", .Value = "FILE", .Purpose = "writes FILE"},
                             {.Name = "--verbose", .Purpose = "says more"}};
  EXPECT_EQ(OptionList(options), "  --out FILE\n      writes FILE\n  --verbose\n      says more\n");
}

// What RunMain made of a body: its status and both streams.
struct TMainRun {
  // Starts at a value no case expects, so it cannot pass for a result.
  int Status = -1;
  std::string Out;
  std::string Err;
};

TMainRun RunBody(const std::function<int()>& body) {
  std::ostringstream out, err;
  TMainRun run;
  run.Status = RunMain("prog", "usage: prog [--flag]\n", body, out, err);
  run.Out = out.str();
  run.Err = err.str();
  return run;
}

// A body that parses args with the default syntax, and then has nothing to do.
std::function<int()> Parsing(TWords args) {
  // Captured by copy: the returned function outlives the parameter.
  return [args] {
    ParseCommandLine(args, {});
    return 0;
  };
}

struct TMainCase {
  const char* Name;
  std::function<int()> Body;
  int Status;
  std::string Out;
  std::string Err;
};

TEST(RunMainTest, AnswersRequestsRefusalsAndFailuresAlike) {
  // Built from the program's own version constant, so a new version needs no change here.
  const std::string version = std::string("prog ") + quorvane::kVersion + "\n";
  // Lambdas that only throw or refuse name their int result, since there is no return to deduce it
  // from. The newline in "bad\nnumber" is expected as the text \x0a, which keeps a failure on one
  // line.
  const TMainCase cases[] = {
      {"the body's status", [] { return 3; }, 3, "", ""},
      {"help", Parsing({"-h"}), 0, "usage: prog [--flag]\n", ""},
      {"version", Parsing({"--version"}), 0, version, ""},
      {"refused", []() -> int { RefuseCommandLine(); }, 2, "", "usage: prog [--flag]\n"},
      {"an exception", []() -> int { throw EConvertError("bad\nnumber"); }, 1, "",
       "prog: bad\\x0anumber\n"},
      {"out of memory", []() -> int { throw std::bad_alloc(); }, 1, "", "prog: Out of memory\n"},
      {"a standard exception", []() -> int { throw std::out_of_range("index 9"); }, 1, "",
       "prog: index 9\n"},
  };
  for (const TMainCase& c : cases) {
    const TMainRun run = RunBody(c.Body);
    EXPECT_EQ(run.Status, c.Status) << c.Name;
    EXPECT_EQ(run.Out, c.Out) << c.Name;
    EXPECT_EQ(run.Err, c.Err) << c.Name;
  }
}

// A run that would succeed fails when its output could not be written, with one line; a run
// that failed already keeps its status and its own line.
TEST(RunMainTest, OutputThatCannotBeWrittenFailsARunThatWouldSucceed) {
  const struct {
    const char* Name;
    std::function<int()> Body;
    int Status;
    std::string Err;
  } cases[] = {
      {"help", Parsing({"--help"}), 1, "prog: cannot write standard output\n"},
      {"a finished job", [] { return 0; }, 1, "prog: cannot write standard output\n"},
      {"refused", []() -> int { RefuseCommandLine(); }, 2, "usage\n"},
      {"a failed job", [] { return 3; }, 3, ""},
      {"an exception", []() -> int { throw EConvertError("bad"); }, 1, "prog: bad\n"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    // Set before the run, so every write to out fails. Help and a finished job turn from 0 to 1
    // with one line on err, while statuses 2 and 3 are kept.
    out.setstate(std::ios::badbit);
    EXPECT_EQ(RunMain("prog", "usage\n", c.Body, out, err), c.Status) << c.Name;
    EXPECT_EQ(err.str(), c.Err) << c.Name;
  }
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

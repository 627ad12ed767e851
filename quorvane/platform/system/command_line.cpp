/*
 * Splits a program's arguments into options, which a table's Take callbacks consume as they are
 * met, and operands, which are returned. Every refusal and answered request leaves by throwing
 * TCommandLineExit, so settings taken from earlier words may already be filled by then.
 */
#include "quorvane/platform/system/command_line.h"

namespace quorvane {
inline namespace platform {
namespace {

// The size test also keeps an empty word from being indexed.
bool LooksLikeOption(const std::string& word) { return word.size() > 1 && word[0] == '-'; }

void AnswerIfRequest(const std::string& word) {
  if (word == "--help" || word == "-h") throw TCommandLineExit(TCommandLineExit::Help);
  if (word == "--version") throw TCommandLineExit(TCommandLineExit::Version);
}

// The result refers into the caller's table, so it lives as long as that does.
const TOption& FindOption(std::span<const TOption> options, const std::string& name) {
  for (const TOption& option : options) {
    if (option.Name == name) return option;
  }
  RefuseCommandLine();
}

}  // namespace

void RefuseCommandLine() { throw TCommandLineExit(TCommandLineExit::Refused); }

std::vector<std::string> Arguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

std::vector<std::string> ParseCommandLine(std::span<const std::string> args,
                                          const TCommandLineSyntax& syntax) {
  std::vector<std::string> operands;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool optionMayStand = operands.empty() || syntax.OptionsAmongOperands;
    if (!optionMayStand || !LooksLikeOption(args[i])) {
      operands.push_back(args[i]);
      continue;
    }
    // Comes before the lookup, so a table entry named -h is not reached while requests are
    // answered.
    if (syntax.AnswersRequests) AnswerIfRequest(args[i]);
    const TOption& option = FindOption(syntax.Options, args[i]);
    const bool takesValue = !option.Value.empty();
    // Steps onto the value, which is taken even if it starts with a dash; the loop's own increment
    // then passes it.
    if (takesValue && ++i == args.size()) RefuseCommandLine();
    if (!option.Take(takesValue ? args[i] : std::string())) RefuseCommandLine();
  }
  if (operands.size() < syntax.MinOperands || operands.size() > syntax.MaxOperands)
    RefuseCommandLine();
  return operands;
}

std::string OptionList(std::span<const TOption> options) {
  std::string list;
  for (const TOption& option : options) {
    list += "  ";
    list += option.Name;
    if (!option.Value.empty()) (list += ' ') += option.Value;
    ((list += "\n      ") += option.Purpose) += '\n';
  }
  return list;
}

}  // namespace platform
}  // namespace quorvane

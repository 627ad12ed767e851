#include "tools/replay/replay_run.h"

#include <concepts>
#include <sstream>
#include <type_traits>
#include <utility>

#include "game/form1.h"
#include "game/run_game.h"

using namespace quorvane;

namespace replay {

namespace {

// A field's value in JSON: an action by its name, a flag as true or false, the key ring as an
// array, a count as its number.
void WriteJsonValue(std::ostream& out, std::integral auto value) {
  if constexpr (std::is_same_v<decltype(value), bool>)
    out << (value ? "true" : "false");
  else
    out << +value;
}

void WriteJsonValue(std::ostream& out, TCharAction action) {
  out << '"' << ActionName(action) << '"';
}

void WriteJsonValue(std::ostream& out, std::span<const uint16_t, 4> keys) {
  char separator = '[';
  for (const uint16_t key : keys) out << std::exchange(separator, ',') << key;
  out << ']';
}

}  // namespace

std::string StateLine(const TGameState& state) {
  std::ostringstream line;
  char separator = '{';
  VisitGameStateFields(state, [&](std::string_view name, auto value) {
    line << std::exchange(separator, ',') << '"' << name << "\":";
    WriteJsonValue(line, value);
  });
  line << "}\n";
  return line.str();
}

TProgramCommands GameCommands() {
  return {{"state", [](std::ostream& out) { out << StateLine(GameState); }}};
}

TScriptRunner::TScriptRunner(THeadlessBackend& backend, std::ostream& out,
                             const std::string& imageFile)
    : quorvane::TScriptRunner(backend, out, GameProgram(imageFile), GameCommands()) {}

// The form is gone with the application: the game's pointer to it goes too.
TScriptRunner::~TScriptRunner() {
  Finish();
  Form1 = nullptr;
}

}  // namespace replay

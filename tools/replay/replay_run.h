// The game's headless run: the game's program (its forms, on the built-in pictures or those of
// a library file) and its own script command, state, on the headless backend's script runner.
#pragma once

#include <ostream>
#include <string>

#include "game/game_state.h"
#include "quorvane/platform/backend/headless/script_runner.h"

namespace replay {

// The game's own script commands: state, which prints StateLine(GameState).
quorvane::TProgramCommands GameCommands();

// The script runner on the game (GameProgram), as quorvane-replay runs it.
class TScriptRunner : public quorvane::TScriptRunner {
 public:
  TScriptRunner(quorvane::THeadlessBackend& backend, std::ostream& out,
                const std::string& imageFile = "");
  ~TScriptRunner() override;
};

// The state command's JSON line: every field of state by its name, in the order declared.
std::string StateLine(const TGameState& state);

}  // namespace replay

/*
 * Holds the game's one state record and looks up action names.
 */
#include "game/game_state.h"

TGameState GameState{};

const char* ActionName(TCharAction action) {
  // Indexed by the action's value, so the order must match TCharAction: acDash is 4.
  static const char* const names[] = {"acStand",       "acWalk",   "acWalkUp",
                                      "acWalkDown",    "acDash",   "acJump",
                                      "acJumpForward", "acAttack", "acRisingAttack"};
  const auto index = static_cast<unsigned>(action);
  return index < sizeof names / sizeof names[0] ? names[index] : "?";
}

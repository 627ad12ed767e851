// The bounds the fighter's tables keep the game state in.
#pragma once

#include <cstdint>
#include <string>

#include "game/game_state.h"

namespace soak {

// Where the fighter can be after animationSteps steps from his starting place: each step moves
// him at most kMaxStride across and kWalkStride down, and never above the top of the walk.
// Counted from the last time he was seen there; not Anchored before that.
struct TReach {
  bool Anchored = false;
  int64_t AnimationSteps = 0;
};

// Empty when GameState lies within the fighter's tables and within reach; else what is wrong.
std::string StateViolation(const TReach& reach);

// The starting place every activation puts the fighter back to.
bool AtStartingPlace();

}  // namespace soak

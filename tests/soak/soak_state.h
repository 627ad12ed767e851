// The game state as the soak sees it: a copy that can be put back, and the bounds the fighter's
// tables keep it in.
#pragma once

#include <cstdint>
#include <string>

#include "game/game_state.h"

namespace soak {

// Every field of GameState, the two shared counters as plain values.
struct TStateCopy {
  int32_t X, Y;
  int16_t FrameStep, Sprite;
  TCharAction Action;
  int32_t JumpHeight;
  bool FacingRight;
  uint16_t KeyHistory[4];
  int16_t KeyHistoryIndex;
  bool LeftHeld, RightHeld, UpHeld, DownHeld, DeleteHeld, EndHeld;
  int32_t ScrollX, ScrollY;
  int32_t FrameCount, FramesPerSecond;
};

TStateCopy SaveState();
void ApplyState(const TStateCopy& copy);
// GameState as at program start: all zero.
void ZeroState();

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

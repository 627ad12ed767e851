// The game's one state record and the fighter's actions, shared by every game routine.
#pragma once

#include <atomic>
#include <cstdint>

enum class TCharAction : uint8_t {
  acStand,
  acWalk,
  acWalkUp,
  acWalkDown,
  acDash,
  acJump,
  acJumpForward,
  acAttack,
  acRisingAttack,
};
using enum TCharAction;

struct TGameState {
  int32_t X;
  int32_t Y;
  int16_t FrameStep;
  int16_t Sprite;
  TCharAction Action;
  int32_t JumpHeight;
  bool FacingRight;
  uint16_t KeyHistory[4];
  int16_t KeyHistoryIndex;
  bool LeftHeld, RightHeld, UpHeld, DownHeld, DeleteHeld, EndHeld;
  int32_t ScrollX, ScrollY;
  // Shared with the high-resolution timer's worker thread, which samples them once a second.
  std::atomic<int32_t> FrameCount;
  std::atomic<int32_t> FramesPerSecond;
};

// The one instance, all zero at program start.
extern TGameState GameState;

// The name of an action as the game's reports show it ("acStand").
const char* ActionName(TCharAction action);

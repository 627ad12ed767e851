// The game's one state record and the fighter's actions, shared by every game routine.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>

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

// A 32-bit count shared between threads: every access is atomic, as std::atomic's. Unlike
// std::atomic it copies (one load, then one store), so the record holding it stays a plain
// aggregate that copies with `=` and clears with `= {}`. A copy of the record is a consistent
// snapshot only while no other thread writes the count.
class TSharedCount : public std::atomic<int32_t> {
 public:
  using std::atomic<int32_t>::operator=;
  TSharedCount(int32_t value = 0) noexcept : std::atomic<int32_t>(value) {}
  TSharedCount(const TSharedCount& other) noexcept : std::atomic<int32_t>(other.load()) {}
  TSharedCount& operator=(const TSharedCount& other) noexcept {
    store(other.load());
    return *this;
  }
};

// Every field of the game, each declared here only: copies take it whole with `=`, a reset
// is `GameState = {}`.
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
  TSharedCount FrameCount;
  TSharedCount FramesPerSecond;
};

// The one instance, all zero at program start.
extern TGameState GameState;

// Every field of a record by its name, in the order declared, for whoever shows the record
// whole: visit(name, value) once a field. A value is one of the field's own integer types,
// bool, TCharAction, or for KeyHistory a span of its four codes; the shared counts are loaded.
// A new field of TGameState is added here too.
template <class TVisit>
void VisitGameStateFields(const TGameState& s, TVisit&& visit) {
  visit("X", s.X);
  visit("Y", s.Y);
  visit("FrameStep", s.FrameStep);
  visit("Sprite", s.Sprite);
  visit("Action", s.Action);
  visit("JumpHeight", s.JumpHeight);
  visit("FacingRight", s.FacingRight);
  visit("KeyHistory", std::span<const uint16_t, 4>(s.KeyHistory));
  visit("KeyHistoryIndex", s.KeyHistoryIndex);
  visit("LeftHeld", s.LeftHeld);
  visit("RightHeld", s.RightHeld);
  visit("UpHeld", s.UpHeld);
  visit("DownHeld", s.DownHeld);
  visit("DeleteHeld", s.DeleteHeld);
  visit("EndHeld", s.EndHeld);
  visit("ScrollX", s.ScrollX);
  visit("ScrollY", s.ScrollY);
  visit("FrameCount", s.FrameCount.load());
  visit("FramesPerSecond", s.FramesPerSecond.load());
}

// The name of an action as the game's reports show it ("acStand").
const char* ActionName(TCharAction action);

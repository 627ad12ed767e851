// A fixture that starts and leaves every test with GameState as it is at program start.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "game/game_state.h"

// FrameCount and FramesPerSecond are atomics, so the record is cleared field by field.
inline void ZeroGameState() {
  TGameState& s = GameState;
  s.X = s.Y = 0;
  s.FrameStep = s.Sprite = 0;
  s.Action = acStand;
  s.JumpHeight = 0;
  s.FacingRight = false;
  std::fill(std::begin(s.KeyHistory), std::end(s.KeyHistory), uint16_t{0});
  s.KeyHistoryIndex = 0;
  s.LeftHeld = s.RightHeld = s.UpHeld = s.DownHeld = s.DeleteHeld = s.EndHeld = false;
  s.ScrollX = s.ScrollY = 0;
  s.FrameCount = 0;
  s.FramesPerSecond = 0;
}

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ZeroGameState(); }
  void TearDown() override { ZeroGameState(); }
};

// What one animation step leaves behind, compared as a whole so a failure shows every field.
struct TFighter {
  int Sprite;
  int X;
  int Y;
  int JumpHeight;
  int FrameStep;
  TCharAction Action;
  bool operator==(const TFighter&) const = default;
};

inline TFighter Fighter() {
  const TGameState& s = GameState;
  return {s.Sprite, s.X, s.Y, s.JumpHeight, s.FrameStep, s.Action};
}

inline void PrintTo(const TFighter& f, std::ostream* os) {
  *os << "{Sprite " << f.Sprite << ", X " << f.X << ", Y " << f.Y << ", JumpHeight " << f.JumpHeight
      << ", FrameStep " << f.FrameStep << ", " << ActionName(f.Action) << "}";
}

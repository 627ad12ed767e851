// A fixture that starts and leaves every test with GameState as it is at program start.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "game/game_state.h"

class GameStateTest : public ::testing::Test {
 protected:
  void SetUp() override { GameState = {}; }
  void TearDown() override { GameState = {}; }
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

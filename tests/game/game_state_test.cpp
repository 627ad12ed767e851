// The game state record as a value: copied whole and cleared whole, the shared counts with it.
#include <gtest/gtest.h>

#include "tests/game/game_state_fixture.h"

namespace {

// The soak puts back a state it saved earlier, the shared counts with the rest.
TEST_F(GameStateTest, ACopyPutBackRestoresEveryFieldTheSharedCountsToo) {
  GameState.X = 7;
  GameState.KeyHistory[3] = 39;
  GameState.EndHeld = true;
  GameState.FrameCount = 12;
  GameState.FramesPerSecond = 60;
  const TGameState saved = GameState;
  GameState = {};
  EXPECT_EQ(GameState.X, 0);
  EXPECT_EQ(GameState.KeyHistory[3], 0);
  EXPECT_FALSE(GameState.EndHeld);
  EXPECT_EQ(GameState.FrameCount.load(), 0);
  EXPECT_EQ(GameState.FramesPerSecond.load(), 0);
  GameState = saved;
  EXPECT_EQ(GameState.X, 7);
  EXPECT_EQ(GameState.KeyHistory[3], 39);
  EXPECT_TRUE(GameState.EndHeld);
  EXPECT_EQ(GameState.FrameCount.load(), 12);
  EXPECT_EQ(GameState.FramesPerSecond.load(), 60);
}

}  // namespace

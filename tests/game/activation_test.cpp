// The reset on activation, and the worked example of a jump from the starting place.
#include "game/activation.h"

#include "game/animation.h"
#include "game/keys.h"
#include "tests/game/game_state_fixture.h"

namespace {

using TActivationTest = GameStateTest;

// Fills the fields the reset must not touch with distinct values, so that a stray write to one of
// them shows.
TEST_F(TActivationTest, ResetsThePlaceAndLeavesKeysPictureAndCountersAlone) {
  GameState.Sprite = 13;
  GameState.KeyHistory[2] = VK_DOWN;
  GameState.KeyHistoryIndex = 2;
  GameState.LeftHeld = true;
  GameState.ScrollX = 5;
  GameState.ScrollY = 6;
  GameState.FrameCount = 7;
  GameState.FramesPerSecond = 8;

  ResetForActivation();

  // Picture 13 remains because the reset does not draw; the next AnimateStep chooses the new
  // picture.
  EXPECT_EQ(Fighter(), (TFighter{13, 40, 300, 0, 1, acStand}));
  EXPECT_TRUE(GameState.FacingRight);
  EXPECT_EQ(GameState.KeyHistory[2], VK_DOWN);
  EXPECT_EQ(GameState.KeyHistoryIndex, 2);
  EXPECT_TRUE(GameState.LeftHeld);
  EXPECT_EQ(GameState.ScrollX, 5);
  EXPECT_EQ(GameState.ScrollY, 6);
  EXPECT_EQ(GameState.FrameCount, 7);
  EXPECT_EQ(GameState.FramesPerSecond, 8);
}

TEST_F(TActivationTest, SecondActivationCutsABusyActionShort) {
  ResetForActivation();
  // Turns the fighter left, so that the reset's return to facing right can be seen.
  PressKey(VK_LEFT);  // walk left, facing left
  ReleaseKey(VK_LEFT);
  PressKey(VK_DOWN);
  PressKey(VK_UP);
  PressKey(VK_DELETE);  // rising attack, facing left
  AnimateStep();
  AnimateStep();
  ASSERT_EQ(GameState.Action, acRisingAttack);
  // Delete played the first step; the two AnimateStep calls raise the height to 30 and then 81.
  ASSERT_EQ(GameState.JumpHeight, 81);

  ResetForActivation();

  // Place, height, step and action start over, but picture 12 of the cut attack stays until the
  // AnimateStep below replaces it with 0.
  EXPECT_EQ(Fighter(), (TFighter{12, 40, 300, 0, 1, acStand}));
  EXPECT_TRUE(GameState.FacingRight);
  EXPECT_TRUE(GameState.DownHeld && GameState.UpHeld && GameState.DeleteHeld);  // still held
  AnimateStep();
  EXPECT_EQ(Fighter(), (TFighter{0, 40, 300, 0, 1, acStand}));
}

TEST_F(TActivationTest, JumpFromTheStartingPlace) {
  ResetForActivation();
  PressKey(VK_END);
  EXPECT_EQ(Fighter(), (TFighter{4, 40, 300, -20, 2, acJump}));
  // The press played the first of the jump's eleven steps, so ten more land it. Landing still
  // shows picture 4; picture 0 comes one step later.
  for (int i = 0; i < 10; ++i) AnimateStep();
  EXPECT_EQ(Fighter(), (TFighter{4, 40, 300, 0, 1, acStand}));
  AnimateStep();
  EXPECT_EQ(Fighter(), (TFighter{0, 40, 300, 0, 1, acStand}));
}

}  // namespace

// Walks every action through its frame steps from representative starts, with the edge clamps.
#include "game/animation.h"

#include <string>
#include <vector>

#include "tests/game/game_state_fixture.h"

namespace {

// Puts the fighter into a chosen state, calls AnimateStep repeatedly and compares the whole
// fighter after each call. A table of cases covers single actions with exact numbers; two further
// tests compare the facings and check that a damaged FrameStep ends the program. Place writes the
// start into the global GameState without any key press, so these tests depend on neither action
// selection nor held keys. FrameStep is the step to be played next, and a finished busy action
// returns to standing at step 1.
struct TStart {
  TCharAction Action;
  int X, Y, JumpHeight, FrameStep;
  bool FacingRight;
};

// One start and the run that follows from it; each row of steps continues from the state the row
// before it left.
struct TAnimationCase {
  std::string name;
  TStart start;
  std::vector<TFighter> steps;  // the fighter after each AnimateStep, in order
};

// Keeps failure messages to the case's name rather than a dump of its whole table.
void PrintTo(const TAnimationCase& c, std::ostream* os) { *os << c.name; }

// Sets the start directly, even to states no key press would give, such as an X below zero or a
// FrameStep outside the action. Held keys and the key history are left alone.
void Place(const TStart& start) {
  GameState.Action = start.Action;
  GameState.X = start.X;
  GameState.Y = start.Y;
  GameState.JumpHeight = start.JumpHeight;
  GameState.FrameStep = static_cast<int16_t>(start.FrameStep);
  GameState.FacingRight = start.FacingRight;
  GameState.Sprite = 99;  // a picture no action shows, so every step must set its own
}

// Starts list Action, X, Y, JumpHeight, FrameStep, FacingRight; rows list Sprite, X, Y,
// JumpHeight, FrameStep, Action. Sideways walking advances first and then shows picture 14 +
// FrameStep, so step 1 gives 16; vertical walking shows the picture first, so step 1 gives 15.
// Clamps apply after the move: X -15 + 9 = -6 becomes 0. Dashes and forward jumps move 15 on each
// of ten steps, 40 to 190. A rising attack moves 10 once, on its second step, without a clamp: 5
// becomes -5. A busy action's last step already reads acStand but keeps its own picture; the next
// shows 0.
const std::vector<TAnimationCase> kCases = {
    {"StandShowsPictureZeroAndTouchesNothingElse",
     {acStand, -5, 300, -10, 3, false},
     {{0, -5, 300, -10, 3, acStand}, {0, -5, 300, -10, 3, acStand}}},
    {"WalkRightCyclesPicturesFromTheAdvancedStep",
     {acWalk, 40, 300, -10, 1, true},
     {{16, 49, 300, -10, 2, acWalk},
      {17, 58, 300, -10, 3, acWalk},
      {18, 67, 300, -10, 4, acWalk},
      {19, 76, 300, -10, 5, acWalk},
      {15, 85, 300, -10, 1, acWalk},
      {16, 94, 300, -10, 2, acWalk}}},
    {"WalkRightHasNoRightEdge",
     {acWalk, 630, 300, -10, 1, true},
     {{16, 639, 300, -10, 2, acWalk}, {17, 648, 300, -10, 3, acWalk}}},
    {"WalkLeftStopsAtXZero",
     {acWalk, 4, 300, -10, 3, false},
     {{18, 0, 300, -10, 4, acWalk}, {19, 0, 300, -10, 5, acWalk}, {15, 0, 300, -10, 1, acWalk}}},
    {"WalkRightFromBelowZeroClampsAfterMoving",
     {acWalk, -15, 300, -10, 1, true},
     {{16, 0, 300, -10, 2, acWalk}, {17, 9, 300, -10, 3, acWalk}}},
    {"WalkUpShowsThePictureBeforeAdvancing",
     {acWalkUp, 40, 300, -10, 1, false},
     {{15, 40, 291, -10, 2, acWalkUp},
      {16, 40, 282, -10, 3, acWalkUp},
      {17, 40, 273, -10, 4, acWalkUp},
      {18, 40, 264, -10, 5, acWalkUp},
      {19, 40, 255, -10, 1, acWalkUp},
      {15, 40, 246, -10, 2, acWalkUp}}},
    {"WalkUpStopsAtY220",
     {acWalkUp, 40, 229, 0, 4, true},
     {{18, 40, 220, 0, 5, acWalkUp}, {19, 40, 220, 0, 1, acWalkUp}, {15, 40, 220, 0, 2, acWalkUp}}},
    {"WalkDownHasNoLowerLimit",
     {acWalkDown, 40, 470, -10, 1, true},
     {{15, 40, 479, -10, 2, acWalkDown},
      {16, 40, 488, -10, 3, acWalkDown},
      {17, 40, 497, -10, 4, acWalkDown},
      {18, 40, 506, -10, 5, acWalkDown},
      {19, 40, 515, -10, 1, acWalkDown},
      {15, 40, 524, -10, 2, acWalkDown}}},
    {"DashRightMoves150AndKeepsJumpHeight",
     {acDash, 40, 300, -10, 1, true},
     {{9, 55, 300, -10, 2, acDash},
      {7, 70, 300, -10, 3, acDash},
      {8, 85, 300, -10, 4, acDash},
      {10, 100, 300, -10, 5, acDash},
      {8, 115, 300, -10, 6, acDash},
      {10, 130, 300, -10, 7, acDash},
      {8, 145, 300, -10, 8, acDash},
      {10, 160, 300, -10, 9, acDash},
      {8, 175, 300, -10, 10, acDash},
      {9, 190, 300, -10, 1, acStand},
      {0, 190, 300, -10, 1, acStand}}},
    {"DashLeftFrom40EndsAtZero",
     {acDash, 40, 300, 0, 1, false},
     {{9, 25, 300, 0, 2, acDash},
      {7, 10, 300, 0, 3, acDash},
      {8, 0, 300, 0, 4, acDash},
      {10, 0, 300, 0, 5, acDash},
      {8, 0, 300, 0, 6, acDash},
      {10, 0, 300, 0, 7, acDash},
      {8, 0, 300, 0, 8, acDash},
      {10, 0, 300, 0, 9, acDash},
      {8, 0, 300, 0, 10, acDash},
      {9, 0, 300, 0, 1, acStand},
      {0, 0, 300, 0, 1, acStand}}},
    {"JumpFromBelowZeroClampsXOnItsFirstStep",
     {acJump, -20, 300, -10, 1, false},
     {{4, 0, 300, -20, 2, acJump},
      {6, 0, 300, 20, 3, acJump},
      {5, 0, 300, 71, 4, acJump},
      {5, 0, 300, 119, 5, acJump},
      {5, 0, 300, 164, 6, acJump},
      {5, 0, 300, 206, 7, acJump},
      {5, 0, 300, 171, 8, acJump},
      {5, 0, 300, 131, 9, acJump},
      {5, 0, 300, 86, 10, acJump},
      {6, 0, 300, 56, 11, acJump},
      {4, 0, 300, 0, 1, acStand},
      {0, 0, 300, 0, 1, acStand}}},
    {"JumpForwardRightMovesOnTenStepsNotTheLast",
     {acJumpForward, 40, 300, -10, 1, true},
     {{4, 55, 300, -20, 2, acJumpForward},
      {6, 70, 300, 20, 3, acJumpForward},
      {5, 85, 300, 71, 4, acJumpForward},
      {5, 100, 300, 119, 5, acJumpForward},
      {5, 115, 300, 164, 6, acJumpForward},
      {5, 130, 300, 206, 7, acJumpForward},
      {5, 145, 300, 171, 8, acJumpForward},
      {5, 160, 300, 131, 9, acJumpForward},
      {5, 175, 300, 86, 10, acJumpForward},
      {6, 190, 300, 56, 11, acJumpForward},
      {4, 190, 300, 0, 1, acStand},
      {0, 190, 300, 0, 1, acStand}}},
    {"JumpForwardLeftStopsAtXZero",
     {acJumpForward, 40, 300, 0, 1, false},
     {{4, 25, 300, -20, 2, acJumpForward},
      {6, 10, 300, 20, 3, acJumpForward},
      {5, 0, 300, 71, 4, acJumpForward},
      {5, 0, 300, 119, 5, acJumpForward},
      {5, 0, 300, 164, 6, acJumpForward},
      {5, 0, 300, 206, 7, acJumpForward},
      {5, 0, 300, 171, 8, acJumpForward},
      {5, 0, 300, 131, 9, acJumpForward},
      {5, 0, 300, 86, 10, acJumpForward},
      {6, 0, 300, 56, 11, acJumpForward},
      {4, 0, 300, 0, 1, acStand},
      {0, 0, 300, 0, 1, acStand}}},
    {"AttackNeitherMovesNorClamps",
     {acAttack, -15, 300, -10, 1, false},
     {{1, -15, 300, -10, 2, acAttack},
      {2, -15, 300, -10, 3, acAttack},
      {3, -15, 300, -10, 1, acStand},
      {0, -15, 300, -10, 1, acStand}}},
    {"RisingAttackRightKeepsJumpHeightOnItsFirstStep",
     {acRisingAttack, 40, 300, -10, 1, true},
     {{11, 40, 300, -10, 2, acRisingAttack},
      {14, 50, 300, 30, 3, acRisingAttack},
      {12, 50, 300, 81, 4, acRisingAttack},
      {12, 50, 300, 129, 5, acRisingAttack},
      {12, 50, 300, 174, 6, acRisingAttack},
      {12, 50, 300, 216, 7, acRisingAttack},
      {12, 50, 300, 255, 8, acRisingAttack},
      {13, 50, 300, 223, 9, acRisingAttack},
      {13, 50, 300, 187, 10, acRisingAttack},
      {13, 50, 300, 147, 11, acRisingAttack},
      {13, 50, 300, 0, 1, acStand},
      {0, 50, 300, 0, 1, acStand}}},
    {"RisingAttackLeftTakesXBelowZero",
     {acRisingAttack, 5, 300, 0, 1, false},
     {{11, 5, 300, 0, 2, acRisingAttack},
      {14, -5, 300, 30, 3, acRisingAttack},
      {12, -5, 300, 81, 4, acRisingAttack},
      {12, -5, 300, 129, 5, acRisingAttack},
      {12, -5, 300, 174, 6, acRisingAttack},
      {12, -5, 300, 216, 7, acRisingAttack},
      {12, -5, 300, 255, 8, acRisingAttack},
      {13, -5, 300, 223, 9, acRisingAttack},
      {13, -5, 300, 187, 10, acRisingAttack},
      {13, -5, 300, 147, 11, acRisingAttack},
      {13, -5, 300, 0, 1, acStand},
      {0, -5, 300, 0, 1, acStand}}},
    {"RisingAttackAgainBelowZeroGoesTenFurther",
     {acRisingAttack, -5, 300, 0, 1, false},
     {{11, -5, 300, 0, 2, acRisingAttack}, {14, -15, 300, 30, 3, acRisingAttack}}},
};

// Needs no activation reset, since Place sets the place, height, step, facing, action and picture
// for each case.
class AnimationStepTest : public GameStateTest,
                          public ::testing::WithParamInterface<TAnimationCase> {};

TEST_P(AnimationStepTest, EachStepLeavesTheExpectedFighter) {
  const TAnimationCase& c = GetParam();
  // Called once only: the steps must build on each other, as they do in play.
  Place(c.start);
  for (size_t i = 0; i < c.steps.size(); ++i) {
    AnimateStep();
    // Stops at the first mismatch, because the later steps start from the wrong state and would
    // fail as well. The step is counted from 1, like the rows of the table.
    ASSERT_EQ(Fighter(), c.steps[i]) << "after step " << i + 1;
  }
}

// Makes one test of each table entry, named after it, so entry names must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Actions, AnimationStepTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The pictures never depend on the facing; the horizontal moves mirror each other.
TEST_F(GameStateTest, BothFacingsShowTheSamePicturesAndMirrorTheMoves) {
  // Standing is left out: it has no moves to mirror.
  for (TCharAction action :
       {acWalk, acWalkUp, acWalkDown, acDash, acJump, acJumpForward, acAttack, acRisingAttack}) {
    std::vector<TFighter> right, left;
    for (bool facingRight : {true, false}) {
      // The middle start keeps the clamp at X 0 out of play. The longest way left is 150, by a
      // dash or a forward jump, which ends at 170; a clamp would shorten only the left run and
      // break the mirror.
      Place({action, 320, 300, 0, 1, facingRight});
      // Twelve steps cover the longest actions, eleven steps, and the standing step after them.
      for (int i = 0; i < 12; ++i) {
        AnimateStep();
        (facingRight ? right : left).push_back(Fighter());
      }
    }
    for (size_t i = 0; i < right.size(); ++i) {
      SCOPED_TRACE(std::string(ActionName(action)) + " step " + std::to_string(i + 1));
      EXPECT_EQ(right[i].Sprite, left[i].Sprite);
      // Compares distances from the start: a first walking step gives 329 - 320 = 9 on one side
      // and 320 - 311 = 9 on the other.
      EXPECT_EQ(right[i].X - 320, 320 - left[i].X);
      EXPECT_EQ(right[i].Action, left[i].Action);
    }
  }
}

// A busy action's FrameStep outside its table means the state was damaged: the program stops
// before anything is read past the table.
TEST_F(GameStateTest, BusyActionWithFrameStepOutsideItsStepsStops) {
  // lastStep is the action's number of steps and must follow any change to its length. The walks
  // are absent because they cycle through their five steps and never finish.
  const struct {
    TCharAction action;
    int lastStep;
  } busy[] = {{acDash, 10}, {acJump, 11}, {acJumpForward, 11}, {acAttack, 3}, {acRisingAttack, 11}};
  for (const auto& b : busy) {
    // Tries both sides of the valid range 1 to lastStep; for the dash these are 0, -1 and 11.
    for (int frameStep : {0, -1, b.lastStep + 1}) {
      SCOPED_TRACE(std::string(ActionName(b.action)) + " FrameStep " + std::to_string(frameStep));
      Place({b.action, 40, 300, 7, frameStep, false});
      // The step runs in a child process, so the stop does not end this test and the loop goes on
      // to the next value. The text is matched against the child's error output and must agree
      // with the message the program prints.
      EXPECT_DEATH(AnimateStep(), "FrameStep is outside the current action's steps");
    }
  }
}

}  // namespace

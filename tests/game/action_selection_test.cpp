// Action selection after each key press: the transitions from a free action, the Down, Up,
// Delete combination, and busy actions that keys cannot change.
#include "game/action_selection.h"

#include <string>
#include <vector>

#include "game/activation.h"
#include "game/animation.h"
#include "game/keys.h"
#include "tests/game/game_state_fixture.h"

namespace {

// Drives the global GameState with key presses and releases and checks which action comes out.
// PressKey first lets the key choose an action and then plays one step of whatever action is
// current, so a newly started action already stands at FrameStep 2 with its first picture showing.
// AnimateStep plays further steps without a key where a test needs an action to run out. Expected
// fighters list Sprite, X, Y, JumpHeight, FrameStep and Action, in that order. Steps within a test
// build on each other, so the order of presses matters.
constexpr uint16_t kLetterA = 65;

class ActionSelectionTest : public GameStateTest {
 protected:
  // X is set last because the reset puts it at 40. From 200 the tests' leftward moves of 9 or 15
  // stay clear of the clamp at X 0, which would hide their true length.
  void SetUp() override {
    GameStateTest::SetUp();
    ResetForActivation();
    GameState.X = 200;
  }
};

struct TEndCase {
  // Becomes part of the test's name, so it must be unique within the suite and hold only letters,
  // digits and underscores.
  std::string name;
  // Written straight into GameState rather than pressed, since pressing an arrow would also walk
  // the fighter.
  bool downHeld, leftHeld, rightHeld;
  TCharAction expected;
  // The picture after the action's first step, which PressKey(VK_END) has already played.
  int firstSprite;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TEndCase; without it a failure would print the raw bytes.
void PrintTo(const TEndCase& c, std::ostream* os) { *os << c.name; }

class EndKeyTest : public ActionSelectionTest, public ::testing::WithParamInterface<TEndCase> {};

// Whatever step a walk had reached, the new action shows its own first step.
TEST_P(EndKeyTest, StartsTheActionTheHeldArrowsChooseAtItsFirstStep) {
  const TEndCase& c = GetParam();
  GameState.Action = acWalk;
  // A step in mid-cycle: if End failed to restart the count, the result would be 5 instead of 2.
  GameState.FrameStep = 4;
  GameState.FacingRight = false;
  GameState.DownHeld = c.downHeld;
  GameState.LeftHeld = c.leftHeld;
  GameState.RightHeld = c.rightHeld;
  PressKey(VK_END);
  EXPECT_EQ(GameState.Action, c.expected);
  EXPECT_EQ(GameState.FrameStep, 2);
  EXPECT_EQ(GameState.Sprite, c.firstSprite);
  EXPECT_FALSE(GameState.FacingRight);  // End keeps the facing
}

// The last case holds two arrows to show that Down wins over a side arrow: a dash, not a forward
// jump.
INSTANTIATE_TEST_SUITE_P(
    Keys, EndKeyTest,
    ::testing::Values(TEndCase{"NoArrowJumps", false, false, false, acJump, 4},
                      TEndCase{"DownDashes", true, false, false, acDash, 9},
                      TEndCase{"LeftJumpsForward", false, true, false, acJumpForward, 4},
                      TEndCase{"RightJumpsForward", false, false, true, acJumpForward, 4},
                      TEndCase{"DownAndLeftDashes", true, true, false, acDash, 9}),
    [](const auto& info) { return info.param.name; });

// Right while walking down and facing left: turns, walks, and drops the picture by 10 only if
// it was level; the walking cycle goes on from its step.
TEST_F(ActionSelectionTest, SideKeysTurnAndWalkKeepingAnyOtherJumpHeight) {
  const struct {
    uint16_t key;
    bool facingRight;
    int jumpHeight, expectedJumpHeight;
  } cases[] = {{VK_RIGHT, true, 0, -10},
               {VK_RIGHT, true, 25, 25},
               {VK_LEFT, false, 0, -10},
               {VK_LEFT, false, -10, -10}};
  // Each case rewrites all the fields it depends on, because the press before it moved the fighter
  // and changed the action.
  for (const auto& c : cases) {
    SCOPED_TRACE("key " + std::to_string(c.key) + " JumpHeight " + std::to_string(c.jumpHeight));
    GameState.Action = acWalkDown;
    // Starts facing away from the key's side, so the turn itself is tested.
    GameState.FacingRight = !c.facingRight;
    GameState.JumpHeight = c.jumpHeight;
    GameState.FrameStep = 3;
    GameState.X = 200;
    PressKey(c.key);
    EXPECT_EQ(GameState.Action, acWalk);
    EXPECT_EQ(GameState.FacingRight, c.facingRight);
    EXPECT_EQ(GameState.JumpHeight, c.expectedJumpHeight);
    EXPECT_EQ(GameState.FrameStep, 4);
    // One walking step is 9 pixels: 200 + 9 = 209 to the right, 200 - 9 = 191 to the left.
    EXPECT_EQ(GameState.X, c.facingRight ? 209 : 191);
  }
}

TEST_F(ActionSelectionTest, UpAndDownWalkWithoutTurningOrResettingTheCycle) {
  GameState.FacingRight = false;
  GameState.FrameStep = 3;
  PressKey(VK_DOWN);
  // Down moves Y from 300 to 309 and shows picture 17 for step 3 before advancing to 4. JumpHeight
  // stays 0: only the side keys drop the picture.
  EXPECT_EQ(Fighter(), (TFighter{17, 200, 309, 0, 4, acWalkDown}));
  PressKey(VK_UP);
  EXPECT_EQ(Fighter(), (TFighter{18, 200, 300, 0, 5, acWalkUp}));
  EXPECT_FALSE(GameState.FacingRight);
}

TEST_F(ActionSelectionTest, EndWhileWalkingLeftJumpsForwardToTheLeft) {
  PressKey(VK_LEFT);
  EXPECT_EQ(GameState.X, 191);
  PressKey(VK_END);
  EXPECT_EQ(GameState.Action, acJumpForward);
  // The walk took X from 200 to 191, and the jump's first step takes another 15: 191 - 15 = 176.
  EXPECT_EQ(GameState.X, 176);
}

TEST_F(ActionSelectionTest, KeyTheGameIgnoresOnlyAdvancesTheAction) {
  PressKey(VK_RIGHT);
  PressKey(kLetterA);
  // Two walking steps, one for each press: X goes 200, 209, 218 and FrameStep 1, 2, 3. The letter
  // neither stops the walk nor restarts it.
  EXPECT_EQ(Fighter(), (TFighter{17, 218, 300, -10, 3, acWalk}));
  EXPECT_TRUE(GameState.FacingRight);
}

struct TComboCase {
  std::string name;
  std::vector<uint16_t> presses;  // from program start; the last is Delete
  TCharAction expected;
};

// Prints the case's name on failure instead of its key codes.
void PrintTo(const TComboCase& c, std::ostream* os) { *os << c.name; }

class DeleteKeyTest : public ActionSelectionTest,
                      public ::testing::WithParamInterface<TComboCase> {};

TEST_P(DeleteKeyTest, RisingAttackNeedsExactlyDownUpDelete) {
  const TComboCase& c = GetParam();
  // Nothing is released here, so earlier keys still count as held when Delete arrives.
  for (uint16_t key : c.presses) PressKey(key);
  EXPECT_EQ(GameState.Action, c.expected);
  EXPECT_EQ(GameState.FrameStep, 2);
  // Picture 11 opens the rising attack and picture 1 the plain one.
  EXPECT_EQ(GameState.Sprite, c.expected == acRisingAttack ? 11 : 1);
}

// Only the last three presses decide. Five Downs, Up, Delete still end in Down, Up, Delete, while
// Down, Up, Up, Delete ends in Up, Up, Delete and gives the plain attack. The two leading letters
// in the wrap case shift where the combination lands in the key history.
INSTANTIATE_TEST_SUITE_P(
    Keys, DeleteKeyTest,
    ::testing::Values(
        TComboCase{"DownUpDelete", {VK_DOWN, VK_UP, VK_DELETE}, acRisingAttack},
        TComboCase{"HeldDownRepeatingThenUpDelete",
                   {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_UP, VK_DELETE},
                   acRisingAttack},
        TComboCase{"CombinationAcrossTheRingsWrap",
                   {kLetterA, kLetterA, VK_DOWN, VK_UP, VK_DELETE},
                   acRisingAttack},
        TComboCase{"DeleteAsFirstPress", {VK_DELETE}, acAttack},
        TComboCase{"UpDelete", {VK_UP, VK_DELETE}, acAttack},
        TComboCase{"DownDelete", {VK_DOWN, VK_DELETE}, acAttack},
        TComboCase{"RepeatedUpBreaksIt", {VK_DOWN, VK_UP, VK_UP, VK_DELETE}, acAttack},
        TComboCase{"LetterBetweenBreaksIt", {VK_DOWN, VK_UP, kLetterA, VK_DELETE}, acAttack},
        TComboCase{"EscapeBetweenBreaksIt", {VK_DOWN, VK_UP, VK_ESCAPE, VK_DELETE}, acAttack},
        TComboCase{"UpDownDelete", {VK_UP, VK_DOWN, VK_DELETE}, acAttack}),
    [](const auto& info) { return info.param.name; });

// Complements the cases above, where keys stay held: a release must not enter the history as if it
// were a press.
TEST_F(ActionSelectionTest, ReleasesBetweenTheCombinationsPressesDoNotBreakIt) {
  PressKey(VK_DOWN);
  ReleaseKey(VK_DOWN);
  PressKey(VK_UP);
  ReleaseKey(VK_UP);
  PressKey(VK_DELETE);
  EXPECT_EQ(GameState.Action, acRisingAttack);
}

// Every key, Left and Right included, leaves a busy action and the facing alone but advances
// it one step: automatic repeat makes it run faster.
TEST_F(ActionSelectionTest, BusyActionIgnoresKeysButAdvancesOnEachPress) {
  PressKey(VK_END);
  ASSERT_EQ(Fighter(), (TFighter{4, 200, 300, -20, 2, acJump}));
  const TFighter afterEachPress[] = {
      {6, 200, 300, 20, 3, acJump},  {5, 200, 300, 71, 4, acJump},  {5, 200, 300, 119, 5, acJump},
      {5, 200, 300, 164, 6, acJump}, {5, 200, 300, 206, 7, acJump}, {5, 200, 300, 171, 8, acJump},
  };
  // One key for each row of afterEachPress. Left and Right would turn or walk a free fighter,
  // Delete would attack and End would restart the jump.
  const uint16_t keys[] = {VK_LEFT, VK_RIGHT, VK_DOWN, VK_DELETE, kLetterA, VK_END};
  for (size_t i = 0; i < std::size(keys); ++i) {
    PressKey(keys[i]);
    EXPECT_EQ(Fighter(), afterEachPress[i]) << "after key " << keys[i];
    EXPECT_TRUE(GameState.FacingRight);
  }
}

TEST_F(ActionSelectionTest, RepeatingEndFinishesAJumpInElevenPressesThenStartsAnother) {
  // A jump has eleven steps; the first press starts it and plays step one, the other ten play the
  // rest.
  for (int i = 0; i < 11; ++i) PressKey(VK_END);
  EXPECT_EQ(Fighter(), (TFighter{4, 200, 300, 0, 1, acStand}));
  PressKey(VK_END);
  EXPECT_EQ(Fighter(), (TFighter{4, 200, 300, -20, 2, acJump}));
}

TEST_F(ActionSelectionTest, ArrowStillHeldAfterABusyActionWaitsForItsNextPress) {
  PressKey(VK_LEFT);
  PressKey(VK_END);
  // Ten steps finish the forward jump, whose first step End already played; the other two stand,
  // which brings up picture 0.
  for (int i = 0; i < 12; ++i) AnimateStep();
  EXPECT_EQ(GameState.Action, acStand);
  EXPECT_EQ(GameState.Sprite, 0);
  EXPECT_TRUE(GameState.LeftHeld);
  PressKey(VK_LEFT);  // the automatic repeat
  EXPECT_EQ(GameState.Action, acWalk);
}

TEST_F(ActionSelectionTest, DashAndAttackKeepTheWalkingDropUntilTheLastRelease) {
  PressKey(VK_RIGHT);
  PressKey(VK_DELETE);
  // Two steps end the attack begun by Delete and the third shows the standing picture. The -10
  // comes from the walk to the right and outlives both.
  for (int i = 0; i < 3; ++i) AnimateStep();
  EXPECT_EQ(Fighter(), (TFighter{0, 209, 300, -10, 1, acStand}));
  ReleaseKey(VK_DELETE);
  EXPECT_EQ(GameState.JumpHeight, -10);  // Right is still held
  ReleaseKey(VK_RIGHT);
  EXPECT_EQ(GameState.JumpHeight, 0);
}

}  // namespace

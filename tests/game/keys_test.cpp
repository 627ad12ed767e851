// The held-key flags, the ring of the last four presses and the return to standing on release.
#include "game/keys.h"

#include <string>

#include "game/key_history.h"
#include "tests/game/game_state_fixture.h"

namespace {

// Drives the game's key handling through PressKey and ReleaseKey and reads the outcome from the
// shared GameState. A press is recorded in the four-slot ring and may set a held flag or move an
// action on; a release clears its flag and may return the fighter to standing. The tests count on
// the fixture to begin with no flag held and the ring and its index at 0. The parameterized
// release cases write the state directly, so no press has touched the ring or the action before
// the release.
constexpr uint16_t kLetterA = 65;

using TKeysTest = GameStateTest;

struct TFlagCase {
  uint16_t key;
  bool TGameState::*flag;
};

// HeldCount and the one-flag test both walk this table, so a game key without a row here would go
// unnoticed by either.
constexpr TFlagCase kFlags[] = {
    {VK_END, &TGameState::EndHeld},   {VK_LEFT, &TGameState::LeftHeld},
    {VK_UP, &TGameState::UpHeld},     {VK_RIGHT, &TGameState::RightHeld},
    {VK_DOWN, &TGameState::DownHeld}, {VK_DELETE, &TGameState::DeleteHeld},
};

int HeldCount() {
  int count = 0;
  for (const TFlagCase& c : kFlags) count += GameState.*c.flag ? 1 : 0;
  return count;
}

TEST_F(TKeysTest, EachGameKeySetsAndClearsOnlyItsOwnFlag) {
  for (const TFlagCase& c : kFlags) {
    SCOPED_TRACE("key " + std::to_string(c.key));
    PressKey(c.key);
    EXPECT_TRUE(GameState.*c.flag);
    EXPECT_EQ(HeldCount(), 1);
    ReleaseKey(c.key);
    EXPECT_EQ(HeldCount(), 0);
  }
}

TEST_F(TKeysTest, OtherKeysSetNoFlagButAreRecorded) {
  for (uint16_t key : {VK_ESCAPE, kLetterA, uint16_t{16}}) {
    PressKey(key);
    EXPECT_EQ(HeldCount(), 0);
    EXPECT_EQ(KeyHistoryAt(0), key);
  }
}

// KeyHistoryIndex names the slot of the latest press: 65, 66, 67 and 68 go to slots 1, 2, 3 and 0,
// then 69 to slot 1 again. Looking back 3 from there wraps round to slot 2, which holds 66, that
// is 69 - 3.
TEST_F(TKeysTest, RingFillsFromSlotOneAndOverwritesTheOldest) {
  PressKey(kLetterA);
  EXPECT_EQ(GameState.KeyHistoryIndex, 1);
  EXPECT_EQ(GameState.KeyHistory[1], kLetterA);
  // Slots not yet written read 0.
  EXPECT_EQ(KeyHistoryAt(1), 0);
  EXPECT_EQ(KeyHistoryAt(2), 0);
  EXPECT_EQ(KeyHistoryAt(3), 0);

  for (uint16_t key = kLetterA + 1; key <= kLetterA + 3; ++key) PressKey(key);
  EXPECT_EQ(GameState.KeyHistoryIndex, 0);  // the fourth press lands in slot 0
  PressKey(kLetterA + 4);                   // and the fifth overwrites the first
  EXPECT_EQ(GameState.KeyHistoryIndex, 1);
  EXPECT_EQ(GameState.KeyHistory[1], kLetterA + 4);
  for (int back = 0; back <= 3; ++back) EXPECT_EQ(KeyHistoryAt(back), kLetterA + 4 - back) << back;
}

TEST_F(TKeysTest, KeyHistoryAtOutsideTheRingStops) {
  // EXPECT_DEATH runs the call in a child process, so the loop survives each stop; -1 and 4 are
  // the nearest values outside the ring.
  for (int back : {-1, 4, 1000}) EXPECT_DEATH(KeyHistoryAt(back), "back must be 0 to 3") << back;
}

TEST_F(TKeysTest, DamagedRingIndexIsNeitherReadNorWritten) {
  for (int16_t index : {int16_t{-1}, int16_t{4}}) {
    GameState.KeyHistoryIndex = index;
    EXPECT_DEATH(KeyHistoryAt(0), "KeyHistoryIndex must be 0 to 3");
    EXPECT_DEATH(PressKey(kLetterA), "KeyHistoryIndex must be 0 to 3");
    EXPECT_EQ(GameState.KeyHistoryIndex, index);
    for (uint16_t code : GameState.KeyHistory) EXPECT_EQ(code, 0);
  }
}

// The state a release finds, the key released and what the fighter does afterwards.
struct TReleaseCase {
  std::string name;
  TCharAction action;
  bool upHeld, leftHeld;
  uint16_t released;
  TCharAction expectedAction;
  int expectedJumpHeight;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const TReleaseCase& c, std::ostream* os) { *os << c.name; }

class ReleaseTest : public GameStateTest, public ::testing::WithParamInterface<TReleaseCase> {};

TEST_P(ReleaseTest, StandsOnlyWhenFreeAndNoGameKeyIsHeld) {
  const TReleaseCase& c = GetParam();
  GameState.Action = c.action;
  // The height a walk leaves behind: 0 afterwards shows that the release stood the fighter up, -10
  // that it left the action alone.
  GameState.JumpHeight = -10;
  GameState.FrameStep = 3;
  GameState.UpHeld = c.upHeld;
  GameState.LeftHeld = c.leftHeld;
  // The released key's own flag has to be cleared before the held flags are looked at, or letting
  // go of the only key held would never lead to standing.
  ReleaseKey(c.released);
  EXPECT_EQ(GameState.Action, c.expectedAction);
  EXPECT_EQ(GameState.JumpHeight, c.expectedJumpHeight);
  EXPECT_EQ(GameState.FrameStep, 3);        // a release never touches it
  EXPECT_EQ(GameState.KeyHistoryIndex, 0);  // nor records anything
}

// The names become part of the test names, so each must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Keys, ReleaseTest,
    ::testing::Values(
        TReleaseCase{"LastGameKeyStands", acWalk, false, true, VK_LEFT, acStand, 0},
        TReleaseCase{"AnotherKeyStillHeldKeepsWalking", acWalk, true, true, VK_LEFT, acWalk, -10},
        TReleaseCase{"NonGameKeyWithNothingHeldStands", acWalkDown, false, false, kLetterA, acStand,
                     0},
        TReleaseCase{"NonGameKeyWithAGameKeyHeldDoesNothing", acWalk, true, false, kLetterA, acWalk,
                     -10},
        TReleaseCase{"StandingLosesTheWalkingDrop", acStand, false, false, VK_UP, acStand, 0},
        TReleaseCase{"BusyActionRunsOn", acDash, false, true, VK_LEFT, acDash, -10}),
    [](const auto& info) { return info.param.name; });

// Walking up, a press and release of Left leaves the fighter walking left: Up's flag does not
// restart its own action, and standing waits for the last game key.
TEST_F(TKeysTest, ReleasingASecondKeyLeavesItsActionWhileTheFirstIsHeld) {
  PressKey(VK_UP);
  PressKey(VK_LEFT);
  ReleaseKey(VK_LEFT);
  EXPECT_EQ(GameState.Action, acWalk);
  EXPECT_FALSE(GameState.FacingRight);
  EXPECT_EQ(GameState.JumpHeight, -10);
  ReleaseKey(VK_UP);
  EXPECT_EQ(GameState.Action, acStand);
  EXPECT_EQ(GameState.JumpHeight, 0);
}

TEST_F(TKeysTest, DuringABusyActionKeysStillFlagRecordAndAdvance) {
  GameState.FacingRight = true;
  PressKey(VK_END);  // jump, step 1 shown
  PressKey(VK_LEFT);
  PressKey(VK_DOWN);
  EXPECT_EQ(GameState.Action, acJump);
  EXPECT_EQ(GameState.FrameStep, 4);
  EXPECT_TRUE(GameState.LeftHeld && GameState.DownHeld && GameState.EndHeld);
  EXPECT_EQ(KeyHistoryAt(0), VK_DOWN);
  EXPECT_EQ(KeyHistoryAt(1), VK_LEFT);
  EXPECT_EQ(KeyHistoryAt(2), VK_END);

  // Once End is released no game key is held, yet the jump keeps its step and height: a busy
  // action is not cut short by the last release.
  for (uint16_t key : {VK_LEFT, VK_DOWN, VK_END}) ReleaseKey(key);
  EXPECT_EQ(HeldCount(), 0);
  EXPECT_EQ(GameState.Action, acJump);
  EXPECT_EQ(GameState.FrameStep, 4);
  EXPECT_EQ(GameState.JumpHeight, 71);
}

}  // namespace

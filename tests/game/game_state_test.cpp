// The game state record as a value: copied whole and cleared whole, the shared counts with it;
// its field list.
#include <gtest/gtest.h>

#include <set>
#include <span>
#include <string>
#include <vector>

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

// Each visited value as text, by the order of the visits.
std::vector<std::string> VisitedValues(const TGameState& state, std::set<std::string>& names) {
  std::vector<std::string> values;
  VisitGameStateFields(state, [&](const char* name, auto value) {
    EXPECT_TRUE(names.insert(name).second) << name << " is visited twice";
    if constexpr (std::is_same_v<decltype(value), std::span<const uint16_t, 4>>)
      values.push_back(std::to_string(value[0] + value[1] + value[2] + value[3]));
    else
      values.push_back(std::to_string(int(value)));
  });
  return values;
}

// The field list reads the record it is handed, every field of it: with every field of a
// record set and GameState clear, each visited value differs from the clear record's.
TEST_F(GameStateTest, TheFieldListVisitsEveryFieldOfTheRecordItIsHandedOnce) {
  const TGameState state{.X = 1,
                         .Y = 2,
                         .FrameStep = 3,
                         .Sprite = 4,
                         .Action = acDash,
                         .JumpHeight = 5,
                         .FacingRight = true,
                         .KeyHistory = {0, 0, 37, 0},
                         .KeyHistoryIndex = 2,
                         .LeftHeld = true,
                         .RightHeld = true,
                         .UpHeld = true,
                         .DownHeld = true,
                         .DeleteHeld = true,
                         .EndHeld = true,
                         .ScrollX = 6,
                         .ScrollY = 7,
                         .FrameCount = 8,
                         .FramesPerSecond = 9};
  std::set<std::string> names, clearNames;
  const std::vector<std::string> values = VisitedValues(state, names);
  const std::vector<std::string> clear = VisitedValues(GameState, clearNames);
  ASSERT_EQ(values.size(), clear.size());
  for (size_t i = 0; i < values.size(); ++i) EXPECT_NE(values[i], clear[i]) << "field " << i;
}

}  // namespace

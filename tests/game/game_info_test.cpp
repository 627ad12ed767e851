// What the game hands the platform: its keys by name, a controller that presses only keys the
// game plays with, and a beep that sounds.
#include "game/game_info.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

TEST(GameInterfaceTest, EveryGameKeyIsFoundByItsOneName) {
  std::set<std::string_view> names;
  for (const TGameKey& key : GameKeys) {
    EXPECT_TRUE(names.insert(key.Name).second) << key.Name << " names two keys";
    EXPECT_EQ(GameKeyByName(key.Name), key.Key) << key.Name;
  }
  for (const char* other : {"", "end", "Enter", "Escape ", "A"})
    EXPECT_EQ(GameKeyByName(other), std::nullopt) << other;
}

// The page keeps exactly the game's keys from the browser, and a controller presses every one
// of them and no other key.
TEST(GameInterfaceTest, TheControllerAndThePagePlayWithTheGamesKeys) {
  const quorvane::TGameInterface& game = GameInterface();
  std::set<uint16_t> playKeys(game.PlayKeys.begin(), game.PlayKeys.end());
  std::set<uint16_t> gameKeys;
  for (const TGameKey& key : GameKeys) gameKeys.insert(key.Key);
  EXPECT_EQ(playKeys, gameKeys);
  const quorvane::TControllerMap& pad = game.Controller;
  const std::set<uint16_t> controllerKeys = {pad.Up, pad.Down, pad.Left, pad.Right,
                                             pad.A,  pad.X,    pad.Start};
  EXPECT_EQ(controllerKeys, gameKeys);
}

// Space and X stand in for End and Delete, which many laptop keyboards lack; a second key is
// never a game key itself, which it would stop being.
TEST(GameInterfaceTest, SpaceAndXPressEndAndDelete) {
  const quorvane::TGameInterface& game = GameInterface();
  std::map<uint16_t, uint16_t> second;
  for (const quorvane::TSecondKey& key : game.SecondKeys) {
    for (const TGameKey& gameKey : GameKeys) EXPECT_NE(key.Key, gameKey.Key) << gameKey.Name;
    second[key.Key] = key.Presses;
  }
  EXPECT_EQ(second, (std::map<uint16_t, uint16_t>{{' ', VK_END}, {'X', VK_DELETE}}));
}

TEST(GameInterfaceTest, TheControlTextNamesEveryKeyAndTheBeepSounds) {
  const quorvane::TGameInterface& game = GameInterface();
  for (const char* word : {"Arrows", "End", "Space", "forward", "dashes", "Delete", "X",
                           "rising attack", "Escape", "d-pad", "A jumps", "Start"})
    EXPECT_NE(game.ControlText.find(word), std::string::npos) << word;
  EXPECT_FALSE(quorvane::BeepSamples(game.Beep, 48000).empty());
}

}  // namespace

// The game's keys, controller buttons, control text and beep.
#include "game/game_info.h"

#include <vector>

namespace {

std::vector<uint16_t> PlayKeys() {
  std::vector<uint16_t> keys;
  for (const TGameKey& key : GameKeys) keys.push_back(key.Key);
  return keys;
}

std::vector<quorvane::TKeyName> KeyNames() {
  std::vector<quorvane::TKeyName> names;
  for (const TGameKey& key : GameKeys)
    names.push_back({.Name = std::string(key.Name), .Key = key.Key});
  return names;
}

quorvane::TGameInterface MakeGameInterface() {
  return {
      .PlayKeys = PlayKeys(),
      // The d-pad or the left stick as the arrows; A jumps, X attacks, Start quits.
      .Controller = {.Up = VK_UP,
                     .Down = VK_DOWN,
                     .Left = VK_LEFT,
                     .Right = VK_RIGHT,
                     .A = VK_END,
                     .X = VK_DELETE,
                     .Start = VK_ESCAPE},
      // Many laptop keyboards have no End or Delete key.
      .SecondKeys = {{.Key = quorvane::VK_SPACE, .Presses = VK_END},
                     {.Key = 'X', .Presses = VK_DELETE}},
      .ControlText =
          "Arrows walk. End (or Space) jumps; with Left or Right held, jumps forward; "
          "with Down held, dashes. Delete (or X) attacks; Down, Up, Delete: rising "
          "attack. Escape quits. Controller: d-pad or left stick walks, A jumps, "
          "X attacks, Start quits. Alt+Enter: full screen.",
      // 100 ms of 880 Hz, soft at both ends so that it does not click.
      .Beep = {.Frequency = 880.0,
               .Seconds = 0.100,
               .AttackSeconds = 0.005,
               .DecaySeconds = 0.060,
               .Amplitude = 0.25},
      .KeyNames = KeyNames(),
  };
}

}  // namespace

const quorvane::TGameInterface& GameInterface() {
  static const quorvane::TGameInterface game = MakeGameInterface();
  return game;
}

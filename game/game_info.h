// What the game tells the platform about itself, the one home of each of these facts: its
// title, the keys it plays with and their names, what a controller's buttons press, the line
// that tells a player the controls, and the beep's tone. The program hands them down
// (RunGame); the backends know no game of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/keys.h"
#include "quorvane/platform/framework/game_interface.h"

// The application's title, which its message boxes show.
inline constexpr const char* GameTitle = "Quorvane";

// A key the game plays with, by the name scripts and the player's help give it.
struct TGameKey {
  std::string_view Name;
  uint16_t Key;
};

// Every key the game plays with: Escape and the fighter's six.
inline constexpr TGameKey GameKeys[] = {
    {.Name = "Escape", .Key = VK_ESCAPE}, {.Name = "End", .Key = VK_END},
    {.Name = "Left", .Key = VK_LEFT},     {.Name = "Up", .Key = VK_UP},
    {.Name = "Right", .Key = VK_RIGHT},   {.Name = "Down", .Key = VK_DOWN},
    {.Name = "Delete", .Key = VK_DELETE},
};

// A game key by its name ("End"); none for any other name.
constexpr std::optional<uint16_t> GameKeyByName(std::string_view name) {
  for (const TGameKey& key : GameKeys)
    if (key.Name == name) return key.Key;
  return std::nullopt;
}

// The keys, the controller's buttons, the control text and the beep, as the backends take them.
const quorvane::TGameInterface& GameInterface();

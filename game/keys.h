// The keys the game listens to, the held-key flags and the ring of the last four key presses.
#pragma once

#include <cstdint>

// Virtual-key codes as the platform delivers them in key events.
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_END = 35;
constexpr uint16_t VK_LEFT = 37;
constexpr uint16_t VK_UP = 38;
constexpr uint16_t VK_RIGHT = 39;
constexpr uint16_t VK_DOWN = 40;
constexpr uint16_t VK_DELETE = 46;

// A key went down (or repeated): sets its held flag, records it in the ring and selects the
// next action, which also runs one animation step. Escape's exit is the form's business and
// must be handled before this is called; here Escape is only recorded like any other key.
void PressKey(uint16_t key);

// A key went up: clears its held flag and, once no game key is held while the action is free,
// returns the fighter to standing.
void ReleaseKey(uint16_t key);

// The key code recorded `back` presses before the latest one (0 is the latest, up to 3).
// Slots not yet written read 0. Throws std::out_of_range for any other `back`.
uint16_t KeyHistoryAt(int back);

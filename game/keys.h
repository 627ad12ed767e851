// The keys the game listens to and the held-key flags.
#pragma once

#include <cstdint>

#include "quorvane/platform/framework/messages.h"

// The game's keys, by the platform's virtual-key codes.
using quorvane::VK_DELETE;
using quorvane::VK_DOWN;
using quorvane::VK_END;
using quorvane::VK_ESCAPE;
using quorvane::VK_LEFT;
using quorvane::VK_RIGHT;
using quorvane::VK_UP;

// A key went down (or repeated): sets its held flag, records it in the ring and selects the
// next action, which also runs one animation step. Escape's exit is the form's business and
// must be handled before this is called; here Escape is only recorded like any other key.
void PressKey(uint16_t key);

// A key went up: clears its held flag and, once no game key is held while the action is free,
// returns the fighter to standing.
void ReleaseKey(uint16_t key);

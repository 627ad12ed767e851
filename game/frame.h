// The composition of one frame on the screen's back surface: the drifting backdrop, the
// fighter, the foreground overlay and the frame rate in the top-left corner.
#pragma once

#include <cstdint>

namespace quorvane {
class TDGCScreen;
}  // namespace quorvane

// Draws the whole frame into screen's back surface, moves the backdrop on by one step and
// counts the frame. The screen flips afterwards.
void ComposeFrame(quorvane::TDGCScreen& screen);

// The backdrop's drift for one frame: a twentieth of the tile each way, back to 0 (not to the
// remainder) once an offset reaches the tile's size.
void AdvanceScroll(int32_t tileWidth, int32_t tileHeight);

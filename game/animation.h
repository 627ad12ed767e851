// The fighter's animation: one frame step of the current action per call.
#pragma once

// Advances the current action by one frame step: chooses Sprite, moves X, Y and JumpHeight, and
// ends a busy action at its last step (acStand, FrameStep 1). Runs on every tick and at the end
// of every key press. Throws std::out_of_range if a busy action's FrameStep lies outside its
// steps, which only a damaged GameState can produce.
void AnimateStep();

// +1 when the fighter faces right, -1 when he faces left; horizontal moves are multiples of it.
int FacingSign();

// The fighter's animation: one frame step of the current action per call.
#pragma once

// Advances the current action by one frame step: chooses Sprite, moves X, Y and JumpHeight, and
// ends a busy action at its last step (acStand, FrameStep 1). Runs on every tick and at the end
// of every key press. A busy action's FrameStep outside its steps, which only a damaged
// GameState can produce, stops the program.
void AnimateStep();

// +1 when the fighter faces right, -1 when he faces left; horizontal moves are multiples of it.
int FacingSign();

// Putting the fighter back at his start each time the window becomes active.
#pragma once

// Stands the fighter at (40, 300) facing right, even in the middle of a busy action. Sprite, the
// key ring, the held-key flags, the scroll offsets and the frame counters keep their values.
void ResetForActivation();

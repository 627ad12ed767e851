// The message beep. The sound itself belongs to the backend (a tone through the audio device
// in the game, a printed line in scripts).
#pragma once

namespace quorvane {
inline namespace platform {

// MessageBeep's sound types; every type gives the same beep.
inline constexpr unsigned MB_OK = 0;

// The installed system services' beep, once, on the caller's thread.
void MessageBeep(unsigned type);

}  // namespace platform
}  // namespace quorvane

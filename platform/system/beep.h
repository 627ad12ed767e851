// The message beep. The sound itself belongs to the backend, which installs a sink at start-up
// (a tone through the audio device in the game, a printed line in scripts).
#pragma once

#include <functional>

namespace platform {

// MessageBeep's sound types; every type gives the same beep.
inline constexpr unsigned MB_OK = 0;

// Installs the sink that every beep calls; an empty function removes it.
void SetBeepSink(std::function<void()> sink);

// Calls the sink once, on the caller's thread; without a sink nothing happens.
void MessageBeep(unsigned type);

}  // namespace platform

/// @file
/// SendTrace: the engine's one diagnostic output besides the beep. One line of text goes to
/// the trace viewer when one runs, and is dropped without a sign otherwise.
#pragma once

#include <cstddef>
#include <string>

namespace quorvane {

/// The longest text a trace line carries; longer texts are cut to it.
inline constexpr size_t kMaxTraceText = 255;

/// Sends the text, cut to kMaxTraceText characters and followed by one zero byte, and returns
/// once the viewer has taken it, or at the latest after the channel's bounded wait. Raises
/// nothing of its own. Main thread only.
void SendTrace(const std::string& Text);

}  // namespace quorvane

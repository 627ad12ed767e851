// How the trace viewer shows a line: the text a message carries, with a timestamp, as plain
// text or as a JSON line.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "quorvane/platform/system/trace_channel.h"

namespace trace {

using TTime = std::chrono::system_clock::time_point;

// The text of a trace message, as every receiver of the channel reads it.
using quorvane::TraceText;

// "2024-05-01 12:34:56.789 text", in local time; control bytes of the text (an escape sequence,
// a carriage return, a line feed) as \xNN, since any program may send to the channel and what
// it sends must neither drive the terminal nor forge a line of its own.
std::string FormatPlainLine(TTime time, const std::string& text);
// {"time":"2024-05-01T12:34:56.789+02:00","text":"..."}, in local time; the text as
// tools::JsonString writes it, valid JSON whatever was sent.
std::string FormatJsonLine(TTime time, const std::string& text);

}  // namespace trace

// How the trace viewer shows a line: the text a message carries, with a timestamp, as plain
// text or as a JSON line.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace trace {

using TTime = std::chrono::system_clock::time_point;

// The text of a trace message: its bytes up to the zero byte that ends it (all of them if a
// sender left it out).
std::string TraceText(std::string_view message);

// "2024-05-01 12:34:56.789 text", in local time.
std::string FormatPlainLine(TTime time, const std::string& text);
// {"time":"2024-05-01T12:34:56.789+02:00","text":"..."}, in local time. The text's bytes are
// single-byte characters: each one above 127 is written as the code point of the same value,
// so the line is valid JSON whatever was sent.
std::string FormatJsonLine(TTime time, const std::string& text);

}  // namespace trace

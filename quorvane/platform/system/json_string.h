/// @file
/// The one JSON string writer, for the JSON lines of headless runs and the trace viewer.
#pragma once

#include <string>
#include <string_view>

namespace quorvane {
inline namespace platform {

/// A JSON string literal of text. Its bytes are single-byte characters: quotes and backslashes
/// are escaped, and control bytes and each byte above 126 are written as \u00XX (the code point
/// of the same value), so the literal is valid JSON whatever the bytes are.
std::string JsonString(std::string_view text);

}  // namespace platform
}  // namespace quorvane

/// @file
/// The one JSON string writer, for the JSON lines of headless runs and the trace viewer.
#pragma once

#include <string>
#include <string_view>

namespace quorvane {
inline namespace platform {

/// A JSON string literal of text, valid JSON whatever the bytes are. Well-formed UTF-8 stands as
/// it is, quotes and backslashes escaped; controls (C0, DEL and C1) are written as \u00XX; a
/// byte that starts no well-formed character is written as \u00XX of its value.
std::string JsonString(std::string_view text);

}  // namespace platform
}  // namespace quorvane

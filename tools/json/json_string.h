// The tools' text of bytes they did not make: the one JSON string writer, for the JSON lines of
// the replay and the trace viewer, and words quoted for people in messages.
#pragma once

#include <string>
#include <string_view>

namespace tools {

// A JSON string literal of text. Its bytes are single-byte characters: quotes and backslashes
// are escaped, and control bytes and each byte above 126 are written as \u00XX (the code point
// of the same value), so the literal is valid JSON whatever the bytes are.
std::string JsonString(std::string_view text);

// Bytes as text for people: printable ASCII as it stands, other bytes (and '\\' and '"') as
// \xNN, so that no escape sequence reaches the terminal and a NUL byte cuts nothing.
std::string Printable(std::string_view bytes);

// A word from a script or a manifest for a message: Printable in double quotes.
std::string Quoted(std::string_view bytes);

// A message as one line: control bytes (a newline, an escape, a NUL) as \xNN, the rest as it is.
std::string OneLine(std::string_view message);

}  // namespace tools

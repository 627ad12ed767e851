// Bytes that came from outside (a script, a manifest, a file's name, a system's reason) made
// safe for the messages people read: no escape sequence reaches the terminal and a NUL byte
// cuts nothing.
#pragma once

#include <string>
#include <string_view>

namespace quorvane {
inline namespace platform {

// Printable ASCII as it stands, other bytes (and '\\' and '"') as \xNN.
std::string Printable(std::string_view bytes);

// A word from a script or a manifest for a message: Printable in double quotes.
std::string Quoted(std::string_view bytes);

// A message as one line: control bytes (a newline, an escape, a NUL) as \xNN, the rest as it is.
std::string OneLine(std::string_view message);

}  // namespace platform
}  // namespace quorvane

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

// A message as one line: well-formed UTF-8 as it stands, but for controls (a newline, an escape,
// a NUL, DEL and the C1 controls such as U+009B), whose bytes are written as \xNN, as is every
// byte that starts no well-formed character (a raw 0x9b among them).
std::string OneLine(std::string_view message);

}  // namespace platform
}  // namespace quorvane

/*
 * Copies displayable bytes into message text and writes the rest as \xNN. Printable and Quoted
 * judge single bytes; OneLine decodes UTF-8 first, so only there do accented letters survive.
 */
#include "quorvane/platform/system/message_text.h"

#include <cstdio>

#include "quorvane/platform/system/utf8.h"

namespace quorvane {
inline namespace platform {
namespace {

void AppendEscaped(std::string& text, std::string_view bytes) {
  for (const char c : bytes) {
    char escaped[8];
    // Without the cast, a signed char holding 0x9b would widen and print as ffffff9b.
    std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
    text += escaped;
  }
}

// bytes with those that keep(byte) refuses written as \xNN.
template <typename TKeep>
std::string Escaped(std::string_view bytes, TKeep keep) {
  std::string text;
  for (const char c : bytes) {
    if (keep(static_cast<unsigned char>(c))) {
      text += c;
    } else {
      AppendEscaped(text, std::string_view(&c, 1));
    }
  }
  return text;
}

}  // namespace

std::string Printable(std::string_view bytes) {
  // Refusing the backslash keeps a literal \x41 in the input distinct from an escaped byte.
  return Escaped(bytes,
                 [](unsigned char c) { return c >= 0x20 && c < 0x7f && c != '\\' && c != '"'; });
}

std::string OneLine(std::string_view message) {
  std::string text;
  for (size_t at = 0; at < message.size();) {
    char32_t codePoint = 0;
    const size_t length = Utf8CharLength(message, at, codePoint);
    if (length == 0) {
      AppendEscaped(text, message.substr(at, 1));
      // Skipping a single byte lets decoding resume at the very next one.
      ++at;
      continue;
    }
    if (IsControl(codePoint)) {
      // Each byte of the control is escaped: U+009B, stored as c2 9b, becomes \xc2\x9b.
      AppendEscaped(text, message.substr(at, length));
    } else {
      text += message.substr(at, length);
    }
    at += length;
  }
  return text;
}

std::string Quoted(std::string_view bytes) { return "\"" + Printable(bytes) + "\""; }

}  // namespace platform
}  // namespace quorvane

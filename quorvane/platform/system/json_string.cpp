/*
 * Writes text as a quoted JSON string, one character at a time, escaping quotes, backslashes,
 * control characters and undecodable bytes.
 */
#include "quorvane/platform/system/json_string.h"

#include <cstdio>

#include "quorvane/platform/system/utf8.h"

namespace quorvane {
inline namespace platform {

namespace {

void AppendEscaped(std::string& out, unsigned value) {
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\u%04x", value);
  out += escaped;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (size_t at = 0; at < text.size();) {
    char32_t codePoint = 0;
    const size_t length = Utf8CharLength(text, at, codePoint);
    if (length == 0) {
      AppendEscaped(out, static_cast<unsigned char>(text[at]));
      ++at;
      continue;
    }
    if (codePoint == '"' || codePoint == '\\') {
      out += '\\';
      out += char(codePoint);
    } else if (IsControl(codePoint)) {
      AppendEscaped(out, unsigned(codePoint));
    } else {
      // Other characters keep their UTF-8 bytes.
      out += text.substr(at, length);
    }
    at += length;
  }
  return out + "\"";
}

}  // namespace platform
}  // namespace quorvane

#include "quorvane/platform/system/message_text.h"

#include <cstdio>

namespace quorvane {
inline namespace platform {
namespace {

// bytes with those that keep(byte) refuses written as \xNN.
template <typename TKeep>
std::string Escaped(std::string_view bytes, TKeep keep) {
  std::string text;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (keep(byte)) {
      text += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      text += escaped;
    }
  }
  return text;
}

}  // namespace

std::string Printable(std::string_view bytes) {
  return Escaped(bytes,
                 [](unsigned char c) { return c >= 0x20 && c < 0x7f && c != '\\' && c != '"'; });
}

std::string OneLine(std::string_view message) {
  return Escaped(message, [](unsigned char c) { return c >= 0x20 && c != 0x7f; });
}

std::string Quoted(std::string_view bytes) { return "\"" + Printable(bytes) + "\""; }

}  // namespace platform
}  // namespace quorvane

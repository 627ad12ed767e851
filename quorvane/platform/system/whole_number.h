// Numbers read from text that people write (command lines, scripts, manifests, stored
// descriptions): the whole text is the number, or it is none.
#pragma once

#include <charconv>
#include <concepts>
#include <optional>
#include <string_view>

namespace quorvane {
inline namespace platform {

// The number that text is: digits of base, after a '-' for a signed T only; no sign '+', no
// space, no prefix ("0x"), nothing behind. Empty for any other text and for a number outside
// T's range.
template <std::integral T>
std::optional<T> WholeNumber(std::string_view text, int base = 10) {
  if (text.empty()) return std::nullopt;
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace platform
}  // namespace quorvane

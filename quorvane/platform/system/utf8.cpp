/*
 * Decodes UTF-8 strictly, one character at a time, and filters typed text through that decoder,
 * whose returned length is also the step to the next character.
 */
#include "quorvane/platform/system/utf8.h"

#include <algorithm>

namespace quorvane {
inline namespace platform {

// The lead byte is read unchecked, so at must be below text.size(). After a return of 0, codePoint
// may hold a partial value.
size_t Utf8CharLength(std::string_view text, size_t at, char32_t& codePoint) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  size_t length;
  char32_t smallest;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2, codePoint = lead & 0x1f, smallest = 0x80;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3, codePoint = lead & 0x0f, smallest = 0x800;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4, codePoint = lead & 0x07, smallest = 0x10000;
  } else {
    return 0;  // a continuation byte, or a lead byte no well-formed character has
  }
  if (text.size() - at < length) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xc0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    codePoint = (codePoint << 6) | (byte(i) & 0x3f);
  }
  const bool surrogate = codePoint >= 0xd800 && codePoint <= 0xdfff;
  if (codePoint < smallest || surrogate || codePoint > 0x10ffff) return 0;
  return length;
}

std::u32string TypedCharacters(std::string_view text) {
  std::u32string characters;
  for (size_t at = 0; at < text.size();) {
    char32_t codePoint = 0;
    const size_t length = Utf8CharLength(text, at, codePoint);
    if (length != 0 && !IsControl(codePoint)) characters += codePoint;
    // A length of 0 still moves on one byte; otherwise a malformed byte would loop forever.
    at += std::max<size_t>(length, 1);
  }
  return characters;
}

}  // namespace platform
}  // namespace quorvane

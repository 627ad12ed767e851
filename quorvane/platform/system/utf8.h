// UTF-8 read one character at a time, for the writers that decide what of a text may reach a
// terminal or a JSON reader as it stands.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {
inline namespace platform {

// The length of the well-formed UTF-8 character at text[at] (1 to 4), its code point in
// codePoint; 0 when the bytes there start none (a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF, a character cut short).
size_t Utf8CharLength(std::string_view text, size_t at, char32_t& codePoint);

// Whether the character is a control: C0 (below U+0020), DEL or C1 (U+0080 to U+009F), which
// a terminal may take as a command (U+009B opens an escape sequence as ESC [ does).
constexpr bool IsControl(char32_t codePoint) {
  return codePoint < 0x20 || (codePoint >= 0x7f && codePoint <= 0x9f);
}

// The characters typed text holds, as a backend hands them to the program: every well-formed
// character but the controls, in order; a byte that starts no character is skipped, so that
// input can never make the program read a broken character.
std::u32string TypedCharacters(std::string_view text);

}  // namespace platform
}  // namespace quorvane

// The canvas's one font: a proportional sans serif bitmap drawn for 8 points at 96 dpi, a
// 13-pixel line, printable ASCII, one bit per pixel (no smoothing).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvane {
inline namespace platform {

inline constexpr int32_t kFontLineHeight = 13;
// Glyph columns are bits of a 16-bit row mask.
inline constexpr int32_t kFontMaxAdvance = 16;

struct TGlyph {
  // Pixels the pen moves on after the glyph; the last column is always blank.
  int32_t Advance = 0;
  // Row r of the line (0 at the top): bit c set draws column c.
  std::array<uint16_t, kFontLineHeight> Rows{};

  bool Ink(int32_t column, int32_t row) const { return (Rows[size_t(row)] >> column) & 1; }
};

// The glyph of a printable ASCII character (32 to 126); any other character shows as '?'.
const TGlyph& FontGlyph(char character);

// The sum of the glyphs' advances.
int64_t FontTextWidth(std::string_view text);

}  // namespace platform
}  // namespace quorvane

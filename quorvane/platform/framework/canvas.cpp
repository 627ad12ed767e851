// The canvas's device-context protocol and its text output in the bitmap font.
#include "quorvane/platform/framework/canvas.h"

#include <algorithm>
#include <cstring>

#include "quorvane/platform/framework/bitmap_font.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {
namespace {

constexpr const char* kNoDrawingText = "Canvas does not allow drawing";

// One glyph's pixels at (penX, y), cut to the device context: ink where the glyph has it,
// paper elsewhere in its cell unless paper is negative (a clear brush).
void DrawGlyph(const TDeviceContext& dc, int64_t penX, int32_t y, const TGlyph& glyph, uint8_t ink,
               int paper) {
  // Columns left of the device context are skipped, not shifted: with penX -3 and an advance of 7,
  // columns 3 to 6 land on pixels 0 to 3. A cell wholly outside gives an empty range, so nothing
  // is written.
  const int64_t firstColumn = std::max<int64_t>(0, -penX);
  const int64_t endColumn = std::min<int64_t>(glyph.Advance, int64_t(dc.Width) - penX);
  const int32_t firstRow = std::max(0, -y);
  const int64_t endRow = std::min<int64_t>(kFontLineHeight, int64_t(dc.Height) - y);
  for (int32_t row = firstRow; row < endRow; ++row) {
    uint8_t* line = dc.Pixels + intptr_t(y + row) * dc.Pitch;
    for (int64_t column = firstColumn; column < endColumn; ++column) {
      if (glyph.Ink(int32_t(column), row))
        line[penX + column] = ink;
      else if (paper >= 0)
        line[penX + column] = uint8_t(paper);
    }
  }
}

}  // namespace

uint8_t NearestPaletteIndex(const TPalette& palette, TColor color) {
  const TColor rgb = ColorToRGB(color);
  const int red = rgb & 0xFF, green = (rgb >> 8) & 0xFF, blue = (rgb >> 16) & 0xFF;
  int best = 0;
  // This is 196608, above the largest distance between two 8-bit colours (3 * 255 * 255 = 195075),
  // so entry 0 always becomes the first candidate. The loop stops early once a distance of 0 is
  // found.
  int bestDistance = 3 * 256 * 256;
  for (int index = 0; index < 256 && bestDistance > 0; ++index) {
    const TPaletteEntry& entry = palette[size_t(index)];
    const int dr = entry.peRed - red, dg = entry.peGreen - green, db = entry.peBlue - blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      best = index;
      bestDistance = distance;
    }
  }
  return uint8_t(best);
}

void TCanvas::TNearestIndexMemo::UsePalette(const TPalette& palette) {
  // Compares contents with a private copy, so a palette edited in place is noticed too. Indices
  // found in the old palette could name other colours in the new one, hence the reset.
  if (std::memcmp(&m_palette, &palette, sizeof(TPalette)) == 0) return;
  m_palette = palette;
  m_count = 0;
  m_next = 0;
}

uint8_t TCanvas::TNearestIndexMemo::Find(TColor color) {
  for (int i = 0; i < m_count; ++i)
    if (m_entries[size_t(i)].Color == color) return m_entries[size_t(i)].Index;
  const uint8_t index = NearestPaletteIndex(m_palette, color);
  // The two slots are filled in turn: colours A, B, C go to slots 0, 1, 0, so C replaces A, the
  // older entry.
  m_entries[size_t(m_next)] = {color, index};
  m_next = (m_next + 1) % int(m_entries.size());
  m_count = std::min(m_count + 1, int(m_entries.size()));
  return index;
}

TDeviceContext* TCanvas::Handle() {
  if (!m_handle) CreateHandle();
  // CreateHandle answers through SetHandle rather than a return value, so m_handle is tested
  // again.
  if (!m_handle) throw EInvalidOperation(kNoDrawingText);
  return m_handle;
}

void TCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
  const TDeviceContext& dc = *Handle();
  m_nearest.UsePalette(dc.Palette);
  const uint8_t ink = m_nearest.Find(m_font.Color);
  // An int, so that -1 can stand for no paper beside the indices 0 to 255.
  const int paper = m_brush.Style == bsSolid ? m_nearest.Find(m_brush.Color) : -1;
  int64_t penX = x;
  for (char c : text) {
    const TGlyph& glyph = FontGlyph(c);
    if (penX >= dc.Width) break;
    // A glyph wholly left of the edge is not drawn, but the pen still advances, which keeps later
    // glyphs in place.
    if (penX + glyph.Advance > 0) DrawGlyph(dc, penX, y, glyph, ink, paper);
    penX += glyph.Advance;
  }
}

int64_t TCanvas::TextWidth(std::string_view text) const { return FontTextWidth(text); }

int32_t TCanvas::TextHeight(std::string_view) const { return kFontLineHeight; }

}  // namespace platform
}  // namespace quorvane

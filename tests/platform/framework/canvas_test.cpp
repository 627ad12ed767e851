// The platform canvas: its device-context protocol, text boxes cut to the device context
// (nothing written outside it), colours mapped to the nearest palette entry, and the font's
// table.
#include "quorvane/platform/framework/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "quorvane/platform/framework/bitmap_font.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
// Draws text into a small 8-bit pixel buffer and compares it, pixel by pixel, with a picture built
// from the font's glyph table. TWindowedContext supplies the pixels and the palette, and
// TContextCanvas hands them to the canvas when drawing first needs a handle. The canvas keeps a
// pointer to the context, so the window has to outlive it. Other tests check palette matching by
// itself, the remembered colour indices after a change, and the layout rules of the glyph table.
inline namespace platform {
namespace testing {
namespace {

// Four different values, so a pixel tells by itself whether it is margin, box, ink or untouched
// background. The last three are also the palette indices that the tests give colours to.
constexpr uint8_t kGuard = 77, kPaper = 9, kInk = 10, kBackground = 3;
constexpr int32_t kMargin = 20;

// A 60 x 30 device context inside a larger buffer whose margin must stay untouched.
struct TWindowedContext {
  // Bytes from one row to the next in the whole buffer: 60 + 2 * 20 = 100, which makes Buffer 100
  // * 70 = 7000 bytes. It must stay declared before Buffer, whose initialiser reads it.
  int32_t Pitch = 60 + 2 * kMargin;
  std::vector<uint8_t> Buffer = std::vector<uint8_t>(size_t(Pitch) * (30 + 2 * kMargin), kGuard);
  TDeviceContext Context;

  TWindowedContext() {
    // Pixel (0, 0) of the context lies 20 rows and 20 columns in, at byte 20 * 100 + 20 = 2020.
    // Context points into this object's Buffer, so a copied struct would still draw into the
    // original.
    Context = {Buffer.data() + kMargin * Pitch + kMargin, Pitch, 60, 30, {}};
    Context.Palette[kPaper] = {255, 255, 0, 0};
    Context.Palette[kInk] = {0, 0, 255, 0};
    Context.Palette[kBackground] = {10, 10, 10, 0};
    for (int32_t y = 0; y < 30; ++y) std::fill_n(Context.Pixels + y * Pitch, 60, kBackground);
  }
  // Takes context coordinates and reaches kMargin beyond each edge: At(-20, -20) reads byte 0.
  uint8_t At(int32_t x, int32_t y) const {
    return Buffer[size_t((y + kMargin) * Pitch + x + kMargin)];
  }
};

// A canvas that hands out a device context when asked, as a derived canvas does.
class TContextCanvas : public TCanvas {
 public:
  explicit TContextCanvas(TDeviceContext* dc) : m_dc(dc) {}
  int Requests = 0;

 protected:
  // The context is passed on through SetHandle, not returned; Requests counts how often the canvas
  // had to ask.
  void CreateHandle() override {
    ++Requests;
    SetHandle(m_dc);
  }

 private:
  TDeviceContext* m_dc;
};

TEST(CanvasTest, ACanvasWithoutAContextDoesNotAllowDrawing) {
  TCanvas canvas;
  // The unary plus turns both lambdas into plain function pointers, which gives the braced list
  // the single element type it needs.
  for (auto draw : {+[](TCanvas& c) { c.TextOut(0, 0, "x"); }, +[](TCanvas& c) { c.Handle(); }}) {
    try {
      draw(canvas);
      ADD_FAILURE() << "no exception";
    } catch (const EInvalidOperation& e) {
      EXPECT_STREQ(e.what(), "Canvas does not allow drawing");
    }
  }
}

TEST(CanvasTest, TheContextIsAskedForOnlyWhileNoneIsHeld) {
  TWindowedContext window;
  TContextCanvas canvas(&window.Context);
  canvas.TextOut(0, 0, "a");
  canvas.TextOut(0, 0, "b");
  EXPECT_EQ(canvas.Requests, 1);
  canvas.SetHandle(nullptr);
  canvas.TextOut(0, 0, "c");
  EXPECT_EQ(canvas.Requests, 2);
}

struct TTextCase {
  const char* Name;
  int32_t X, Y;
  std::string Text;
  TBrushStyle Brush;
};

// Every pixel of the context (and its margin) against the glyphs placed by hand.
TEST(CanvasTest, TextOutDrawsGlyphsOverABoxCutToTheContext) {
  // With 13 rows to a line, Y = -5 loses the first five rows and Y = 25 keeps only the first five.
  // The positions at two thousand million are near the limits of int32_t, where careless clipping
  // sums would overflow.
  const TTextCase cases[] = {
      {"inside", 2, 3, "60FPS", bsSolid},
      {"cut on the left and top", -4, -5, "W8", bsSolid},
      {"cut on the right and bottom", 50, 25, "Mg", bsSolid},
      {"far beyond the right", 2000000000, 0, "99", bsSolid},
      {"far before the left", -2000000000, 0, "99", bsSolid},
      {"clear brush", 1, 1, "Hi!", bsClear},
      {"outside characters as '?'", 0, 0, std::string("\x01\x7f\xff", 3), bsSolid},
  };
  for (const TTextCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TWindowedContext window;
    TContextCanvas canvas(&window.Context);
    canvas.Font().Color = clBlue;
    canvas.Brush().Color = clYellow;
    canvas.Brush().Style = c.Brush;
    canvas.TextOut(c.X, c.Y, c.Text);
    std::vector<uint8_t> expected(size_t(60) * 30, kBackground);
    // Kept in 64 bits so that the reference picture's own sums cannot overflow at the far
    // positions.
    int64_t penX = c.X;
    for (char ch : c.Text) {
      const TGlyph& glyph = FontGlyph(ch);
      for (int32_t row = 0; row < kFontLineHeight; ++row)
        for (int32_t column = 0; column < glyph.Advance; ++column) {
          const int64_t x = penX + column, y = int64_t(c.Y) + row;
          if (x < 0 || x >= 60 || y < 0 || y >= 30) continue;
          if (glyph.Ink(column, row))
            expected[size_t(y * 60 + x)] = kInk;
          else if (c.Brush == bsSolid)
            expected[size_t(y * 60 + x)] = kPaper;
        }
      // The pen advances even when the glyph was cut away, because a later one may still land
      // inside.
      penX += glyph.Advance;
    }
    // Walks all 100 x 70 bytes, so a write into the margin fails as surely as a wrong pixel.
    // ASSERT stops at the first difference instead of reporting thousands.
    for (int32_t y = -kMargin; y < 30 + kMargin; ++y)
      for (int32_t x = -kMargin; x < 60 + kMargin; ++x) {
        const bool inside = x >= 0 && x < 60 && y >= 0 && y < 30;
        ASSERT_EQ(window.At(x, y), inside ? expected[size_t(y * 60 + x)] : kGuard)
            << x << ", " << y;
      }
  }
}

TEST(CanvasTest, ColoursBecomeTheNearestPaletteEntry) {
  // Entries not set below are black as well. Expecting 0 for black, and 7 rather than 8 for the
  // grey, means that the lowest index wins a tie.
  TPalette palette{};
  palette[0] = {0, 0, 0, 0};
  palette[251] = {255, 255, 0, 0};
  palette[252] = {0, 0, 255, 0};
  palette[7] = {192, 192, 192, 0};
  palette[8] = {192, 192, 192, 0};
  // Colours hold blue in the high byte and red in the low one: 0x00A00000 is blue 160, which is 95
  // away from entry 252 and 160 away from black.
  struct {
    TColor Color;
    uint8_t Index;
  } const cases[] = {
      {clBlue, 252},   {clYellow, 251}, {clBlack, 0},      {0x0010F0F0, 251},
      {0x00C0C0C0, 7}, {clBtnFace, 7},  {clWindowText, 0}, {0x00A00000, 252},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NearestPaletteIndex(palette, c.Color), c.Index) << std::hex << c.Color;
}

// The canvas remembers the indices it found; a changed palette or colour must not get a stale one.
TEST(CanvasTest, TextTakesItsColoursFromThePaletteAsItIsNow) {
  TWindowedContext window;
  TContextCanvas canvas(&window.Context);
  // Returns the distinct indices found in row 5 of the glyph, in ascending order, so the expected
  // lists are sorted by index and not written as ink, then paper.
  const auto inkAndPaperAfterTextOut = [&](TColor ink, TColor paper) {
    canvas.Font().Color = ink;
    canvas.Brush().Color = paper;
    canvas.TextOut(0, 0, "I");
    std::vector<uint8_t> seen;
    for (int32_t x = 0; x < FontGlyph('I').Advance; ++x) seen.push_back(window.At(x, 5));
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    return seen;
  };
  EXPECT_EQ(inkAndPaperAfterTextOut(clBlue, clYellow), (std::vector<uint8_t>{kPaper, kInk}));
  constexpr uint8_t kNewInk = 40, kRed = 41;
  // The old ink entry turns black and index 40 becomes nearest to blue, so a remembered kInk would
  // show up in the next check although the colours asked for are the same.
  window.Context.Palette[kInk] = {0, 0, 0, 0};
  window.Context.Palette[kNewInk] = {0, 0, 250, 0};
  window.Context.Palette[kRed] = {250, 0, 0, 0};
  EXPECT_EQ(inkAndPaperAfterTextOut(clBlue, clYellow), (std::vector<uint8_t>{kPaper, kNewInk}));
  EXPECT_EQ(inkAndPaperAfterTextOut(clRed, clYellow), (std::vector<uint8_t>{kPaper, kRed}));
  EXPECT_EQ(inkAndPaperAfterTextOut(clBlue, clRed), (std::vector<uint8_t>{kNewInk, kRed}));
  EXPECT_EQ(inkAndPaperAfterTextOut(clRed, clBlue), (std::vector<uint8_t>{kNewInk, kRed}));
}

TEST(CanvasTest, TheFontCoversPrintableAsciiOnAThirteenPixelLine) {
  EXPECT_EQ(TCanvas().TextHeight("60FPS"), 13);
  for (char c = ' '; c <= '~'; ++c) {
    const TGlyph& glyph = FontGlyph(c);
    SCOPED_TRACE(std::string(1, c));
    EXPECT_GE(glyph.Advance, 2);
    EXPECT_LE(glyph.Advance, kFontMaxAdvance);
    EXPECT_EQ(glyph.Rows[0] | glyph.Rows[1], 0) << "the leading rows stay blank";
    // Bit n of a row is column n: with an advance of 7, the shift by 6 leaves bit 6 and above,
    // which must be zero. This keeps a gap between neighbouring glyphs.
    for (uint16_t row : glyph.Rows) EXPECT_EQ(row >> (glyph.Advance - 1), 0) << "last column blank";
    const bool blank =
        std::all_of(glyph.Rows.begin(), glyph.Rows.end(), [](uint16_t r) { return r == 0; });
    EXPECT_EQ(blank, c == ' ');
  }
  for (char digit = '0'; digit <= '9'; ++digit)
    EXPECT_EQ(FontGlyph(digit).Advance, FontGlyph('0').Advance);
  // Comparing addresses shows that a character outside the table gets the very glyph of '?', not a
  // lookalike.
  EXPECT_EQ(&FontGlyph('\n'), &FontGlyph('?'));
  EXPECT_EQ(TCanvas().TextWidth("60FPS"), 2 * FontGlyph('0').Advance + FontGlyph('F').Advance +
                                              FontGlyph('P').Advance + FontGlyph('S').Advance);
}

}  // namespace
}  // namespace testing
}  // namespace platform
}  // namespace quorvane

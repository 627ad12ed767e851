// Draws of a part of a surface (a sprite sheet's cells) and the clip rectangle a program sets,
// against the per-pixel references: every pixel of the destination is compared, inside and
// outside what a draw should touch, on each set of blit loops. Bad rectangles raise and draw
// nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "quorvane/engine/surface/surface_scopes.h"
#include "quorvane/platform/framework/graphics.h"
#include "tests/engine/surface/draw_reference.h"

using namespace quorvane;

namespace surface_testing {
namespace {

using DrawPartTest = DrawFixture;
using DrawPartOnEveryLoopSet = DrawOnEveryLoopSet;

// A rectangle inside a w x h surface, 1 pixel or more each way, or anywhere near it for a clip.
TRect RandomRect(std::mt19937& random, int32_t w, int32_t h, int32_t margin = 0) {
  const int32_t left = Pick(random, -margin, w - 1), top = Pick(random, -margin, h - 1);
  return {left, top, Pick(random, left + 1, w + margin), Pick(random, top + 1, h + margin)};
}

// Many destinations and clip rectangles (set, cut to the surface, reset), cells of a sheet
// whose keyed draws go by its opaque spans where the loops copy spans, whole draws and
// tilings, both kinds of draw.
TEST_P(DrawPartOnEveryLoopSet, PartDrawsAndTilingsMatchTheReferenceInsideAnyClipRect) {
  const TPixels sheetPixels = SheetPattern(256, 96);
  auto sheet = Source(sheetPixels);
  RandomRounds(20261218, 200, 200, 120, [&](TDGCSurface& dest, TPixels& expected, auto& random) {
    auto pick = [&](int32_t lo, int32_t hi) { return Pick(random, lo, hi); };
    if (pick(0, 3) != 0) dest.SetClipRect(RandomRect(random, dest.Width(), dest.Height(), 20));
    const TRect& clip = dest.ClipRect();
    for (int draw = 0; draw < 6; ++draw) {
      const bool transparent = pick(0, 1);
      const TRect cell = pick(0, 5) == 0 ? TRect{0, 0, 256, 96} : RandomRect(random, 256, 96);
      const int32_t x = pick(-cell.Width() - 10, dest.Width() + 10),
                    y = pick(-cell.Height() - 10, dest.Height() + 10);
      switch (pick(0, 3)) {
        case 0:
          dest.TileDraw(x % 40, y % 30, *sheet, transparent);
          ReferenceTile(expected, clip, x % 40, y % 30, sheetPixels, transparent);
          break;
        case 1:
          dest.Draw(x, y, *sheet, transparent);
          ReferenceDraw(expected, clip, x, y, sheetPixels, transparent);
          break;
        default:
          dest.Draw(x, y, *sheet, cell, transparent);
          ReferenceDraw(expected, clip, x, y, sheetPixels, cell, transparent);
      }
    }
  });
}

QUORVANE_ON_EVERY_LOOP_SET(DrawPartOnEveryLoopSet);

struct TPartCase {
  const char* Name;
  TRect Cell;
  int32_t X, Y;
  TRect Clip;
  int BltFastCalls;  // 0 when nothing of the cell lies inside the clip rectangle
};

const TRect kWhole{kMin, kMin, kMax, kMax};  // cut to the surface: the whole of it

TEST_F(DrawPartTest, PartDrawCopiesExactlyTheCellsPartInsideClipRect) {
  const TPartCase cases[] = {
      {"a cell inside", {64, 32, 96, 64}, 100, 50, kWhole, 1},
      {"the sheet's bottom-right cell", {224, 64, 256, 96}, 0, 0, kWhole, 1},
      {"the whole sheet", {0, 0, 256, 96}, 10, 20, kWhole, 1},
      {"cut on the left and top", {64, 32, 96, 64}, -10, -5, kWhole, 1},
      {"cut on the right and bottom", {64, 32, 96, 64}, 630, 475, kWhole, 1},
      {"ending on the clip's right and bottom edges",
       {64, 32, 96, 64},
       268,
       168,
       {100, 100, 300, 200},
       1},
      {"overhanging the clip on every side", {0, 0, 256, 96}, 90, 90, {100, 100, 300, 150}, 1},
      {"touching the clip's left edge", {64, 32, 96, 64}, 68, 120, {100, 100, 300, 200}, 0},
      {"inside the surface, outside the clip", {64, 32, 96, 64}, 0, 0, {100, 100, 300, 200}, 0},
      {"an empty clip", {64, 32, 96, 64}, 0, 0, {700, 0, 800, 10}, 0},
      {"a cell of no width", {50, 10, 50, 40}, 10, 10, kWhole, 0},
      {"a cell of no height on the sheet's edge", {0, 96, 256, 96}, 10, 10, kWhole, 0},
      {"at the smallest position", {0, 0, 256, 96}, kMin, kMin, kWhole, 0},
      {"near the largest position", {0, 0, 256, 96}, kMax - 100, kMax, kWhole, 0},
      {"reaching in from far left", {0, 0, 256, 96}, -255, 0, kWhole, 1},
  };
  const TPixels sheetPixels = SheetPattern(256, 96);
  auto sheet = Source(sheetPixels);
  for (bool transparent : {false, true})
    for (const TPartCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + (transparent ? ", transparent" : ""));
      m_dest->Erase(kMarker);
      m_dest->SetClipRect(c.Clip);
      const int64_t before = m_probe.Calls(TDriverOperation::BltFast);
      m_dest->Draw(c.X, c.Y, *sheet, c.Cell, transparent);
      EXPECT_EQ(m_probe.Calls(TDriverOperation::BltFast) - before, c.BltFastCalls);
      TPixels expected = MarkedScreen();
      ReferenceDraw(expected, m_dest->ClipRect(), c.X, c.Y, sheetPixels, c.Cell, transparent);
      EXPECT_EQ(FirstDifference(expected, Read(*m_dest)), "");
    }
}

struct TBadCell {
  TRect Cell;
  const char* Text;
};

TEST_F(DrawPartTest, ACellNotInsideTheSourceOrInvertedRaisesAndDrawsNothing) {
  const char* inverted = "Draw: inverted source rectangle";
  const char* outside = "Draw: source rectangle outside the source";
  const TBadCell cases[] = {
      {{20, 0, 10, 10}, inverted},         {{0, 20, 10, 10}, inverted},
      {{kMax, 0, kMin, 10}, inverted},     {{-1, 0, 10, 10}, outside},
      {{0, -1, 10, 10}, outside},          {{250, 0, 257, 10}, outside},
      {{0, 90, 10, 97}, outside},          {{300, 0, 310, 10}, outside},
      {{kMin, kMin, kMax, kMax}, outside}, {{0, 0, kMax, 96}, outside},
      {{kMin, 0, 10, 10}, outside},
  };
  auto sheet = Source(SheetPattern(256, 96));
  const int64_t before = m_probe.Calls(TDriverOperation::BltFast);
  for (const TBadCell& c : cases) {
    SCOPED_TRACE(std::to_string(c.Cell.Left) + ", " + std::to_string(c.Cell.Top) + ", " +
                 std::to_string(c.Cell.Right) + ", " + std::to_string(c.Cell.Bottom));
    try {
      m_dest->Draw(10, 10, *sheet, c.Cell, false);
      ADD_FAILURE() << "no exception";
    } catch (const EDGCSurface& e) {
      EXPECT_STREQ(e.what(), c.Text);
    }
  }
  EXPECT_EQ(m_probe.Calls(TDriverOperation::BltFast), before);
  EXPECT_EQ(Read(*m_dest).Values, MarkedScreen().Values);
}

struct TClipCase {
  TRect Given, Kept;
};

TEST_F(DrawPartTest, SetClipRectKeepsThePartOnTheSurfaceAndResetGivesTheWholeBack) {
  const TClipCase cases[] = {
      {{10, 20, 300, 200}, {10, 20, 300, 200}},
      {{-50, -60, 100, 90}, {0, 0, 100, 90}},
      {{600, 400, 900, 700}, {600, 400, 640, 480}},
      {kWhole, {0, 0, 640, 480}},
      {{700, 0, 800, 10}, {}},
      {{640, 0, 700, 480}, {}},
      {{5, 5, 5, 100}, {}},
      {{kMin, kMin, kMin, kMin}, {}},
  };
  for (const TClipCase& c : cases) {
    m_dest->SetClipRect(c.Given);
    EXPECT_EQ(m_dest->ClipRect(), c.Kept) << c.Given.Left << ", " << c.Given.Top;
  }
  m_dest->SetClipRect({10, 20, 30, 40});
  for (const TRect& inverted : {TRect{30, 20, 10, 40}, TRect{10, 40, 30, 20}}) {
    try {
      m_dest->SetClipRect(inverted);
      ADD_FAILURE() << "no exception";
    } catch (const EDGCSurface& e) {
      EXPECT_STREQ(e.what(), "SetClipRect: inverted rectangle");
    }
    EXPECT_EQ(m_dest->ClipRect(), (TRect{10, 20, 30, 40}));
  }
  m_dest->ResetClipRect();
  EXPECT_EQ(m_dest->ClipRect(), m_dest->BoundsRect());
}

// Erase and the canvas keep to the whole surface, whatever the clip rectangle: a program
// clears the screen and writes its text as before.
TEST_F(DrawPartTest, EraseAndTheCanvasIgnoreTheClipRect) {
  m_dest->SetClipRect({100, 100, 200, 200});
  m_dest->Erase(7);
  EXPECT_EQ(Read(*m_dest).Values, std::vector<uint8_t>(640 * 480, 7));
  {
    const TScopedCanvas canvas(*m_dest);
    canvas->Font().Color = clBlue;
    canvas->Brush().Color = clYellow;
    canvas->TextOut(0, 0, "Clip");
  }
  const TPixels screen = Read(*m_dest);
  int changed = 0;
  for (int32_t y = 0; y < 13; ++y)
    for (int32_t x = 0; x < 20; ++x) changed += screen.At(x, y) != 7;
  EXPECT_GT(changed, 0);
}

}  // namespace
}  // namespace surface_testing

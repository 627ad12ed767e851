// Filled rectangles and lines, cut to the clip rectangle, against per-pixel references: every
// pixel of the destination is compared. Fills run on each set of blit loops; lines are checked
// from ends anywhere in the 32-bit range, where only the part inside may cost anything.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "quorvane/engine/surface/surface_scopes.h"
#include "tests/engine/surface/draw_reference.h"

using namespace quorvane;

namespace surface_testing {
namespace {

using FillLineTest = DrawFixture;
using FillOnEveryLoopSet = DrawOnEveryLoopSet;

void ReferenceFill(TPixels& dest, const TRect& clip, const TRect& rect, uint8_t colour) {
  for (int32_t y = 0; y < dest.Height; ++y)
    for (int32_t x = 0; x < dest.Width; ++x)
      if (x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom && x >= clip.Left &&
          x < clip.Right && y >= clip.Top && y < clip.Bottom)
        dest.At(x, y) = colour;
}

// The line's definition, taken column by column (row by row for a steep line) over the
// clip rectangle with exact 128-bit arithmetic: at major coordinate c between the ends, the
// minor coordinate is the start's plus round((c - start) * rise / run), halves rounded away
// from the end with the smaller major coordinate.
void ReferenceLine(TPixels& dest, const TRect& clip, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                   uint8_t colour) {
  __extension__ typedef __int128 Wide;  // exact products of 32-bit distances
  const bool wide =
      (x2 > x1 ? Wide(x2) - x1 : Wide(x1) - x2) >= (y2 > y1 ? Wide(y2) - y1 : Wide(y1) - y2);
  Wide a1 = wide ? x1 : y1, b1 = wide ? y1 : x1, a2 = wide ? x2 : y2, b2 = wide ? y2 : x2;
  if (a2 < a1) {
    std::swap(a1, a2);
    std::swap(b1, b2);
  }
  const Wide run = a2 - a1, rise = b2 - b1;
  const int32_t low = wide ? clip.Left : clip.Top, high = wide ? clip.Right : clip.Bottom;
  for (Wide c = std::max<Wide>(low, a1); c < high && c <= a2; ++c) {
    Wide offset = 0;
    if (run != 0) {  // floor((2 * i * |rise| + run) / (2 * run)), with the sign of rise
      const Wide i = c - a1, steps = (2 * i * (rise < 0 ? -rise : rise) + run) / (2 * run);
      offset = rise < 0 ? -steps : steps;
    }
    const Wide minor = b1 + offset;
    const Wide x = wide ? c : minor, y = wide ? minor : c;
    if (x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom)
      dest.At(int32_t(x), int32_t(y)) = colour;
  }
}

TEST_P(FillOnEveryLoopSet, FillsMatchTheReferenceInsideAnyClipRect) {
  RandomRounds(1218, 200, 300, 60, [&](TDGCSurface& dest, TPixels& expected, auto& random) {
    auto pick = [&](int32_t lo, int32_t hi) { return Pick(random, lo, hi); };
    const int32_t width = dest.Width(), height = dest.Height();
    if (pick(0, 2) != 0) {
      const int32_t left = pick(-10, width), top = pick(-10, height);
      dest.SetClipRect({left, top, pick(left, width + 10), pick(top, height + 10)});
    }
    for (int fill = 0; fill < 6; ++fill) {
      const int32_t left = pick(-20, width + 5), top = pick(-20, height + 5);
      const TRect rect = pick(0, 9) == 0
                             ? TRect{kMin, top, kMax, top + 3}
                             : TRect{left, top, pick(left, width + 20), pick(top, height + 20)};
      const uint8_t colour = uint8_t(pick(0, 254));
      dest.FillRect(rect, colour);
      ReferenceFill(expected, dest.ClipRect(), rect, colour);
    }
  });
}

QUORVANE_ON_EVERY_LOOP_SET(FillOnEveryLoopSet);

struct TFillCase {
  const char* Name;
  TRect Rect;
  int BltCalls;  // 0 when the rectangle has nothing inside the clip rectangle
};

TEST_F(FillLineTest, FillRectFillsOnlyInsideTheClipRect) {
  const TRect clip{100, 50, 500, 400};
  const TFillCase cases[] = {
      {"inside", {120, 60, 300, 70}, 1},
      {"overhanging every side", {-5, -5, 700, 500}, 1},
      {"the whole 32-bit plane", {kMin, kMin, kMax, kMax}, 1},
      {"ending on the clip's edges", {400, 300, 500, 400}, 1},
      {"touching the clip's right edge", {500, 60, 600, 70}, 0},
      {"of no width", {200, 60, 200, 300}, 0},
      {"outside, far off", {kMin, kMin, kMin + 10, kMin + 10}, 0},
  };
  for (const TFillCase& c : cases) {
    SCOPED_TRACE(c.Name);
    m_dest->Erase(kMarker);
    m_dest->SetClipRect(clip);
    const int64_t before = m_probe.Calls(TDriverOperation::Blt);
    m_dest->FillRect(c.Rect, 9);
    EXPECT_EQ(m_probe.Calls(TDriverOperation::Blt) - before, c.BltCalls);
    TPixels expected = MarkedScreen();
    ReferenceFill(expected, clip, c.Rect, 9);
    EXPECT_EQ(FirstDifference(expected, Read(*m_dest)), "");
  }
  for (const TRect& inverted :
       {TRect{30, 20, 10, 40}, TRect{10, 40, 30, 20}, TRect{kMax, 0, kMin, 1}}) {
    try {
      m_dest->FillRect(inverted, 9);
      ADD_FAILURE() << "no exception";
    } catch (const EDGCSurface& e) {
      EXPECT_STREQ(e.what(), "FillRect: inverted rectangle");
    }
  }
}

struct TLineCase {
  const char* Name;
  int32_t X1, Y1, X2, Y2;
};

// Lines of every direction and slope, whole and cut by a clip rectangle, from ends near the
// surface and anywhere in the 32-bit range; each drawn both ways round onto a fresh surface.
TEST_F(FillLineTest, LinesMatchTheReferenceWhicheverEndComesFirst) {
  std::vector<TLineCase> cases = {
      {"a point", 10, 20, 10, 20},
      {"horizontal", 5, 7, 300, 7},
      {"vertical", 9, 3, 9, 400},
      {"diagonal", 0, 0, 479, 479},
      {"shallow, with ties", 0, 0, 10, 5},
      {"steep, with ties", 3, 1, 7, 9},
      {"shallow, falling", 10, 300, 600, 250},
      {"steep, falling left", 200, 10, 180, 470},
      {"through the whole plane", kMin, kMin, kMax, kMax},
      {"horizontal, end to end", kMin, 7, kMax, 7},
      {"shallow from far off", kMin, -1000, kMax, 1000},
      {"steep from far off", 3, kMin, 600, kMax},
      {"nearly diagonal from far off", kMin + 1, kMin, kMax, kMax - 3},
      {"wholly outside", -100, -50, -1, 479},
  };
  std::mt19937 random(38);
  for (int i = 0; i < 60; ++i)
    cases.push_back({"random", Pick(random, -50, 690), Pick(random, -50, 530),
                     Pick(random, -50, 690), Pick(random, -50, 530)});
  for (const TRect& clip : {TRect{0, 0, 640, 480}, TRect{31, 17, 400, 333}})
    for (const TLineCase& c : cases) {
      SCOPED_TRACE(std::string(c.Name) + " (" + std::to_string(c.X1) + ", " + std::to_string(c.Y1) +
                   ") to (" + std::to_string(c.X2) + ", " + std::to_string(c.Y2) + ")");
      TPixels expected = MarkedScreen();
      ReferenceLine(expected, clip, c.X1, c.Y1, c.X2, c.Y2, 3);
      for (bool reversed : {false, true}) {
        m_dest->Erase(kMarker);
        m_dest->SetClipRect(clip);
        if (reversed)
          m_dest->DrawLine(c.X2, c.Y2, c.X1, c.Y1, 3);
        else
          m_dest->DrawLine(c.X1, c.Y1, c.X2, c.Y2, 3);
        EXPECT_EQ(FirstDifference(expected, Read(*m_dest)), "") << (reversed ? "reversed" : "");
      }
    }
}

// What the rounding rule means on the screen: both ends drawn, one pixel a column on a
// 45-degree line, nothing beside it.
TEST_F(FillLineTest, ALineFromCornerToCornerThroughTheWholePlaneIsTheDiagonal) {
  m_dest->DrawLine(kMax, kMax, kMin, kMin, 4);
  m_dest->DrawLine(600, 10, 630, 12, 5);
  const TPixels screen = Read(*m_dest);
  for (int32_t y = 0; y < 480; ++y)
    for (int32_t x = 0; x < 480; ++x) ASSERT_EQ(screen.At(x, y), x == y ? 4 : kMarker);
  EXPECT_EQ(screen.At(600, 10), 5);
  EXPECT_EQ(screen.At(630, 12), 5);
}

// A line that misses the clip rectangle locks nothing; one that reaches it on a locked
// surface raises.
TEST_F(FillLineTest, ALineLocksTheSurfaceOnlyWhenSomeOfItIsInside) {
  m_dest->SetClipRect({100, 100, 200, 200});
  const int64_t before = m_probe.Calls(TDriverOperation::Lock);
  m_dest->DrawLine(0, 0, 99, 400, 1);
  m_dest->DrawLine(kMin, 99, kMax, 99, 1);
  EXPECT_EQ(m_probe.Calls(TDriverOperation::Lock), before);
  const TLockedSurface locked(*m_dest);
  try {
    m_dest->DrawLine(0, 150, 300, 150, 1);
    ADD_FAILURE() << "no exception";
  } catch (const EDGCSurface& e) {
    EXPECT_STREQ(e.what(), "DrawLine (Lock) Failed");
  }
}

}  // namespace
}  // namespace surface_testing

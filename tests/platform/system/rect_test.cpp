// Rectangle intersection: clipping a destination by a clip rectangle is the same as the four
// strict trims the drawing code needs, and touching rectangles do not overlap.
#include "quorvane/platform/system/rect.h"

#include <gtest/gtest.h>

namespace quorvane {
// Checks rectangle intersection against a plain reference that trims one edge at a time, first on
// named cases and then over a whole grid of small rectangles. Right and bottom edges are
// exclusive, so rectangles that merely share an edge have no overlap, and the result is then all
// zeros. The remaining tests cover swapped and aliased arguments, sizes, containment and moves
// near the largest coordinate.
inline namespace platform {
namespace {

// Each edge that lies outside the clip is moved onto it; nothing left means empty.
bool StrictTrims(TRect rect, const TRect& clip, TRect& trimmed) {
  if (rect.Left < clip.Left) rect.Left = clip.Left;
  if (rect.Top < clip.Top) rect.Top = clip.Top;
  if (rect.Right > clip.Right) rect.Right = clip.Right;
  if (rect.Bottom > clip.Bottom) rect.Bottom = clip.Bottom;
  if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) return false;
  trimmed = rect;
  return true;
}

struct TClipCase {
  const char* name;
  TRect rect;
  TRect clip;
  bool overlaps;
  TRect expected;  // zeros when there is no overlap
};

const TRect kClip{0, 0, 640, 480};

const TClipCase kCases[] = {
    {"inside", {10, 20, 110, 220}, kClip, true, {10, 20, 110, 220}},
    {"equal", kClip, kClip, true, kClip},
    {"covers the clip", {-5, -5, 700, 500}, kClip, true, kClip},
    {"over the left edge", {-30, 10, 20, 50}, kClip, true, {0, 10, 20, 50}},
    {"over the top edge", {10, -30, 50, 20}, kClip, true, {10, 0, 50, 20}},
    {"over the right edge", {600, 10, 700, 50}, kClip, true, {600, 10, 640, 50}},
    {"over the bottom edge", {10, 450, 50, 520}, kClip, true, {10, 450, 50, 480}},
    {"over a corner", {630, 470, 650, 490}, kClip, true, {630, 470, 640, 480}},
    {"one pixel in", {639, 479, 700, 500}, kClip, true, {639, 479, 640, 480}},
    {"touching the left", {-20, 10, 0, 50}, kClip, false, {}},
    {"touching the top", {10, -20, 50, 0}, kClip, false, {}},
    {"touching the right", {640, 10, 700, 50}, kClip, false, {}},
    {"touching the bottom", {10, 480, 50, 500}, kClip, false, {}},
    {"apart", {1000, 1000, 1100, 1100}, kClip, false, {}},
    {"zero width", {10, 10, 10, 50}, kClip, false, {}},
    {"inverted", {50, 50, 10, 10}, kClip, false, {}},
    {"empty clip", {10, 10, 50, 50}, {20, 20, 20, 40}, false, {}},
    {"offset clip", {0, 0, 100, 100}, {50, -10, 60, 30}, true, {50, 0, 60, 30}},
};

TEST(RectTest, IntersectionEqualsTheFourStrictTrims) {
  for (const TClipCase& test : kCases) {
    SCOPED_TRACE(test.name);
    // Starts from a value no case expects, so a missing overlap must be seen to overwrite it with
    // zeros.
    TRect dest{7, 7, 7, 7};
    EXPECT_EQ(IntersectRect(dest, test.rect, test.clip), test.overlaps);
    EXPECT_EQ(dest, test.expected);
    TRect trimmed{};
    EXPECT_EQ(StrictTrims(test.rect, test.clip, trimmed), test.overlaps);
    EXPECT_EQ(trimmed, test.expected);
    EXPECT_EQ(test.rect.Intersected(test.clip).IsEmpty(), !test.overlaps);
  }
}

// Every rectangle with corners in a small grid, against clips of every shape.
TEST(RectTest, IntersectionEqualsTheTrimsOverAWholeGrid) {
  // In turn: a clip inside the grid, a wide flat one, one of zero width that overlaps nothing, and
  // one that encloses the grid, where only empty or inverted rectangles fail. Each meets 6 * 6 * 6
  // * 6 = 1296 rectangles.
  const TRect clips[] = {{1, 1, 3, 3}, {0, 2, 4, 3}, {2, 0, 2, 4}, {-1, -1, 5, 5}};
  for (const TRect& clip : clips) {
    for (int l = -1; l <= 4; ++l)
      for (int t = -1; t <= 4; ++t)
        for (int r = -1; r <= 4; ++r)
          for (int b = -1; b <= 4; ++b) {
            const TRect rect{l, t, r, b};
            TRect dest;
            TRect trimmed{};
            const bool overlaps = IntersectRect(dest, rect, clip);
            ASSERT_EQ(overlaps, StrictTrims(rect, clip, trimmed)) << l << t << r << b;
            ASSERT_EQ(dest, trimmed) << l << t << r << b;
          }
  }
}

TEST(RectTest, IntersectionIsSymmetricAndMayWriteOverItsInput) {
  for (const TClipCase& test : kCases) {
    SCOPED_TRACE(test.name);
    TRect swapped;
    EXPECT_EQ(IntersectRect(swapped, test.clip, test.rect), test.overlaps);
    EXPECT_EQ(swapped, test.expected);
    TRect inPlace = test.rect;
    // The destination is also the first input, so the result is right only if no input edge is
    // read after it has been overwritten.
    EXPECT_EQ(IntersectRect(inPlace, inPlace, test.clip), test.overlaps);
    EXPECT_EQ(inPlace, test.expected);
  }
}

TEST(RectTest, BoundsAndSizes) {
  const TRect rect = Bounds(10, 20, 118, 174);
  // Bounds takes a position and a size: 10 + 118 = 128 and 20 + 174 = 194.
  EXPECT_EQ(rect, (TRect{10, 20, 128, 194}));
  EXPECT_EQ(rect.Width(), 118);
  EXPECT_EQ(rect.Height(), 174);
  EXPECT_TRUE(Bounds(5, 5, 0, 10).IsEmpty());
}

TEST(RectTest, ContainsOnlyWhatLiesWhollyInsideAndIsNotInverted) {
  const TRect outer{0, 0, 640, 480};
  const struct {
    TRect Inner;
    bool Contained;
  } cases[] = {
      {{0, 0, 640, 480}, true},   {{10, 20, 30, 40}, true}, {{640, 0, 640, 480}, true},
      {{-1, 0, 10, 10}, false},   {{0, -1, 10, 10}, false}, {{630, 0, 641, 10}, false},
      {{0, 470, 10, 481}, false}, {{20, 0, 10, 10}, false}, {{0, 20, 10, 10}, false},
  };
  for (const auto& test : cases)
    EXPECT_EQ(outer.Contains(test.Inner), test.Contained)
        << test.Inner.Left << "," << test.Inner.Top << "," << test.Inner.Right << ","
        << test.Inner.Bottom;
}

TEST(RectTest, MovedToKeepsTheSizeAndStopsAtTheLargestCoordinate) {
  const TRect rect{5, 6, 123, 180};
  EXPECT_EQ(rect.MovedTo(10, 20), Bounds(10, 20, 118, 174));
  constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
  // Left + 118 would pass the largest int32_t, so Right stops there and the width shrinks to 5.
  // Top is already at the limit, which leaves a height of 0.
  EXPECT_EQ(rect.MovedTo(kLargest - 5, kLargest),
            (TRect{kLargest - 5, kLargest, kLargest, kLargest}));
  // Because Right stops at the limit and does not wrap to a negative number, the moved rectangle
  // still counts as outside the screen-sized one.
  EXPECT_FALSE((TRect{0, 0, 640, 480}).Contains(rect.MovedTo(kLargest - 5, 0)));
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

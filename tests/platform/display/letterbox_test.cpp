// Placing the 640 x 480 picture in outputs of common sizes: whole-factor letterboxing, and the
// largest size where the whole factor leaves much of the output empty.
#include "quorvane/platform/display/letterbox.h"

#include <gtest/gtest.h>

namespace quorvane {
inline namespace platform {
namespace {

struct TLetterboxCase {
  int32_t OutputWidth, OutputHeight;
  TRect Expected;
};

TEST(LetterboxRectTest, LargestWholeFactorCentredInBlack) {
  const TLetterboxCase cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1920, 1080, {320, 60, 1600, 1020}},
      {1280, 1024, {0, 32, 1280, 992}},
      {2560, 1440, {320, 0, 2240, 1440}},
      {1279, 959, {319, 239, 959, 719}},
      {320, 480, {0, 120, 320, 360}},
      {0, 480, {0, 0, 0, 0}},
  };
  for (const TLetterboxCase& test : cases)
    EXPECT_EQ(LetterboxRect(test.OutputWidth, test.OutputHeight, 640, 480), test.Expected)
        << test.OutputWidth << "x" << test.OutputHeight;
}

struct TPlaceCase {
  int32_t OutputWidth, OutputHeight;
  TPictureSize Size;
  TRect Expected;
  int32_t Factor;
};

TEST(PlacePictureTest, TheWholeFactorWhereItFillsWellTheLargestSizeElsewhere) {
  constexpr auto best = TPictureSize::Best, whole = TPictureSize::Whole, fill = TPictureSize::Fill;
  const TPlaceCase cases[] = {
      // A maximised window on a 1920 x 1080 desktop: 1x would fill half the height.
      {1920, 947, best, {329, 0, 1591, 947}, 0},
      {1920, 947, whole, {640, 233, 1280, 713}, 1},
      {1920, 947, fill, {329, 0, 1591, 947}, 0},
      // 2x fills 97 % of 1320 x 990.
      {1320, 990, best, {20, 15, 1300, 975}, 2},
      {1320, 990, fill, {0, 0, 1320, 990}, 0},
      // 2x is 89 % of the largest size on a 1080-line screen.
      {1920, 1080, best, {320, 60, 1600, 1020}, 2},
      {1920, 1080, fill, {240, 0, 1680, 1080}, 0},
      {1600, 1300, best, {0, 50, 1600, 1250}, 0},
      // Either side of 85 %: 1 / 1.175 and 1 / 1.1766.
      {752, 564, best, {56, 42, 696, 522}, 1},
      {753, 565, best, {0, 0, 753, 564}, 0},
      {700, 500, best, {30, 10, 670, 490}, 1},
      {700, 500, fill, {17, 0, 683, 500}, 0},
      // A whole multiple is the largest size too.
      {640, 480, fill, {0, 0, 640, 480}, 1},
      {1280, 960, fill, {0, 0, 1280, 960}, 2},
      {1280, 960, best, {0, 0, 1280, 960}, 2},
      // Phones' screens, sideways and upright.
      {2400, 1080, best, {560, 60, 1840, 1020}, 2},
      {1080, 2340, best, {0, 765, 1080, 1575}, 0},
      {1080, 2340, whole, {220, 930, 860, 1410}, 1},
      // Smaller than the picture: scaled down to fit at every size.
      {390, 844, whole, {0, 276, 390, 568}, 0},
      {390, 844, best, {0, 276, 390, 568}, 0},
      {0, 480, best, {0, 0, 0, 0}, 0},
  };
  for (const TPlaceCase& test : cases) {
    const TPicturePlace place =
        PlacePicture(test.OutputWidth, test.OutputHeight, 640, 480, test.Size);
    EXPECT_EQ(place.Rect, test.Expected)
        << test.OutputWidth << "x" << test.OutputHeight << " size " << int(test.Size);
    EXPECT_EQ(place.Factor, test.Factor)
        << test.OutputWidth << "x" << test.OutputHeight << " size " << int(test.Size);
  }
}

// The window's point to the picture's pixel: through a 2x letterbox, a fractional fill, and
// off the picture onto its nearest edge.
TEST(PicturePointTest, ThroughTheScaleAndTheBarsOntoTheNearestEdge) {
  struct TCase {
    int32_t X, Y;
    TRect Place;
    TPoint Expected;
  };
  const TRect twice{320, 60, 1600, 1020}, fractional{329, 0, 1591, 947};
  const TCase cases[] = {
      {320, 60, twice, {0, 0}},
      {321, 61, twice, {0, 0}},
      {322, 62, twice, {1, 1}},
      {1599, 1019, twice, {639, 479}},
      {1600, 1020, twice, {639, 479}},   // one past the picture
      {0, 0, twice, {0, 0}},             // on the bar above and left
      {1919, 500, twice, {639, 220}},    // on the bar to the right
      {-40000, 70000, twice, {0, 479}},  // far outside, as a captured pointer may go
      {329, 0, fractional, {0, 0}},
      {960, 473, fractional, {320, 239}},
      {1590, 946, fractional, {639, 479}},
      {INT32_MIN, INT32_MAX, fractional, {0, 479}},
      {5, 5, TRect{}, {0, 0}},  // nothing shown yet
  };
  for (const TCase& test : cases)
    EXPECT_EQ(PicturePoint(test.X, test.Y, test.Place, 640, 480), test.Expected)
        << test.X << "," << test.Y;
  EXPECT_EQ(PicturePoint(10, 10, twice, 0, 480), TPoint{});
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

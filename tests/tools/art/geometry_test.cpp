// The art generator's integer geometry: the sine table, directions as the poses use them, the
// integer square root.
#include "tools/art/geometry.h"

#include <gtest/gtest.h>

namespace {

using art::TPoint;

// Sines are scaled by 16384, so sin 30 = 0.5 is 8192. Angles outside 0 to 359 wrap: 750 degrees
// counts as 30.
TEST(ArtGeometry, SineFollowsTheTableInEveryQuadrant) {
  const struct {
    int Degrees;
    int64_t Sine;
  } cases[] = {{0, 0},       {30, 8192},    {90, 16384},  {150, 8192},   {180, 0},
               {210, -8192}, {270, -16384}, {330, -8192}, {-90, -16384}, {720 + 30, 8192}};
  for (const auto& c : cases) EXPECT_EQ(art::SinQ14(c.Degrees), c.Sine) << c.Degrees << " degrees";
}

TEST(ArtGeometry, CosineFollowsTheTableInEveryQuadrant) {
  const struct {
    int Degrees;
    int64_t Cosine;
  } cases[] = {{0, 16384},   {60, 8192}, {90, 0},     {120, -8192}, {180, -16384},
               {240, -8192}, {270, 0},   {300, 8192}, {-60, 8192},  {720 + 60, 8192}};
  for (const auto& c : cases)
    EXPECT_EQ(art::CosQ14(c.Degrees), c.Cosine) << c.Degrees << " degrees";
}

TEST(ArtGeometry, DirectionsPointDownForwardUpAndBack) {
  // Y grows downward, so 0 degrees is (0, +length) and 180 is (0, -length).
  const struct {
    int Degrees;
    TPoint Expected;
  } cases[] = {{0, {0, 640}}, {90, {640, 0}}, {180, {0, -640}}, {-90, {-640, 0}}};
  for (const auto& c : cases) {
    const TPoint p = art::Direction(c.Degrees, 640);
    EXPECT_EQ(p.X, c.Expected.X) << c.Degrees << " degrees";
    EXPECT_EQ(p.Y, c.Expected.Y) << c.Degrees << " degrees";
  }
  // Across an upward direction, positive is forward (right).
  const TPoint p = art::Local({100, 100}, 180, 64, 32);
  // The 64 runs along the direction, here up: 100 - 64 = 36. The 32 runs across it: 100 + 32 =
  // 132.
  EXPECT_EQ(p.X, 132);
  EXPECT_EQ(p.Y, 36);
}

TEST(ArtGeometry, IntegerSquareRootIsTheFloor) {
  // Negative input gives 0. In the last row 2^62 - 1 is one short of the square of 2^31, so the
  // root is 2^31 - 1; a double would round the input up to 2^62 and yield 2^31.
  const int64_t cases[][2] = {
      {-5, 0}, {0, 0},  {1, 1},    {3, 1},
      {4, 2},  {99, 9}, {100, 10}, {(int64_t{1} << 62) - 1, (int64_t{1} << 31) - 1}};
  for (const auto& c : cases) EXPECT_EQ(art::ISqrt(c[0]), c[1]) << c[0];
}

}  // namespace

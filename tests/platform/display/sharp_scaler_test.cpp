// Crisp scaling by a factor that is not whole, against the picture enlarged pixel for pixel by
// the next whole factor and filtered down linearly in floating point: the same colours within
// rounding, each source pixel's interior exactly its own colour, nothing outside the target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "quorvane/platform/display/palette_scaler.h"

namespace quorvane {
inline namespace platform {
namespace {

constexpr uint32_t kMarker = 0xDEADBEEF;

// The linear filter's taps in the enlarged picture along one side, as a GPU samples a texture
// of enlarged pixels drawn onto targetSize pixels: first tap and the second's weight.
std::pair<int32_t, double> LinearTap(int32_t x, int32_t sourceSize, int32_t targetSize) {
  const int32_t enlarged = sourceSize * ((targetSize + sourceSize - 1) / sourceSize);
  const double u = std::clamp((x + 0.5) * enlarged / targetSize - 0.5, 0.0, double(enlarged - 1));
  const int32_t j = int32_t(std::floor(u));
  return {j, u - j};
}

// The reference: colour channel by channel, from the enlarged picture's four taps.
uint32_t Reference(const std::vector<uint32_t>& enlarged, int32_t enlargedWidth,
                   int32_t enlargedHeight, std::pair<int32_t, double> column,
                   std::pair<int32_t, double> row) {
  auto at = [&](int32_t x, int32_t y) {
    return enlarged[size_t(std::min(y, enlargedHeight - 1)) * enlargedWidth +
                    std::min(x, enlargedWidth - 1)];
  };
  uint32_t colour = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    auto channel = [&](int32_t x, int32_t y) { return double((at(x, y) >> shift) & 0xFF); };
    const auto [x, s] = column;
    const auto [y, t] = row;
    const double top = channel(x, y) * (1 - s) + channel(x + 1, y) * s;
    const double bottom = channel(x, y + 1) * (1 - s) + channel(x + 1, y + 1) * s;
    colour |= uint32_t(std::lround(top * (1 - t) + bottom * t)) << shift;
  }
  return colour;
}

// The largest difference of two colours' channels.
int Difference(uint32_t a, uint32_t b) {
  int largest = 0;
  for (int shift = 0; shift < 32; shift += 8)
    largest = std::max(largest, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return largest;
}

// Whether target pixel x covers part of one source pixel only.
bool Inside(int32_t x, int32_t sourceSize, int32_t targetSize) {
  return int64_t(x) * sourceSize / targetSize == (int64_t(x + 1) * sourceSize - 1) / targetSize;
}

TEST(SharpScalerTest, ThePictureEnlargedByTheNextWholeFactorAndFilteredDown) {
  std::mt19937 random(11);
  TPaletteLookup lookup;
  for (uint32_t& entry : lookup) entry = random() & 0xFFFFFF00u;  // never the marker
  const struct {
    int32_t Width, Height, TargetWidth, TargetHeight;
  } cases[] = {
      {640, 480, 1262, 947},  // a maximised window on a 1080-line desktop
      {640, 480, 1320, 990},  // just above 2x
      {640, 480, 1440, 1080}, {7, 5, 17, 12}, {7, 5, 14, 11},  // a whole 2x across, not down
      {70, 2, 71, 3},                                          // just above 1x
      {1, 1, 3, 2},           {3, 2, 29, 7},  // runs of nine or ten pixels of a colour: the
                                              // widening a pixel at a time
  };
  for (const auto& test : cases) {
    const int32_t pitch = test.Width + 5, targetPitch = test.TargetWidth + 3;
    std::vector<uint8_t> source(size_t(pitch) * test.Height);
    for (uint8_t& pixel : source) pixel = uint8_t(random());
    std::vector<uint32_t> target(size_t(targetPitch) * (test.TargetHeight + 1), kMarker);
    ScaleThroughPaletteSharp(
        {.Pixels = source.data(), .Width = test.Width, .Height = test.Height, .Pitch = pitch},
        lookup,
        {.Pixels = target.data(),
         .Pitch = targetPitch * 4,
         .Width = test.TargetWidth,
         .Height = test.TargetHeight});
    // The enlarged picture, pixel for pixel.
    const int32_t factorX = (test.TargetWidth + test.Width - 1) / test.Width;
    const int32_t factorY = (test.TargetHeight + test.Height - 1) / test.Height;
    const int32_t enlargedWidth = test.Width * factorX, enlargedHeight = test.Height * factorY;
    std::vector<uint32_t> enlarged(size_t(enlargedWidth) * enlargedHeight);
    for (int32_t y = 0; y < enlargedHeight; ++y)
      for (int32_t x = 0; x < enlargedWidth; ++x)
        enlarged[size_t(y) * enlargedWidth + x] =
            lookup[source[size_t(y / factorY) * pitch + x / factorX]];
    int difference = 0, blurredInside = 0, outside = 0;
    for (int32_t y = 0; y <= test.TargetHeight; ++y) {
      for (int32_t x = 0; x < targetPitch; ++x) {
        const uint32_t shown = target[size_t(y) * targetPitch + x];
        if (x >= test.TargetWidth || y >= test.TargetHeight) {
          outside += shown != kMarker;
          continue;
        }
        const uint32_t expected = Reference(enlarged, enlargedWidth, enlargedHeight,
                                            LinearTap(x, test.Width, test.TargetWidth),
                                            LinearTap(y, test.Height, test.TargetHeight));
        difference = std::max(difference, Difference(shown, expected));
        if (Inside(x, test.Width, test.TargetWidth) && Inside(y, test.Height, test.TargetHeight)) {
          const int64_t sx = int64_t(x) * test.Width / test.TargetWidth;
          const int64_t sy = int64_t(y) * test.Height / test.TargetHeight;
          blurredInside += shown != lookup[source[size_t(sy) * pitch + sx]];
        }
      }
    }
    const auto name = ::testing::Message() << test.Width << "x" << test.Height << " to "
                                           << test.TargetWidth << "x" << test.TargetHeight;
    EXPECT_LE(difference, 1) << name;
    EXPECT_EQ(blurredInside, 0) << name;
    EXPECT_EQ(outside, 0) << name;
  }
}

// A row of alternating colours at 1.97x, where the linear filter of the picture itself would
// blend nearly every pixel: each of the 639 edges blends one target pixel at most.
TEST(SharpScalerTest, AnEdgeBlendsInOneTargetPixelAtMost) {
  TPaletteLookup lookup{};
  lookup[1] = 0x00FF0000u;
  lookup[2] = 0x000000FFu;
  std::vector<uint8_t> source(640);
  for (size_t x = 0; x < source.size(); ++x) source[x] = uint8_t(1 + x % 2);
  std::vector<uint32_t> target(1262);
  ScaleThroughPaletteSharp(
      {.Pixels = source.data(), .Width = 640, .Height = 1, .Pitch = 640}, lookup,
      {.Pixels = target.data(), .Pitch = 1262 * 4, .Width = 1262, .Height = 1});
  const auto blended = std::count_if(target.begin(), target.end(), [&](uint32_t pixel) {
    return pixel != lookup[1] && pixel != lookup[2];
  });
  EXPECT_GT(blended, 0);
  EXPECT_LE(blended, 639);
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

// The presenter's lookup and whole-factor scaling: every target pixel of the scaled picture is
// the lookup of its source pixel, nothing outside the picture is written. Widths around the
// 64-pixel step of the vector loop cover both its loop and its tail.
#include "quorvane/platform/display/palette_scaler.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quorvane {
inline namespace platform {
namespace {

constexpr uint32_t kMarker = 0xDEADBEEF;

TEST(PaletteScalerTest, EveryTargetPixelIsTheLookupOfItsSourcePixel) {
  std::mt19937 random(5);
  TPaletteLookup lookup;
  for (uint32_t& entry : lookup) entry = random() | 1;  // never the marker
  const struct {
    int32_t Width, Height, Factor;
  } cases[] = {{640, 4, 1}, {640, 3, 2}, {640, 2, 3}, {64, 2, 2}, {63, 2, 3}, {65, 2, 1},
               {130, 3, 2}, {1, 1, 3},   {200, 2, 4}, {70, 2, 5}, {0, 3, 2}};
  for (const auto& test : cases) {
    const int32_t pitch = test.Width + 7;
    std::vector<uint8_t> source(size_t(pitch) * test.Height);
    for (uint8_t& pixel : source) pixel = uint8_t(random());
    const int32_t targetWidth = test.Width * test.Factor + 3,
                  targetHeight = test.Height * test.Factor + 2;
    std::vector<uint32_t> target(size_t(targetWidth) * targetHeight, kMarker);
    ScaleThroughPalette(
        {.Pixels = source.data(), .Width = test.Width, .Height = test.Height, .Pitch = pitch},
        lookup, {.Pixels = target.data(), .Pitch = targetWidth * 4, .Factor = test.Factor});
    int wrong = 0;
    for (int32_t y = 0; y < targetHeight; ++y) {
      for (int32_t x = 0; x < targetWidth; ++x) {
        const bool inside = x < test.Width * test.Factor && y < test.Height * test.Factor;
        const uint32_t expected =
            inside ? lookup[source[size_t(y / test.Factor) * pitch + x / test.Factor]] : kMarker;
        wrong += target[size_t(y) * targetWidth + x] != expected;
      }
    }
    EXPECT_EQ(wrong, 0) << test.Width << "x" << test.Height << " times " << test.Factor;
  }
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

// What the drawing tests share: source pictures, plain per-pixel references for the draws, a
// readable first difference, and a fixture with a marked 640 x 480 destination, on the blit
// loops the driver chose or on each set this processor runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "quorvane/platform/display/blit_loops.h"
#include "tests/engine/surface/surface_fixture.h"

namespace surface_testing {

constexpr uint8_t kMarker = 255;
constexpr uint8_t kKey = 0;
constexpr int32_t kMin = INT32_MIN, kMax = INT32_MAX;  // the ends of every coordinate

// Source pixels that differ from their neighbours, with the key colour on a diagonal grid.
inline TPixels Pattern(int32_t width, int32_t height, uint32_t seed = 1) {
  TPixels pixels{width, height, std::vector<uint8_t>(size_t(width) * size_t(height))};
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      pixels.At(x, y) = (x + 2 * y) % 7 == 0 ? kKey : uint8_t(1 + (x * 13 + y * 29 + seed) % 250);
  return pixels;
}

// A sprite sheet's pixels: in each row an opaque run of a third of the width at a varying
// place, the rest the key. Keyed draws from it go by its opaque spans on the loop sets that
// copy spans.
inline TPixels SheetPattern(int32_t width, int32_t height, uint32_t seed = 1) {
  TPixels pixels{width, height, std::vector<uint8_t>(size_t(width) * size_t(height), kKey)};
  for (int32_t y = 0; y < height; ++y) {
    const int32_t start = int32_t((uint32_t(y) * 37 + seed) % uint32_t(width - width / 3 + 1));
    for (int32_t x = start; x < start + width / 3; ++x)
      pixels.At(x, y) = uint8_t(1 + (x * 11 + y * 7 + seed) % 250);
  }
  return pixels;
}

// The reference: every pixel of part of source that lands inside clip, part's top-left pixel
// at (x, y), is copied, unless transparent skips it.
inline void ReferenceDraw(TPixels& dest, const TRect& clip, int64_t x, int64_t y,
                          const TPixels& source, const TRect& part, bool transparent) {
  for (int32_t sy = part.Top; sy < part.Bottom; ++sy)
    for (int32_t sx = part.Left; sx < part.Right; ++sx) {
      const int64_t dx = x + (sx - part.Left), dy = y + (sy - part.Top);
      if (dx < clip.Left || dx >= clip.Right || dy < clip.Top || dy >= clip.Bottom) continue;
      if (transparent && source.At(sx, sy) == kKey) continue;
      dest.At(int32_t(dx), int32_t(dy)) = source.At(sx, sy);
    }
}

inline void ReferenceDraw(TPixels& dest, const TRect& clip, int64_t x, int64_t y,
                          const TPixels& source, bool transparent) {
  ReferenceDraw(dest, clip, x, y, source, {0, 0, source.Width, source.Height}, transparent);
}

inline void ReferenceTile(TPixels& dest, const TRect& clip, int32_t x, int32_t y,
                          const TPixels& source, bool transparent) {
  for (int64_t row = int64_t(clip.Top) + y; row < clip.Bottom; row += source.Height)
    for (int64_t column = int64_t(clip.Left) + x; column < clip.Right; column += source.Width)
      ReferenceDraw(dest, clip, column, row, source, transparent);
}

inline int32_t Pick(std::mt19937& random, int32_t lo, int32_t hi) {
  return std::uniform_int_distribution<int32_t>(lo, hi)(random);
}

// The first differing pixel, for a readable failure.
inline std::string FirstDifference(const TPixels& expected, const TPixels& actual) {
  for (int32_t y = 0; y < expected.Height; ++y)
    for (int32_t x = 0; x < expected.Width; ++x)
      if (expected.At(x, y) != actual.At(x, y))
        return "(" + std::to_string(x) + ", " + std::to_string(y) + "): expected " +
               std::to_string(expected.At(x, y)) + ", got " + std::to_string(actual.At(x, y));
  return "";
}

class DrawFixture : public SurfaceFixture {
 public:
  void SetUp() override {
    SurfaceFixture::SetUp();
    m_dest = Offscreen(640, 480);
    m_dest->Erase(kMarker);
  }

  // A source surface holding pixels, colour key kKey.
  std::unique_ptr<TDGCSurface> Source(const TPixels& pixels) {
    auto source = Offscreen(pixels.Width, pixels.Height);
    Write(*source, pixels);
    source->SetTransparentColor(kKey);
    return source;
  }
  std::unique_ptr<TDGCSurface> Source(int32_t width, int32_t height, uint32_t seed = 1) {
    return Source(Pattern(width, height, seed));
  }

  TPixels MarkedScreen() const { return {640, 480, std::vector<uint8_t>(640 * 480, kMarker)}; }

  // Rounds of random drawing until the first that differs from the reference: each makes a
  // destination of a random size up to maxWidth x maxHeight filled with kMarker, and its
  // expected pixels, hands both to drawRound with the random numbers, then compares every
  // pixel.
  template <class TDrawRound>
  void RandomRounds(uint32_t seed, int rounds, int32_t maxWidth, int32_t maxHeight,
                    TDrawRound drawRound) {
    std::mt19937 random(seed);
    for (int round = 0; round < rounds; ++round) {
      const int32_t width = Pick(random, 1, maxWidth), height = Pick(random, 1, maxHeight);
      auto dest = Offscreen(width, height);
      dest->Erase(kMarker);
      TPixels expected{width, height,
                       std::vector<uint8_t>(size_t(width) * size_t(height), kMarker)};
      drawRound(*dest, expected, random);
      const std::string difference = FirstDifference(expected, Read(*dest));
      EXPECT_EQ(difference, "") << "round " << round << ": " << width << " x " << height;
      if (!difference.empty()) return;
    }
  }

  std::unique_ptr<TDGCSurface> m_dest;
};

// The fixture with the driver on one set of blit loops, a parameter over every set this
// processor runs: copies, keyed copies, span copies and fills are each set's own code.
class DrawOnEveryLoopSet : public DrawFixture, public ::testing::WithParamInterface<int> {
 public:
  void SetUp() override {
    UseBlitLoops(BlitLoopSet(GetParam()));
    DrawFixture::SetUp();
  }
  void TearDown() override {
    DrawFixture::TearDown();
    UseBlitLoops(m_default);
  }

 private:
  const TBlitLoops& m_default = BlitLoops();
};

#define QUORVANE_ON_EVERY_LOOP_SET(suite)                           \
  INSTANTIATE_TEST_SUITE_P(                                         \
      EveryLoopSet, suite, ::testing::Range(0, BlitLoopSetCount()), \
      [](const auto& info) { return std::string(BlitLoopSet(info.param).Name); })

}  // namespace surface_testing

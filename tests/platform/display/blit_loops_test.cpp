// The fill, copy and keyed copy loops of every instruction set this processor runs, held to the
// plain reference loops over many random rectangles, with guard bytes around each buffer.
#include "quorvane/platform/display/blit_loops.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "tests/platform/display/blit_reference.h"

namespace quorvane {
inline namespace platform {
namespace {

constexpr int kGuard = 64;

struct TBuffer {
  intptr_t Pitch;
  int Height;
  std::vector<uint8_t> Bytes;  // kGuard bytes, Pitch * Height, kGuard bytes

  TBuffer(intptr_t pitch, int height, std::mt19937& random, int distinctValues)
      : Pitch(pitch), Height(height), Bytes(size_t(pitch * height + 2 * kGuard)) {
    for (uint8_t& byte : Bytes) byte = uint8_t(random() % distinctValues);
  }
  uint8_t* At(int x, int y) { return Bytes.data() + kGuard + y * Pitch + x; }
};

class BlitLoopsTest : public ::testing::TestWithParam<int> {
 protected:
  const TBlitLoops& Loops() const { return BlitLoopSet(GetParam()); }
};

// Widths around every vector size and every size at which a row copy changes its steps, and
// the game's sprite widths.
const int kWidths[] = {1,  2,  7,  8,   9,   15,  16,  17,  31,  32,  33,
                       63, 64, 65, 118, 127, 128, 129, 135, 192, 193, 640};

TEST_P(BlitLoopsTest, FillEqualsReferenceForEveryWidth) {
  std::mt19937 random(1);
  for (int width : kWidths) {
    TBuffer actual(704, 5, random, 256);
    TBuffer expected = actual;
    const int left = int(random() % (704 - width + 1));
    Loops().Fill({actual.At(left, 1), actual.Pitch, width, 3, 0xA5});
    testing::ReferenceFill(expected.At(left, 1), expected.Pitch, width, 3, 0xA5);
    ASSERT_EQ(actual.Bytes, expected.Bytes) << Loops().Name << " width " << width;
  }
}

// Every width, from and to rows at offsets spread over a 64-byte vector: the copies'
// first and last vectors overlap their neighbours by every amount.
TEST_P(BlitLoopsTest, CopyEqualsReferenceForEveryWidthAndOffset) {
  std::mt19937 random(3);
  for (int width : kWidths)
    for (int offset = 0; offset < 64; offset += 5) {
      TBuffer source(704, 3, random, 256);
      TBuffer actual(704, 3, random, 256);
      TBuffer expected = actual;
      const int sourceX = (offset * 7) % 64;
      const TBlitInfo info{source.At(sourceX, 0), source.Pitch, actual.At(offset, 0),
                           actual.Pitch,          width,        3};
      Loops().Copy(info);
      testing::ReferenceBlit(source.At(sourceX, 0), source.Pitch, expected.At(offset, 0),
                             expected.Pitch, width, 3, false, 0);
      ASSERT_EQ(actual.Bytes, expected.Bytes)
          << Loops().Name << " width " << width << " offset " << offset;
    }
}

TEST_P(BlitLoopsTest, RandomBlitsEqualReference) {
  std::mt19937 random(42);
  for (int round = 0; round < 3000; ++round) {
    const bool keyed = round % 2 == 1;
    const int width = round < 100 ? 1 + round % 50 : int(1 + random() % 300);
    const int height = int(1 + random() % 6);
    const intptr_t sourcePitch = width + intptr_t(random() % 70);
    const intptr_t destPitch = width + intptr_t(random() % 70);
    // Few distinct values, so that the key appears often and in runs of every length.
    const int values = int(2 + random() % 4);
    TBuffer source(sourcePitch, height, random, values);
    TBuffer actual(destPitch, height, random, 256);
    TBuffer expected = actual;
    const uint8_t key = uint8_t(random() % values);
    const TBlitInfo info{source.At(0, 0), sourcePitch, actual.At(0, 0), destPitch, width,
                         height,          key};
    if (keyed)
      Loops().KeyedCopy(info);
    else
      Loops().Copy(info);
    testing::ReferenceBlit(source.At(0, 0), sourcePitch, expected.At(0, 0), destPitch, width,
                           height, keyed, key);
    ASSERT_EQ(actual.Bytes, expected.Bytes)
        << Loops().Name << " round " << round << " width " << width << " keyed " << keyed;
  }
}

TEST_P(BlitLoopsTest, KeyedCopyOfAllKeyPixelsChangesNothing) {
  std::mt19937 random(7);
  for (int width : kWidths) {
    std::vector<uint8_t> source(size_t(width), 9);
    TBuffer dest(width, 1, random, 256);
    const std::vector<uint8_t> before = dest.Bytes;
    Loops().KeyedCopy({source.data(), width, dest.At(0, 0), width, width, 1, 9});
    EXPECT_EQ(dest.Bytes, before) << Loops().Name << " width " << width;
  }
}

// Rows of alternating transparent and opaque runs of 1 to maxRun pixels.
std::vector<uint8_t> RunsPicture(int width, int height, int maxRun, uint8_t key,
                                 std::mt19937& random) {
  std::vector<uint8_t> pixels(size_t(width) * height);
  bool transparent = random() % 2;
  for (size_t i = 0; i < pixels.size();) {
    const size_t run = 1 + random() % maxRun;
    for (size_t end = std::min(pixels.size(), i + run); i < end; ++i)
      pixels[i] = transparent ? key : uint8_t(key + 1 + random() % 200);
    transparent = !transparent;
  }
  return pixels;
}

// Whole pictures (the uncut loop) and cut ones, runs from 1 pixel to longer than the four-
// vector steps, destinations at every alignment; the source rows have padding that is not the
// key and must never be copied.
TEST_P(BlitLoopsTest, RandomSpanCopiesEqualReference) {
  if (!Loops().SpanCopy) GTEST_SKIP() << Loops().Name << " copies no spans";
  std::mt19937 random(5);
  for (int round = 0; round < 3000; ++round) {
    const int width = int(1 + random() % (round % 4 == 0 ? 700 : 300)),
              height = int(1 + random() % 8);
    const intptr_t pitch = (width + 63) / 64 * 64;
    const uint8_t key = uint8_t(random());
    const std::vector<uint8_t> rows =
        RunsPicture(width, height, int(32 + random() % 400), key, random);
    std::vector<uint8_t> picture(size_t(pitch * height), uint8_t(key + 1));
    for (int y = 0; y < height; ++y)
      std::copy_n(rows.data() + y * width, width, picture.data() + y * pitch);
    TKeySpans spans;
    spans.Build(picture.data(), pitch, width, height, key);
    if (!spans.WorthUsing()) continue;  // the driver never copies by such spans
    const bool whole = round % 2 == 0;
    const int left = whole ? 0 : int(random() % width), top = whole ? 0 : int(random() % height);
    const int cutWidth = whole ? width : int(1 + random() % (width - left));
    const int cutHeight = whole ? height : int(1 + random() % (height - top));
    const intptr_t destPitch = cutWidth + intptr_t(random() % 40);
    const int destX = int(random() % 32);
    TBuffer actual(destPitch + destX, cutHeight, random, 256);
    TBuffer expected = actual;
    Loops().SpanCopy({actual.At(destX, 0), actual.Pitch, left, cutWidth, cutHeight, top, &spans});
    testing::ReferenceBlit(picture.data() + top * pitch + left, pitch, expected.At(destX, 0),
                           expected.Pitch, cutWidth, cutHeight, true, key);
    ASSERT_EQ(actual.Bytes, expected.Bytes)
        << Loops().Name << " round " << round << " width " << width;
  }
}

TEST(KeySpansTest, SpansAreWorthUsingOnlyWhenLongOnAverage) {
  std::vector<uint8_t> halves(128 * 4, 0), scattered(128 * 4, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 32; x < 96; ++x) halves[y * 128 + x] = uint8_t(1 + (y * 50 + x) % 255);
  for (size_t i = 0; i < scattered.size(); i += 2) scattered[i] = 7;
  TKeySpans spans;
  spans.Build(halves.data(), 128, 128, 4, 0);
  EXPECT_TRUE(spans.WorthUsing());
  EXPECT_EQ(spans.RowBegin(1) - spans.RowBegin(0), 1);
  EXPECT_EQ(spans.RowBegin(2)->Row, 2);
  EXPECT_EQ(spans.RowBegin(2)->Start, 32);
  EXPECT_EQ(spans.RowBegin(2)->Length, 64);
  EXPECT_EQ(spans.OpaqueLeft(), 32);
  EXPECT_EQ(spans.OpaqueRight(), 96);
  // The packed pixels are the opaque ones, row after row.
  EXPECT_EQ(spans.RowBegin(2)->Offset, 128u);
  EXPECT_TRUE(std::equal(halves.begin() + 2 * 128 + 32, halves.begin() + 2 * 128 + 96,
                         spans.Pixels() + spans.RowBegin(2)->Offset));
  spans.Build(scattered.data(), 128, 128, 4, 0);
  EXPECT_FALSE(spans.WorthUsing());
}

// A row pitch longer than the width: the padding is not part of any span.
TEST(KeySpansTest, SpansEndAtTheWidthWhateverThePaddingHolds) {
  std::vector<uint8_t> pixels(64 * 2, 5);
  TKeySpans spans;
  spans.Build(pixels.data(), 64, 40, 2, 0);
  ASSERT_TRUE(spans.WorthUsing());
  EXPECT_EQ(spans.RowBegin(2) - spans.RowBegin(0), 2);
  EXPECT_EQ(spans.RowBegin(1)->Length, 40);
  EXPECT_EQ(spans.OpaqueRight(), 40);
}

INSTANTIATE_TEST_SUITE_P(EveryLoopSet, BlitLoopsTest, ::testing::Range(0, BlitLoopSetCount()),
                         [](const auto& info) {
                           return std::string(BlitLoopSet(info.param).Name);
                         });

}  // namespace
}  // namespace platform
}  // namespace quorvane

// The system palette: its twenty static colours, the entries between, and ranges that do not fit.
#include "quorvane/platform/system/system_palette.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
// Reads ranges of the system palette into buffers prefilled with a marker colour, so that entries
// written and entries left alone can be told apart. A read returns the number of entries copied. A
// range that does not fit the 256 entries or the buffer throws before anything is written.
inline namespace platform {
namespace {

// Differs from all the static colours and from a zeroed entry, so a surviving marker proves that
// nothing was written there.
constexpr TPaletteEntry kMarker{1, 2, 3, 4};

TPalette MarkedPalette() {
  TPalette palette;
  palette.fill(kMarker);
  return palette;
}

TEST(SystemPaletteTest, StaticColoursSitAtBothEnds) {
  const std::pair<int, TPaletteEntry> expected[] = {
      {0, {0, 0, 0, 0}},         {1, {128, 0, 0, 0}},       {2, {0, 128, 0, 0}},
      {3, {128, 128, 0, 0}},     {4, {0, 0, 128, 0}},       {5, {128, 0, 128, 0}},
      {6, {0, 128, 128, 0}},     {7, {192, 192, 192, 0}},   {8, {192, 220, 192, 0}},
      {9, {166, 202, 240, 0}},   {246, {255, 251, 240, 0}}, {247, {160, 160, 164, 0}},
      {248, {128, 128, 128, 0}}, {249, {255, 0, 0, 0}},     {250, {0, 255, 0, 0}},
      {251, {255, 255, 0, 0}},   {252, {0, 0, 255, 0}},     {253, {255, 0, 255, 0}},
      {254, {0, 255, 255, 0}},   {255, {255, 255, 255, 0}},
  };
  TPalette palette = MarkedPalette();
  EXPECT_EQ(GetSystemPaletteEntries(0, 256, palette), 256);
  for (const auto& [index, entry] : expected) EXPECT_EQ(palette[index], entry) << "entry " << index;
  // The 236 entries between the static colours are written as zeros, not skipped: no marker
  // remains.
  for (int i = 10; i < 246; ++i) EXPECT_EQ(palette[i], TPaletteEntry{}) << "entry " << i;
}

TEST(SystemPaletteTest, TheScreensTwoReadsFillOnlyTheirTenEntries) {
  TPalette palette = MarkedPalette();
  EXPECT_EQ(GetSystemPaletteEntries(0, 10, palette), 10);
  // The start selects the system entry, while the output begins at the front of the span. The
  // subspan is what puts entry 246 at index 246.
  EXPECT_EQ(GetSystemPaletteEntries(246, 10, std::span(palette).subspan(246)), 10);
  EXPECT_EQ(palette[9], (TPaletteEntry{166, 202, 240, 0}));
  EXPECT_EQ(palette[246], (TPaletteEntry{255, 251, 240, 0}));
  for (int i = 10; i < 246; ++i) EXPECT_EQ(palette[i], kMarker) << "entry " << i;
}

TEST(SystemPaletteTest, RangesThatDoNotFitThrowAndWriteNothing) {
  struct TCase {
    int32_t start;
    int32_t count;
    size_t bufferSize;
  } const cases[] = {
      {-1, 1, 256},  {0, -1, 256},  {250, 7, 256},     {256, 1, 256},
      {257, 0, 256}, {0, 257, 300}, {INT_MAX, 1, 256}, {1, INT_MAX, 256},
      {0, 10, 9},    {246, 10, 0},  {INT_MIN, 0, 256},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(testing::Message()
                 << test.start << ", " << test.count << " into " << test.bufferSize);
    std::vector<TPaletteEntry> buffer(test.bufferSize, kMarker);
    EXPECT_THROW(GetSystemPaletteEntries(test.start, test.count, buffer), EInvalidOperation);
    for (const TPaletteEntry& entry : buffer) ASSERT_EQ(entry, kMarker);
  }
}

TEST(SystemPaletteTest, EmptyRangesAtTheEdgesReadNothing) {
  TPalette palette = MarkedPalette();
  // A start of 256, just past the last entry, is valid as long as the count is 0.
  EXPECT_EQ(GetSystemPaletteEntries(256, 0, palette), 0);
  EXPECT_EQ(GetSystemPaletteEntries(0, 0, {}), 0);
  EXPECT_EQ(palette[0], kMarker);
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

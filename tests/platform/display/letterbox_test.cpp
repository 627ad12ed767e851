// Whole-factor letterboxing of the 640 x 480 picture in outputs of common sizes.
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

}  // namespace
}  // namespace platform
}  // namespace quorvane

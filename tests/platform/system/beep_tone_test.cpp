// A beep tone's samples: its length, pitch and peak, soft at both ends; silence for no tone.
#include "quorvane/platform/system/beep_tone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quorvane {
inline namespace platform {
namespace {

constexpr int kSampleRate = 48000;

TEST(BeepToneTest, SamplesHaveTheTonesLengthPitchAndPeakStartingAndEndingSoftly) {
  const std::vector<float> tone = BeepSamples({.Frequency = 880,
                                               .Seconds = 0.1,
                                               .AttackSeconds = 0.005,
                                               .DecaySeconds = 0.06,
                                               .Amplitude = 0.25},
                                              kSampleRate);
  ASSERT_EQ(tone.size(), static_cast<size_t>(kSampleRate / 10));
  int crossings = 0;
  for (size_t i = 1; i < tone.size(); ++i) crossings += (tone[i - 1] < 0) != (tone[i] < 0);
  EXPECT_NEAR(crossings, 2 * 88, 2);  // 88 cycles in 100 ms
  float peak = 0;
  for (float sample : tone) peak = std::max(peak, std::fabs(sample));
  EXPECT_GT(peak, 0.2f);
  EXPECT_LE(peak, 0.25f);
  EXPECT_LT(std::fabs(tone.front()), 0.01f);
  EXPECT_LT(std::fabs(tone.back()), 0.01f);
  EXPECT_LT(std::fabs(tone[24]), 0.2f * peak);  // half a millisecond in: still rising
  // Past the attack and before the decay the sine runs at its full height.
  float middlePeak = 0;
  for (size_t i = kSampleRate / 100; i < kSampleRate / 25; ++i)
    middlePeak = std::max(middlePeak, std::fabs(tone[i]));
  EXPECT_GT(middlePeak, 0.249f);
}

TEST(BeepToneTest, AToneOfNoLengthIsSilence) {
  EXPECT_TRUE(BeepSamples({}, kSampleRate).empty());
  EXPECT_TRUE(BeepSamples({.Frequency = 880, .Seconds = -1, .Amplitude = 1}, kSampleRate).empty());
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

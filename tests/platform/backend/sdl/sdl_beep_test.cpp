// The SDL beep's tone, and silence without an audio device.
#include "platform/backend/sdl/sdl_beep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {
namespace {

TEST(SdlBeepTest, ToneIsATenthOfASecondAt880HzStartingAndEndingSoftly) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TSdlBeep beep;
  EXPECT_FALSE(beep.HasDevice()) << "nothing is opened before the first beep";
  const std::vector<float>& tone = beep.Tone();
  ASSERT_EQ(tone.size(), static_cast<size_t>(TSdlBeep::SampleRate / 10));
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
  beep.Play();                                  // with or without a device, playing returns at once
  EXPECT_TRUE(beep.HasDevice());                // SDL's dummy driver plays into nothing
  beep.Play();
}

TEST(SdlBeepTest, NoAudioDeviceMeansSilenceNotFailure) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TSdlBeep beep;
  beep.Play();
  EXPECT_FALSE(beep.HasDevice());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace platform

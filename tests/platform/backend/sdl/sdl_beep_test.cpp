// The SDL beep: the tone handed down, and silence without a tone or an audio device.
#include "platform/backend/sdl/sdl_beep.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(SdlBeepTest, PlaysTheToneHandedDownAtItsSampleRate) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  TSdlBeep beep;
  beep.Play();
  EXPECT_FALSE(beep.HasDevice()) << "without a tone nothing is opened";
  const TBeepTone tone{.Frequency = 440,
                       .Seconds = 0.05,
                       .AttackSeconds = 0.01,
                       .DecaySeconds = 0.01,
                       .Amplitude = 0.5};
  beep.SetTone(tone);
  EXPECT_EQ(beep.Tone(), BeepSamples(tone, TSdlBeep::SampleRate));
  EXPECT_FALSE(beep.HasDevice()) << "nothing is opened before the first beep";
  beep.Play();                    // with or without a device, playing returns at once
  EXPECT_TRUE(beep.HasDevice());  // SDL's dummy driver plays into nothing
  beep.Play();
}

TEST(SdlBeepTest, NoAudioDeviceMeansSilenceNotFailure) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TSdlBeep beep;
  beep.SetTone({.Frequency = 440, .Seconds = 0.05, .Amplitude = 0.5});
  beep.Play();
  EXPECT_FALSE(beep.HasDevice());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace platform

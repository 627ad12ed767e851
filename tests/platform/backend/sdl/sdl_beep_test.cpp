// The SDL beep: the tone handed down, and silence without a tone or an audio device.
#include "quorvane/platform/backend/sdl/sdl_beep.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/support/scratch_folder.h"

namespace quorvane {
inline namespace platform {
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

// Without a sound card ALSA would print its own lines while the device is looked for; the
// game's standard error keeps only the game's words. (With a card there is nothing to print.)
TEST(SdlBeepTest, TheSoundSystemPrintsNothingOfItsOwn) {
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  const testing_support::TScratchFolder scratch{"beep"};
  const std::string errFile = scratch.Path("err.txt");
  std::fflush(stderr);
  const int savedErr = ::dup(2);
  const int file = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(file, 0);
  ::dup2(file, 2);
  ::close(file);
  {
    TSdlBeep beep;
    beep.SetTone({.Frequency = 440, .Seconds = 0.05, .Amplitude = 0.5});
    beep.Play();
  }
  std::fflush(stderr);
  ::dup2(savedErr, 2);
  ::close(savedErr);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream written(errFile);
  const std::string err{std::istreambuf_iterator<char>(written), {}};
  EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

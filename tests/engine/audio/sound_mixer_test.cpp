// The mixer: samples as recorded at the output's rate, volume and pan, resampling, loops, the
// voices' limit and handles, the master volume and clipping.
#include "quorvane/engine/audio/sound_mixer.h"

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "tests/engine/audio/sound_bytes.h"

using namespace quorvane;
using testing::ElementsAreArray;
using testing::FloatNear;
using testing::Pointwise;

namespace {

// A 16-bit sound of the given samples (interleaved when stereo).
std::shared_ptr<const TSound> Sound16(int32_t rate, int32_t channels,
                                      const std::vector<int16_t>& samples) {
  return std::make_shared<const TSound>(MakeSound("s", rate, channels, samples));
}

// A mono sound holding one value throughout: what reaches each side is the gain.
std::shared_ptr<const TSound> Constant(int16_t value, int32_t frames, int32_t rate = 1000) {
  // 16384 gives 0.5 on a side at full gain, since samples are scaled by 1/32768.
  return Sound16(rate, 1, std::vector<int16_t>(size_t(frames), value));
}

// Mix writes left and right interleaved, so a frame takes two floats. The marker lies far outside
// -1 to 1, so a sample that Mix left alone fails the comparison.
std::vector<float> Mixed(TSoundMixer& mixer, int32_t frames, int32_t rate = 1000) {
  std::vector<float> out(size_t(frames) * 2, 99.0f);  // a marker that must be overwritten
  mixer.Mix(out.data(), frames, rate);
  return out;
}

// Three frames of sound in a mix of five: the last two come out as zeros, and the voice is already
// free when that same Mix returns. 32767 stays just under full scale, as the divisor is 32768.
TEST(SoundMixerTest, ASoundAtTheOutputsRatePlaysAsRecordedOnBothSidesThenFreesItsVoice) {
  TSoundMixer mixer;
  const int32_t voice = mixer.Play(Sound16(1000, 1, {16384, -8192, 32767}), {});
  EXPECT_TRUE(mixer.Playing(voice));
  EXPECT_THAT(
      Mixed(mixer, 5),
      Pointwise(FloatNear(1e-6f), std::vector<float>{0.5f, 0.5f, -0.25f, -0.25f, 32767 / 32768.0f,
                                                     32767 / 32768.0f, 0, 0, 0, 0}));
  EXPECT_FALSE(mixer.Playing(voice));
  EXPECT_EQ(mixer.PlayingVoices(), 0);
  EXPECT_THAT(Mixed(mixer, 2), ElementsAreArray({0.0f, 0.0f, 0.0f, 0.0f}));
}

// Pan lowers only the side it moves away from: with input 0.5, a pan of -0.25 leaves the left at
// 0.5 and makes the right 0.5 * 0.75 = 0.375. Out-of-range values act as the nearest limit, so
// volume 2 plays as 1 and pan 3 as 1. A NaN volume is silent and a NaN pan is centred.
TEST(SoundMixerTest, VolumeAndPanSetEachSidesGain) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float Volume, Pan, Left, Right;
  } cases[] = {
      {1, 0, 0.5f, 0.5f},     {0.5f, 0, 0.25f, 0.25f},   {1, -1, 0.5f, 0},     {1, 1, 0, 0.5f},
      {1, 0.5f, 0.25f, 0.5f}, {1, -0.25f, 0.5f, 0.375f}, {2, 0, 0.5f, 0.5f},   {-1, 0, 0, 0},
      {nan, 0, 0, 0},         {1, 3, 0, 0.5f},           {1, nan, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "volume " << c.Volume << ", pan " << c.Pan);
    TSoundMixer mixer;
    mixer.Play(Constant(16384, 4), {.Volume = c.Volume, .Pan = c.Pan});
    EXPECT_THAT(Mixed(mixer, 1), Pointwise(FloatNear(1e-6f), std::vector<float>{c.Left, c.Right}));
  }
}

TEST(SoundMixerTest, EightBitAndStereoSamplesKeepTheirValuesAndSides) {
  TSoundMixer mixer;
  auto eight = std::make_shared<TSound>(CountingSound("e", 1000, 1, 8, 3));
  // 8-bit samples are unsigned with 128 as silence, so these become -1, 0 and 127/128. The three
  // bytes replace the counting ones and keep the length at three frames.
  eight->Data = {0, 128, 255};
  mixer.Play(eight, {});
  // The first frame adds 0.25 on the left and -0.25 on the right to the other sound's -1, giving
  // -0.75 and -1.25; the latter is clipped to -1.
  mixer.Play(Sound16(1000, 2, {8192, -8192, 0, 16384, 0, 0}), {});
  EXPECT_THAT(Mixed(mixer, 3),
              Pointwise(FloatNear(1e-6f), std::vector<float>{-0.75f, -1.0f /* clipped */, 0, 0.5f,
                                                             127 / 128.0f, 127 / 128.0f}));
}

TEST(SoundMixerTest, ASoundIsResampledLinearlyToTheOutputsRate) {
  const std::vector<int16_t> ramp = {0, 8192, 16384, 24576};
  // Each output frame moves half a source frame, so 0 and 0.25 have 0.125 between them. After the
  // last sample there is nothing to blend towards, so 0.75 is held for the eighth frame.
  TSoundMixer up;  // 1000 Hz into 2000: a frame between each two
  up.Play(Sound16(1000, 1, ramp), {.Pan = -1});
  std::vector<float> left;
  const std::vector<float> upMixed = Mixed(up, 8, 2000);
  for (size_t i = 0; i < upMixed.size(); i += 2) left.push_back(upMixed[i]);
  EXPECT_THAT(left, Pointwise(FloatNear(1e-6f), std::vector<float>{0, 0.125f, 0.25f, 0.375f, 0.5f,
                                                                   0.625f, 0.75f, 0.75f}));
  // Each output frame moves two source frames, taking samples 0 and 2 (0 and 0.5). The third frame
  // lies past the end and is silent.
  TSoundMixer down;  // 2000 Hz into 1000: every other frame
  down.Play(Sound16(2000, 1, ramp), {.Pan = -1});
  EXPECT_THAT(Mixed(down, 3), Pointwise(FloatNear(1e-6f), std::vector<float>{0, 0, 0.5f, 0, 0, 0}));
}

TEST(SoundMixerTest, ALoopRepeatsWithoutAGapUntilStopped) {
  TSoundMixer mixer;
  const int32_t voice = mixer.Play(Sound16(1000, 1, {8192, 16384, -8192}), {.Loop = true});
  std::vector<float> left;
  // Three calls of four frames over a loop of three make four full cycles; the calls start at
  // samples 0, 1 and 2 of the loop, so a position lost between calls would show.
  for (int call = 0; call < 3; ++call) {  // the loop's joins fall inside and between calls
    const std::vector<float> out = Mixed(mixer, 4);
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
  }
  const std::vector<float> cycle = {0.25f, 0.5f, -0.25f};
  for (size_t i = 0; i < left.size(); ++i) EXPECT_FLOAT_EQ(left[i], cycle[i % 3]) << i;
  EXPECT_TRUE(mixer.Playing(voice));
  mixer.Stop(voice);
  EXPECT_FALSE(mixer.Playing(voice));
  EXPECT_THAT(Mixed(mixer, 1), ElementsAreArray({0.0f, 0.0f}));
}

// With every voice busy the one started longest ago makes room; its handle then names nothing,
// and stopping it leaves the sound that took its voice alone.
TEST(SoundMixerTest, APlayBeyondTheVoicesTakesTheOldestAndItsHandleGoesStale) {
  TSoundMixer mixer;
  std::vector<int32_t> voices;
  // All of these loop, so no voice comes free by itself and the extra play has to take one.
  for (int i = 0; i < TSoundMixer::kVoiceCount; ++i) {
    voices.push_back(mixer.Play(Constant(1024, 100), {.Loop = true}));
  }
  EXPECT_EQ(mixer.PlayingVoices(), TSoundMixer::kVoiceCount);
  const int32_t newest = mixer.Play(Constant(1024, 100), {});
  EXPECT_FALSE(mixer.Playing(voices[0]));
  EXPECT_TRUE(mixer.Playing(voices[1]));
  EXPECT_TRUE(mixer.Playing(newest));
  // Neither call may reach the sound now in that voice. Had the volume change done so, the mix
  // below would be 31/32 instead of 1.
  mixer.Stop(voices[0]);
  mixer.SetVolume(voices[0], 0);
  EXPECT_TRUE(mixer.Playing(newest));
  EXPECT_EQ(mixer.PlayingVoices(), TSoundMixer::kVoiceCount);
  EXPECT_THAT(Mixed(mixer, 1),
              Pointwise(FloatNear(1e-6f), std::vector<float>{1.0f, 1.0f}));  // 32 x 1/32
  mixer.StopAll();
  EXPECT_EQ(mixer.PlayingVoices(), 0);
}

// Each sound gives 24576 / 32768 = 0.75. The master volume is applied before clipping: 1.5 * 0.5 =
// 0.75, whereas clipping first would leave 0.5.
TEST(SoundMixerTest, TheMasterVolumeScalesTheMixWhichIsClippedToFullScale) {
  TSoundMixer mixer;
  const int32_t a = mixer.Play(Constant(24576, 4), {});
  mixer.Play(Constant(24576, 4), {});
  EXPECT_THAT(Mixed(mixer, 1), ElementsAreArray({1.0f, 1.0f})) << "1.5 is clipped";
  mixer.SetMasterVolume(0.5f);
  EXPECT_FLOAT_EQ(mixer.MasterVolume(), 0.5f);
  EXPECT_THAT(Mixed(mixer, 1), ElementsAreArray({0.75f, 0.75f}));
  mixer.SetVolume(a, 0);
  // Panning a voice must not bring its volume back: only the other sound is left, at 0.75 * 0.5 =
  // 0.375 on both sides.
  mixer.SetPan(a, 1);
  EXPECT_THAT(Mixed(mixer, 1), ElementsAreArray({0.375f, 0.375f}));
}

TEST(SoundMixerTest, NoRateOrNoFramesMovesNothing) {
  TSoundMixer mixer;
  // A single frame long, so any movement during the two calls below would end the voice. The last
  // mix then still finds that frame.
  const int32_t voice = mixer.Play(Constant(16384, 1), {});
  // With a rate of 0 the output is still filled with zeros, overwriting the marker.
  EXPECT_THAT(Mixed(mixer, 1, 0), ElementsAreArray({0.0f, 0.0f}));
  EXPECT_THAT(Mixed(mixer, 0), ElementsAreArray(std::vector<float>{}));
  EXPECT_TRUE(mixer.Playing(voice));
  EXPECT_THAT(Mixed(mixer, 1), ElementsAreArray({0.5f, 0.5f}));
}

}  // namespace

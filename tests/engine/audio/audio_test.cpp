// The sound component on a form with a screen, on the headless device: started, silenced and
// resumed with the application's activation, what it plays mixed on the virtual clock, the
// changes it reports, and the calls it refuses.
#include "quorvane/engine/audio/audio.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/engine/audio/sound_bytes.h"
#include "tests/engine/screen/screen_fixture.h"
#include "tests/support/expect_failure.h"

using namespace quorvane;

namespace {

// Wires one sound library and one audio component to the fixture's form, with the headless device
// running on the virtual clock. Tests move time with AdvanceMs and then compare the kept frames
// exactly.
class AudioTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    sounds = new TDGCSoundLib(form);
    // Twenty mono samples of 16384, which is 0.5 of full scale: 20 ms at the 1000 Hz set below.
    sounds->Sounds()->Add(MakeSound("half", 1000, 1, std::vector<int16_t>(20, 16384)));
    audio = new TDGCAudio(form);
    audio->SetSoundLibrary(sounds);
    device().SetSampleRate(1000);  // a frame a millisecond
    device().KeepSamples(100000);
  }

  THeadlessAudio& device() { return backend.AudioOutput(); }
  // The clock counts microseconds, hence the factor of 1000. At 1000 Hz, AdvanceMs(4) makes four
  // frames due.
  void AdvanceMs(int64_t ms) { backend.Clock().Advance(ms * 1000); }

  // The kept frames, as (left, right) pairs.
  std::vector<std::pair<float, float>> KeptFrames() {
    const std::vector<float> samples = device().Samples();
    std::vector<std::pair<float, float>> frames;
    // Samples are interleaved, left first. The i + 1 bound keeps the read of the right side within
    // the vector.
    for (size_t i = 0; i + 1 < samples.size(); i += 2)
      frames.emplace_back(samples[i], samples[i + 1]);
    return frames;
  }

  TDGCSoundLib* sounds = nullptr;
  TDGCAudio* audio = nullptr;
};

using Frames = std::vector<std::pair<float, float>>;

// A resume counts as a further start, so both the device's and the component's counters reach 2,
// while the one deactivation counts as a single pause.
TEST_F(AudioTest, ActivationStartsTheDeviceDeactivationSilencesItAndTheNextResumes) {
  EXPECT_FALSE(device().Playing());
  Activate();
  EXPECT_TRUE(device().Playing());
  EXPECT_EQ(audio->SampleRate(), 1000);
  AppActivation(false);
  EXPECT_FALSE(device().Playing());
  EXPECT_EQ(device().Pauses(), 1);
  AppActivation(true);
  EXPECT_TRUE(device().Playing());
  EXPECT_EQ(device().Starts(), 2);
  EXPECT_EQ(audio->Startups(), 2);
}

// Each change takes effect at the clock's time it is made: the frames before it are mixed as
// things stood.
TEST_F(AudioTest, TheDeviceMixesWhatPlaysAsTheClockPasses) {
  // Four frames play on both sides, three on the right only after the pan to 1, and two are silent
  // after the stop. These nine frames are fewer than the sound's 20, so the silence comes from
  // Stop and not from the sound's end.
  Activate();
  const int32_t voice = audio->Play("half");
  AdvanceMs(4);
  audio->SetPan(voice, 1);
  AdvanceMs(3);
  audio->Stop(voice);
  AdvanceMs(2);
  const Frames expected = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0.5f},
                           {0, 0.5f},    {0, 0.5f},    {0, 0},       {0, 0}};
  EXPECT_EQ(KeptFrames(), expected);
}

// The 1000 ms in the background add no frames, not even silent ones, so only 2 + 2 = 4 are kept.
TEST_F(AudioTest, NothingIsMixedWhileTheApplicationIsInTheBackground) {
  Activate();
  audio->Play("half", {.Loop = true});
  AdvanceMs(2);
  AppActivation(false);
  AdvanceMs(1000);
  AppActivation(true);
  AdvanceMs(2);
  const Frames expected(4, {0.5f, 0.5f});
  EXPECT_EQ(KeptFrames(), expected);
}

TEST_F(AudioTest, WithoutADeviceSoundsPlayOnInSilence) {
  // A rate of 0 stands for a missing device here. It is set before Activate, which is when the
  // device would be started.
  device().SetSampleRate(0);
  Activate();
  EXPECT_EQ(audio->SampleRate(), 0);
  const int32_t voice = audio->Play(0);
  AdvanceMs(5);
  EXPECT_TRUE(audio->Playing(voice)) << "nothing pulled the mix";
  EXPECT_TRUE(KeptFrames().empty());
}

// The application is never activated here: changes are reported even when the device is not
// playing. The values are exact binary fractions, so their printed form is short and stable.
TEST_F(AudioTest, EveryChangeIsReportedAsAScriptRunPrintsIt) {
  std::vector<std::string> lines;
  device().OnEvent = [&](const TAudioEvent& event) { lines.push_back(AudioEventJson(event)); };
  const int32_t voice = audio->Play("half", {.Volume = 0.5f, .Pan = -1, .Loop = true});
  audio->SetVolume(voice, 0.25f);
  audio->SetPan(voice, 0.5f);
  audio->SetMasterVolume(0.75f);
  audio->Stop(voice);
  audio->StopAll();
  // The handler writes into the local lines, so it is taken off before that vector goes out of
  // scope.
  device().OnEvent = nullptr;
  EXPECT_THAT(lines,
              testing::ElementsAre(
                  R"({"sound":"play","name":"half","voice":1,"volume":0.5,"pan":-1,"loop":true})",
                  R"({"sound":"volume","voice":1,"volume":0.25})",
                  R"({"sound":"pan","voice":1,"pan":0.5})", R"({"sound":"master","volume":0.75})",
                  R"({"sound":"stop","voice":1})", R"({"sound":"stopall"})"));
  // The device keeps its own list of events beside the callback: one for each of the six calls.
  EXPECT_EQ(device().Events().size(), 6u);
  EXPECT_FLOAT_EQ(audio->MasterVolume(), 0.75f);
}

TEST_F(AudioTest, PlaysThatFindNoSoundAreRefused) {
  auto* bare = new TDGCAudio(form);
  // Goes through the published property, which accepts a component of any class, so the class has
  // to be checked when the value is stored.
  const auto storeTheFormAsLibrary = [&] {
    audio->Published().Find("SoundLibrary")->SetComponent(*audio, form);
  };
  const struct {
    std::function<void()> Trigger;
    const char* Class;
    const char* Text;
  } refusals[] = {
      {[&] { bare->Play(0); }, "EInvalidOperation",
       "TDGCAudio: SetSoundLibrary must be called before Play"},
      {[&] { audio->Play("none"); }, "Exception",
       "TDGCAudio: the sound library has no sound named none"},
      {[&] { audio->Play(1); }, "Exception", "TDGCSounds: index 1 is not a sound of the set"},
      {storeTheFormAsLibrary, "EReadError", "TDGCAudio.SoundLibrary must be a TDGCSoundLib"},
  };
  for (const auto& refusal : refusals) ExpectFailure(refusal.Trigger, refusal.Class, refusal.Text);
  // A refused play reports no event, and the refused store leaves the earlier library in place.
  EXPECT_TRUE(device().Events().empty());
  EXPECT_EQ(audio->SoundLibrary(), sounds);
}

// The voice loops, so it cannot end by itself while the test runs. The library is deleted first,
// leaving the component alive to show that it dropped its pointer but kept the voice.
TEST_F(AudioTest, AFreedLibraryIsForgottenAndAFreedComponentClosesTheDevice) {
  Activate();
  const int32_t voice = audio->Play("half", {.Loop = true});
  delete sounds;
  EXPECT_EQ(audio->SoundLibrary(), nullptr);
  EXPECT_TRUE(audio->Playing(voice)) << "the voice keeps its sound";
  delete audio;
  EXPECT_FALSE(device().Playing());
}

}  // namespace

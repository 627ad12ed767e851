// The SDL audio device: what the source renders reaches the device as it was rendered (SDL's
// disk driver writes it to a file, which is what one would hear), and without a device the
// output stays silent instead of failing.
#include "quorvane/platform/backend/sdl/sdl_audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace quorvane {
inline namespace platform {
namespace {

// Counts frames: frame n holds n on the left and -n on the right, scaled into range.
class TCountingSource final : public TAudioSource {
 public:
  void Render(float* out, int32_t frames, int32_t sampleRate) override {
    rate = sampleRate;
    for (int32_t i = 0; i < frames; ++i, ++next) {
      out[2 * i] = float(next % 1000) / 1000.0f;
      out[2 * i + 1] = -float(next % 1000) / 1000.0f;
    }
  }
  std::atomic<int32_t> rate = 0;
  std::atomic<int64_t> next = 0;  // the next frame to render
};

TEST(SdlAudioTest, TheDeviceReceivesTheFramesTheSourceRenders) {
  const testing_support::TScratchFolder scratch{"sdl-audio"};
  const std::string file = scratch.Path("heard.raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  TCountingSource source;
  constexpr size_t kFrames = 4096;
  {
    TSdlAudio audio;
    const int32_t rate = audio.Start(source);
    ASSERT_GT(rate, 0);
    EXPECT_GT(audio.BufferFrames(), 0);
    // The disk driver plays in real time: wait until the source made enough frames, however
    // long a busy machine takes (the test's own time limit ends a device that never plays).
    while (source.next < int64_t(kFrames) + 2 * audio.BufferFrames()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    audio.Stop(source);
    EXPECT_EQ(source.rate, rate);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::vector<float> heard(std::filesystem::file_size(file) / sizeof(float));
  std::ifstream(file, std::ios::binary)
      .read(reinterpret_cast<char*>(heard.data()), std::streamsize(heard.size() * sizeof(float)));
  // A device plays silence of its own until it is unpaused: the source's frames start at the
  // first sound, its frame 1 (frame 0 is silent too), and follow without a gap.
  size_t first = 0;
  while (first < heard.size() / 2 && heard[2 * first] == 0) ++first;
  ASSERT_GE(heard.size() / 2, first - 1 + kFrames);
  for (size_t n = 1; n < kFrames; ++n) {
    const size_t at = first - 1 + n;
    ASSERT_EQ(heard[2 * at], float(n % 1000) / 1000.0f) << n;
    ASSERT_EQ(heard[2 * at + 1], -float(n % 1000) / 1000.0f) << n;
  }
}

TEST(SdlAudioTest, WithoutADeviceStartReturnsNoRateAndTheSourceIsNeverCalled) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  TCountingSource source;
  TSdlAudio audio;
  EXPECT_EQ(audio.Start(source), 0);
  audio.Pause(source);
  audio.Stop(source);
  EXPECT_EQ(source.rate, 0);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

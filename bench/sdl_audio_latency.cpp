// The latency from a Play to the device's buffer on the desktop: the time from a change to what
// plays until SDL's audio thread next asks the source for samples, which then hold it. The
// buffer itself (TSdlAudio::BufferFrames frames) plays out after that. Measured on SDL's disk
// driver writing to /dev/null, which asks for samples at the pace a sound card would, so that
// the figure does not depend on the machine having one; SDL_AUDIODRIVER in the environment
// picks another driver. Each Play comes just after the device took its samples, so this is the
// longest wait, about one buffer's time (1024 frames at 48 kHz: 21 ms); a Play at any moment
// waits half that on average.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "quorvane/platform/backend/sdl/sdl_audio.h"

using namespace quorvane;
using TClock = std::chrono::steady_clock;

namespace {

// Notes when it first renders after a Play: the time the device took the new sound.
class TLatencySource final : public TAudioSource {
 public:
  void Render(float* out, int32_t frames, int32_t) override {
    for (int32_t i = 0; i < 2 * frames; ++i) out[i] = 0;
    if (played && !taken) {
      takenAt = TClock::now().time_since_epoch().count();
      taken = true;
    }
  }
  std::atomic<bool> played = false, taken = false;
  std::atomic<TClock::rep> takenAt = 0;
};

void BM_PlayToDeviceBuffer(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "disk", 0);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
  TLatencySource source;
  TSdlAudio audio;
  if (audio.Start(source) == 0) {
    state.SkipWithError("no audio device");
    return;
  }
  for (auto _ : state) {
    source.taken = false;
    const TClock::time_point played = TClock::now();
    source.played = true;
    while (!source.taken) std::this_thread::sleep_for(std::chrono::microseconds(100));
    source.played = false;
    const auto taken = TClock::time_point(TClock::duration(source.takenAt.load()));
    state.SetIterationTime(std::chrono::duration<double>(taken - played).count());
  }
  state.counters["buffer_frames"] = audio.BufferFrames();
  audio.Stop(source);
}

BENCHMARK(BM_PlayToDeviceBuffer)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

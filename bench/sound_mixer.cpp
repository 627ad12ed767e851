// The mixer's cost: one second of 44.1 kHz stereo mixed from 16 looping voices, in the
// device-sized buffers a callback asks for, reported as the processor time a second of sound
// takes (sound_second: 10 ms would be 1 % of one core). Next to it, in the same run, 16 float
// streams added into one with no conversion or resampling: the floor any mixer of 16 voices
// stands on.
#include "quorvane/engine/audio/sound_mixer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace quorvane;

namespace {
constexpr int32_t kRate = 44100;
constexpr int32_t kBuffer = 1024;  // frames a device callback takes at once
constexpr int kVoices = 16;

// A second of a sound of each kind the format holds, at rates that need resampling and one
// that does not.
std::shared_ptr<const TSound> Voice(int index) {
  static const int32_t rates[] = {22050, 44100, 48000, 11025};
  const int32_t channels = 1 + index % 2;
  const int32_t bits = index % 4 < 2 ? 16 : 8;
  auto sound = std::make_shared<TSound>(TSound{
      .Name = "v", .SampleRate = rates[index / 4], .Channels = channels, .BitsPerSample = bits});
  sound->Data.resize(size_t(sound->SampleRate) * size_t(sound->FrameBytes()));
  for (size_t i = 0; i < sound->Data.size(); ++i) sound->Data[i] = uint8_t(i * 7);
  return sound;
}

// Processor time per second of sound, one iteration being one second of it: the inverse of
// the rate of seconds of sound, which Google Benchmark prints as a time.
void ReportCoreShare(benchmark::State& state) {
  state.counters["sound_second"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MixSixteenVoices(benchmark::State& state) {
  TSoundMixer mixer;
  for (int i = 0; i < kVoices; ++i) {
    mixer.Play(Voice(i), {.Volume = 0.5f, .Pan = float(i % 3) - 1, .Loop = true});
  }
  std::vector<float> out(2 * kBuffer);
  for (auto _ : state) {
    for (int32_t done = 0; done < kRate; done += kBuffer) {
      mixer.Mix(out.data(), std::min(kBuffer, kRate - done), kRate);
      benchmark::DoNotOptimize(out.data());
    }
  }
  ReportCoreShare(state);
}

void BM_AddSixteenFloatStreams(benchmark::State& state) {
  const std::vector<float> stream(2 * size_t(kRate), 0.01f);
  std::vector<float> out(2 * kBuffer);
  for (auto _ : state) {
    for (int32_t done = 0; done < kRate; done += kBuffer) {
      const int32_t frames = std::min(kBuffer, kRate - done);
      std::fill(out.begin(), out.end(), 0.0f);
      for (int v = 0; v < kVoices; ++v) {
        const float* from = stream.data() + 2 * done;
        for (int32_t i = 0; i < 2 * frames; ++i) out[size_t(i)] += from[i] * 0.5f;
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
  ReportCoreShare(state);
}

BENCHMARK(BM_MixSixteenVoices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSixteenFloatStreams)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

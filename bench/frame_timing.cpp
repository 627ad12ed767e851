// The game's frame through the surfaces (surface_frame's GameFrame/Surface) and the page's
// palette lookup of a frame at 1x, timed by a plain harness: Google Benchmark is not built for
// the browser, and this program builds both natively and for WebAssembly, where node runs it
// (web-bench preset; node 18 or later needs --no-experimental-fetch). Prints per case the
// median of 5 runs, each the mean of a batch of frames, on each set of blit loops this build
// runs. Compare a native and a WebAssembly run on the same machine, one right after the other.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/frame_scene.h"
#include "platform/backend/sdl/palette_scaler.h"
#include "platform/display/blit_loops.h"

using namespace frame_scene;

namespace {

constexpr int kRuns = 5;
constexpr int kFramesPerRun = 400;

// The median over kRuns runs of the mean time of one call of step, in microseconds.
template <class TStep>
double MedianMicroseconds(TStep step) {
  for (int i = 0; i < 20; ++i) step();  // warm the caches and find the keyed spans
  std::vector<double> runs;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerRun; ++i) step();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    runs.push_back(spent.count() / kFramesPerRun);
  }
  std::sort(runs.begin(), runs.end());
  return runs[kRuns / 2];
}

}  // namespace

int main() {
  TEngineFrame frame;
  const TBlitLoops& chosen = BlitLoops();
  for (int set = 0; set < BlitLoopSetCount(); ++set) {
    UseBlitLoops(BlitLoopSet(set));
    const double us = MedianMicroseconds([&] { frame.Compose(); });
    std::printf("frame through the surfaces, %-8s loops: %8.1f us%s\n", BlitLoopSet(set).Name, us,
                &BlitLoopSet(set) == &chosen ? "  (the driver's choice)" : "");
  }
  UseBlitLoops(chosen);

  std::vector<uint8_t> pixels(640 * 480);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + i / 640);
  TPaletteLookup lookup;
  for (size_t i = 0; i < lookup.size(); ++i) lookup[i] = 0xFF000000u | uint32_t(i * 0x010203u);
  std::vector<uint32_t> target(pixels.size());
  const double us = MedianMicroseconds([&] {
    ScaleThroughPalette({.Pixels = pixels.data(), .Width = 640, .Height = 480, .Pitch = 640},
                        lookup, {.Pixels = target.data(), .Pitch = 640 * 4, .Factor = 1});
  });
  std::printf("palette lookup of a 640x480 frame at 1x:  %8.1f us\n", us);
  return 0;
}

// The game's frame through the surfaces (surface_frame's GameFrame/Surface) and the page's
// palette lookup of a frame at 1x, timed by a plain harness: Google Benchmark is not built for
// the browser, and this program builds both natively and for WebAssembly, where node runs it
// (web-bench preset; node 18 or later needs --no-experimental-fetch). Prints per case the
// median of 5 runs, each the mean of a batch of frames, on each set of blit loops this build
// runs, the cases taking turns. Compare a native and a WebAssembly run on the same machine, one
// right after the other, a few times over.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench/frame_scene.h"
#include "quorvane/platform/display/blit_loops.h"
#include "quorvane/platform/display/palette_scaler.h"

using namespace quorvane;

using namespace frame_scene;

namespace {

constexpr int kRuns = 5;
constexpr int kFramesPerRun = 400;

struct TCase {
  std::string Name;
  std::function<void()> Step;
  std::vector<double> Runs;  // microseconds per step, one mean per run
};

// Runs every case kRuns times, the cases taking turns, so that a slow spell of a shared
// machine falls on all of them alike; each run is the mean of kFramesPerRun steps.
void Measure(std::vector<TCase>& cases) {
  for (TCase& c : cases)
    for (int i = 0; i < 20; ++i) c.Step();  // warm the caches and find the keyed spans
  for (int run = 0; run < kRuns; ++run) {
    for (TCase& c : cases) {
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < kFramesPerRun; ++i) c.Step();
      const std::chrono::duration<double, std::micro> spent =
          std::chrono::steady_clock::now() - start;
      c.Runs.push_back(spent.count() / kFramesPerRun);
    }
  }
}

double Median(std::vector<double> runs) {
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

// The composed frame's bytes, row by row.
std::vector<uint8_t> Composed(TEngineFrame& frame) {
  frame.Compose();
  const TLockedSurface locked(*frame.Back);
  const uint8_t* pixels = locked.Pixels();
  std::vector<uint8_t> bytes;
  for (int32_t y = 0; y < 480; ++y)
    bytes.insert(bytes.end(), pixels + y * frame.Back->Pitch(),
                 pixels + y * frame.Back->Pitch() + 640);
  return bytes;
}

}  // namespace

int main() {
  TEngineFrame frame;
  const TBlitLoops& chosen = BlitLoops();
  // A set that is fast but wrong would not count: each must compose the portable set's frame.
  UseBlitLoops(BlitLoopSet(0));
  const std::vector<uint8_t> reference = Composed(frame);
  for (int set = 1; set < BlitLoopSetCount(); ++set) {
    UseBlitLoops(BlitLoopSet(set));
    if (Composed(frame) != reference) {
      std::fprintf(stderr, "the %s loops compose another frame than the portable ones\n",
                   BlitLoopSet(set).Name);
      return 1;
    }
  }
  std::vector<TCase> cases;
  for (int set = 0; set < BlitLoopSetCount(); ++set) {
    const TBlitLoops& loops = BlitLoopSet(set);
    cases.push_back({.Name = std::string("frame through the surfaces, ") + loops.Name +
                             (&loops == &chosen ? " loops (the driver's choice)" : " loops"),
                     .Step =
                         [&frame, &loops] {
                           UseBlitLoops(loops);
                           frame.Compose();
                         },
                     .Runs = {}});
  }

  std::vector<uint8_t> pixels(640 * 480);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 7 + i / 640);
  TPaletteLookup lookup;
  for (size_t i = 0; i < lookup.size(); ++i) lookup[i] = 0xFF000000u | uint32_t(i * 0x010203u);
  std::vector<uint32_t> target(pixels.size());
  // Nor would a lookup that is fast but wrong (the browser's is its own code).
  ScaleThroughPalette({.Pixels = pixels.data(), .Width = 640, .Height = 480, .Pitch = 640}, lookup,
                      {.Pixels = target.data(), .Pitch = 640 * 4, .Factor = 1});
  for (size_t i = 0; i < pixels.size(); ++i)
    if (target[i] != lookup[pixels[i]]) {
      std::fprintf(stderr, "the palette lookup gives another pixel %zu than its table\n", i);
      return 1;
    }
  cases.push_back({.Name = "palette lookup of a 640x480 frame at 1x",
                   .Step =
                       [&] {
                         ScaleThroughPalette(
                             {.Pixels = pixels.data(), .Width = 640, .Height = 480, .Pitch = 640},
                             lookup, {.Pixels = target.data(), .Pitch = 640 * 4, .Factor = 1});
                       },
                   .Runs = {}});

  Measure(cases);
  for (const TCase& c : cases)
    std::printf("%-62s median %7.1f us of %d runs\n", c.Name.c_str(), Median(c.Runs), kRuns);
  UseBlitLoops(chosen);
  return 0;
}

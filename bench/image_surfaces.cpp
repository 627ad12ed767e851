// What a library of many small images costs the display: one off-screen surface per image, made
// and freed, for 1,024 to 65,536 images of 1 x 1 pixel (the most a library may hold). The time
// per image may grow as the surfaces outgrow the caches, but nothing in the driver or the
// surface may cost more for each surface already made: a list scanned per surface made the
// whole quadratic once.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "quorvane/engine/surface/surface.h"
#include "quorvane/platform/display/display_driver.h"

using namespace quorvane;

namespace {

void BM_MakeAndFreeImageSurfaces(benchmark::State& state) {
  IDirectDraw* device = nullptr;
  DirectDrawCreate(&device);
  device->SetCooperativeLevel(1, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  device->SetDisplayMode(640, 480, 8);
  const auto count = size_t(state.range(0));
  std::vector<std::unique_ptr<TDGCSurface>> surfaces(count);
  for (auto _ : state) {
    for (auto& surface : surfaces) {
      surface = TDGCSurface::CreateOffscreen(device, 1, 1);
      surface->SetTransparentColor(0);
    }
    for (auto& surface : surfaces) surface.reset();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(count));
  device->Release();
}

}  // namespace

BENCHMARK(BM_MakeAndFreeImageSurfaces)
    ->Arg(1024)
    ->Arg(8192)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

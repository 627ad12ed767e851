// Throughput of the image library on a library of the game's shape (21 images, 547,168
// bytes) held in memory: reading, writing and copying a set, each next to a plain memcpy of
// the same bytes in the same run. Reading should stay within twice the memcpy time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "quorvane/engine/imagelib/image_set.h"
#include "tests/support/library_bytes.h"

using namespace quorvane;

namespace {
const std::vector<uint8_t>& Library() {
  static const std::vector<uint8_t> bytes = GameShapedLibrary();
  return bytes;
}

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(Library().size()));
}

void BM_Memcpy(benchmark::State& state) {
  const std::vector<uint8_t>& source = Library();
  std::vector<uint8_t> dest(source.size());
  for (auto _ : state) {
    std::memcpy(dest.data(), source.data(), source.size());
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  SetBytes(state);
}

void BM_LoadFromStream(benchmark::State& state) {
  const std::vector<uint8_t>& bytes = Library();
  TDGCImages images;
  for (auto _ : state) {
    quorvane::TReadOnlyMemoryStream stream(bytes.data(), static_cast<int64_t>(bytes.size()));
    images.LoadFromStream(stream);
    benchmark::DoNotOptimize(images.ImageCount());
  }
  SetBytes(state);
}

void BM_SaveToStream(benchmark::State& state) {
  quorvane::TReadOnlyMemoryStream source(Library().data(), static_cast<int64_t>(Library().size()));
  TDGCImages images;
  images.LoadFromStream(source);
  quorvane::TMemoryStream stream;
  stream.SetSize(static_cast<int64_t>(Library().size()));
  for (auto _ : state) {
    stream.SetPosition(0);
    images.SaveToStream(stream);
    benchmark::DoNotOptimize(stream.Memory());
  }
  SetBytes(state);
}

void BM_Assign(benchmark::State& state) {
  quorvane::TReadOnlyMemoryStream source(Library().data(), static_cast<int64_t>(Library().size()));
  TDGCImages images;
  images.LoadFromStream(source);
  TDGCImages copy;
  for (auto _ : state) {
    copy.Assign(&images);
    benchmark::DoNotOptimize(copy.ImageCount());
  }
  SetBytes(state);
}
}  // namespace

BENCHMARK(BM_Memcpy);
BENCHMARK(BM_LoadFromStream);
BENCHMARK(BM_SaveToStream);
BENCHMARK(BM_Assign);
BENCHMARK_MAIN();

// What the benchmarks time a drawing against: the library memcpy and memset of the same number
// of bytes in one piece, the fastest those bytes can be written.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace copy_baselines {

inline void Memcpy(benchmark::State& state, int64_t bytes) {
  std::vector<uint8_t> source(size_t(bytes), 1);
  std::vector<uint8_t> dest(source.size());
  for (auto _ : state) {
    std::memcpy(dest.data(), source.data(), source.size());
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

// A colour a round, as a fill of a frame would.
inline void Memset(benchmark::State& state, int64_t bytes) {
  std::vector<uint8_t> dest(static_cast<size_t>(bytes));
  int colour = 0;
  for (auto _ : state) {
    std::memset(dest.data(), colour++ & 0xFF, dest.size());
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

}  // namespace copy_baselines

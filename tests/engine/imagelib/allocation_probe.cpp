// Replaces the array forms of operator new and delete for the whole test program, over
// malloc and free so that sanitizers still see matching pairs.
#include "tests/engine/imagelib/allocation_probe.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {
constexpr size_t kNoLimit = std::numeric_limits<size_t>::max();
std::atomic<size_t> g_largestRequest{0};
std::atomic<size_t> g_refuseFrom{kNoLimit};

void* Allocate(size_t size) {
  size_t largest = g_largestRequest.load();
  while (size > largest && !g_largestRequest.compare_exchange_weak(largest, size)) {
  }
  if (size >= g_refuseFrom.load()) return nullptr;
  return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

AllocationProbe::AllocationProbe() { g_largestRequest = 0; }
AllocationProbe::~AllocationProbe() { g_refuseFrom = kNoLimit; }
size_t AllocationProbe::LargestRequest() const { return g_largestRequest.load(); }
void AllocationProbe::RefuseFrom(size_t size) { g_refuseFrom = size; }

void* operator new[](size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete[](void* block, size_t) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

// The software driver's fill, copy and keyed copy loops in a baseline x86-64 (SSE2) version
// and an AVX2 version, and the choice at run time among them, the AVX-512 version and the
// portable one (blit_loops_portable.cpp; with the SIMD128 one in the browser). Rows are
// handled in whole vectors, the last one ending on the row's edge and overlapping the one
// before it, so short rows (the game's are 118 to 192 bytes) need neither a scalar tail nor an
// inlined string instruction (GCC's `rep movsq` for small copies is slow here). Writing an
// overlapped byte twice gives the same value because source and destination never overlap.
// Only rows under 16 bytes go byte by byte.
#include "quorvane/platform/display/blit_loops.h"

#include <atomic>
#include <cstring>

#include "quorvane/platform/display/blit_rows.h"

namespace quorvane {
inline namespace platform {
namespace {

using namespace blit_rows;

#ifdef QUORVANE_X86

// Rows shorter than one SSE vector: plain byte loops, the same in both versions.
inline void FillShortRow(uint8_t* dest, int32_t width, uint8_t colour) {
  for (int32_t x = 0; x < width; ++x) dest[x] = colour;
}

inline void KeyedShortRow(const uint8_t* source, uint8_t* dest, int32_t width, uint8_t key) {
  for (int32_t x = 0; x < width; ++x) {
    const uint8_t pixel = source[x];
    if (pixel != key) dest[x] = pixel;
  }
}

// ---- SSE2: 16 bytes at a time ----

// The keyed result of 16 pixels: the source where it is not the key, else the destination.
inline __m128i Keyed16(const uint8_t* source, const uint8_t* dest, __m128i key) {
  const __m128i s = Load16(source);
  const __m128i transparent = _mm_cmpeq_epi8(s, key);
  return _mm_or_si128(_mm_and_si128(transparent, Load16(dest)), _mm_andnot_si128(transparent, s));
}

inline void FillRowSse2(uint8_t* row, int32_t width, uint8_t colourByte) {
  if (width < 16) {
    FillShortRow(row, width, colourByte);
    return;
  }
  const __m128i colour = _mm_set1_epi8(char(colourByte));
  for (int32_t x = 0; x + 16 < width; x += 16) Store16(row + x, colour);
  Store16(row + width - 16, colour);
}

void FillSse2(const TFillInfo& info) { FillRows<FillRowSse2>(info); }

// Copies one row or run of 1 or more bytes. Up to 128 bytes it is two groups of overlapping
// vectors, the first at its start and the last ending on its edge, every load before every
// store, for the reason CopyAvx2 gives: one vector a step took about 5 % longer on the
// backdrop's 118-byte rows, both ways timed in one process (separate runs here differed by far
// more than that). Longer runs go four vectors a step, the last four loaded before the first
// store.
inline void CopyRunSse2(const uint8_t* source, uint8_t* dest, int32_t length) {
  if (length < 16) {
    CopyShortRow(source, dest, length);
    return;
  }
  if (length <= 32) {
    const __m128i head = Load16(source), tail = Load16(source + length - 16);
    Store16(dest, head);
    Store16(dest + length - 16, tail);
    return;
  }
  if (length <= 64) {
    const __m128i a = Load16(source), b = Load16(source + 16);
    const __m128i c = Load16(source + length - 32), d = Load16(source + length - 16);
    Store16(dest, a);
    Store16(dest + 16, b);
    Store16(dest + length - 32, c);
    Store16(dest + length - 16, d);
    return;
  }
  const uint8_t* const sourceEnd = source + length - 64;
  const __m128i e = Load16(sourceEnd), f = Load16(sourceEnd + 16), g = Load16(sourceEnd + 32),
                h = Load16(sourceEnd + 48);
  for (int32_t x = 0; x < length - 64; x += 64) {
    const __m128i a = Load16(source + x), b = Load16(source + x + 16), c = Load16(source + x + 32),
                  d = Load16(source + x + 48);
    Store16(dest + x, a);
    Store16(dest + x + 16, b);
    Store16(dest + x + 32, c);
    Store16(dest + x + 48, d);
  }
  uint8_t* const destEnd = dest + length - 64;
  Store16(destEnd, e);
  Store16(destEnd + 16, f);
  Store16(destEnd + 32, g);
  Store16(destEnd + 48, h);
}

void CopySse2(const TBlitInfo& info) { CopyRows<CopyRunSse2>(info); }

// The last vector of a row is computed first, from the destination as it was, and stored
// last: loading destination bytes that a store has just written would stall the pipeline.
inline void KeyedRowSse2(const uint8_t* source, uint8_t* dest, int32_t width, uint8_t keyByte) {
  if (width < 16) {
    KeyedShortRow(source, dest, width, keyByte);
    return;
  }
  const __m128i key = _mm_set1_epi8(char(keyByte));
  const __m128i tail = Keyed16(source + width - 16, dest + width - 16, key);
  for (int32_t x = 0; x + 16 < width; x += 16)
    Store16(dest + x, Keyed16(source + x, dest + x, key));
  Store16(dest + width - 16, tail);
}

void KeyedCopySse2(const TBlitInfo& info) { KeyedCopyRows<KeyedRowSse2>(info); }

void SpanCopySse2(const TSpanBlitInfo& info) { SpanCopyRows<CopyRunSse2>(info); }

// ---- AVX2: 32 bytes at a time (two per step in the copy), 16-byte steps for short rows ----
// A lambda would not inherit the target, so the row steps are spelled out.

QUORVANE_AVX2 __m256i Keyed32(const uint8_t* source, const uint8_t* dest, __m256i key) {
  const __m256i s = Load32(source);
  return _mm256_blendv_epi8(s, Load32(dest), _mm256_cmpeq_epi8(s, key));
}

__attribute__((target("avx2"))) inline void FillRowAvx2(uint8_t* row, int32_t width,
                                                        uint8_t colourByte) {
  if (width < 16) {
    FillShortRow(row, width, colourByte);
  } else if (width < 32) {
    const __m128i colour = _mm_set1_epi8(char(colourByte));
    Store16(row, colour);
    Store16(row + width - 16, colour);
  } else {
    const __m256i colour = _mm256_set1_epi8(char(colourByte));
    for (int32_t x = 0; x + 32 < width; x += 32) Store32(row + x, colour);
    Store32(row + width - 32, colour);
  }
}

__attribute__((target("avx2"))) void FillAvx2(const TFillInfo& info) {
  FillRows<FillRowAvx2>(info);
}

__attribute__((target("avx2"))) inline void KeyedRowAvx2(const uint8_t* source, uint8_t* dest,
                                                         int32_t width, uint8_t keyByte) {
  if (width < 16) {
    KeyedShortRow(source, dest, width, keyByte);
  } else if (width < 32) {
    const __m128i key = _mm_set1_epi8(char(keyByte));
    const __m128i tail = Keyed16(source + width - 16, dest + width - 16, key);
    Store16(dest, Keyed16(source, dest, key));
    Store16(dest + width - 16, tail);
  } else {
    const __m256i key = _mm256_set1_epi8(char(keyByte));
    const __m256i tail = Keyed32(source + width - 32, dest + width - 32, key);
    for (int32_t x = 0; x + 32 < width; x += 32)
      Store32(dest + x, Keyed32(source + x, dest + x, key));
    Store32(dest + width - 32, tail);
  }
}

__attribute__((target("avx2"))) void KeyedCopyAvx2(const TBlitInfo& info) {
  KeyedCopyRows<KeyedRowAvx2>(info);
}

QUORVANE_AVX2 void StoreAligned32(uint8_t* p, __m256i v) {
  _mm256_store_si256(reinterpret_cast<__m256i*>(p), v);
}

// Runs up to 128 bytes (sprite rows are mostly that) take two or four overlapping vectors and
// no loop. Longer runs store whole aligned vectors, four loads ahead of their stores, between
// a first and a last unaligned vector: on screen-wide runs that was 15 to 25 % faster than
// unaligned stores one at a time, which split a cache line every other store.
__attribute__((target("avx2"))) inline void CopyRunAvx2(const uint8_t* source, uint8_t* dest,
                                                        int32_t length) {
  if (length <= 32) {
    if (length < 16) {
      CopyShortRow(source, dest, length);
      return;
    }
    const __m128i head = Load16(source), tail = Load16(source + length - 16);
    Store16(dest, head);
    Store16(dest + length - 16, tail);
    return;
  }
  const __m256i head = Load32(source), tail = Load32(source + length - 32);
  if (length > 64 && length <= 128) {
    const __m256i second = Load32(source + 32), third = Load32(source + length - 64);
    Store32(dest + 32, second);
    Store32(dest + length - 64, third);
  } else if (length > 128) {
    intptr_t x = 32 - (reinterpret_cast<uintptr_t>(dest) & 31);  // dest + x is aligned
    for (; x + 128 < length; x += 128) {
      const __m256i a = Load32(source + x), b = Load32(source + x + 32),
                    c = Load32(source + x + 64), d = Load32(source + x + 96);
      StoreAligned32(dest + x, a);
      StoreAligned32(dest + x + 32, b);
      StoreAligned32(dest + x + 64, c);
      StoreAligned32(dest + x + 96, d);
    }
    for (; x + 32 < length; x += 32) StoreAligned32(dest + x, Load32(source + x));
  }
  Store32(dest, head);
  Store32(dest + length - 32, tail);
}

// A row of the rectangle copy is one run: a 118-byte backdrop row is then four loads ahead of
// four stores. One vector a step (a load after every store) ran the backdrop 1.7 times slower
// in most runs here, likely because a load whose address matches a recent store's in its low
// 12 bits waits for that store.
__attribute__((target("avx2"))) void CopyAvx2(const TBlitInfo& info) {
  CopyRows<CopyRunAvx2>(info);
}

__attribute__((target("avx2"))) void SpanCopyAvx2(const TSpanBlitInfo& info) {
  SpanCopyRows<CopyRunAvx2>(info);
}

constexpr TBlitLoops kSse2 = {"sse2", FillSse2, CopySse2, KeyedCopySse2, SpanCopySse2, false};
constexpr TBlitLoops kAvx2 = {"avx2", FillAvx2, CopyAvx2, KeyedCopyAvx2, SpanCopyAvx2, false};
#endif

// The sets this processor runs, the portable one first and the fastest last.
struct TLoopSets {
  const TBlitLoops* Sets[4] = {&kPortableBlitLoops};
  int Count = 1;

  TLoopSets() {
#ifdef QUORVANE_X86
    Sets[Count++] = &kSse2;
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) Sets[Count++] = &kAvx2;
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2"))
      Sets[Count++] = &kAvx512BlitLoops;
#elif defined(__EMSCRIPTEN__)
    Sets[Count++] = &kSimd128BlitLoops;  // the browser build is made with SIMD128
#endif
  }
};

const TLoopSets& LoopSets() {
  static const TLoopSets sets;
  return sets;
}

// The sets are constants, so a relaxed pointer is enough to hand one to another thread.
std::atomic<const TBlitLoops*>& InUse() {
  static std::atomic<const TBlitLoops*> inUse{LoopSets().Sets[LoopSets().Count - 1]};
  return inUse;
}

}  // namespace

const TBlitLoops& BlitLoops() { return *InUse().load(std::memory_order_relaxed); }

void UseBlitLoops(const TBlitLoops& loops) { InUse().store(&loops, std::memory_order_relaxed); }

int BlitLoopSetCount() { return LoopSets().Count; }

const TBlitLoops& BlitLoopSet(int index) {
  return *LoopSets().Sets[index >= 0 && index < LoopSets().Count ? index : 0];
}

}  // namespace platform
}  // namespace quorvane

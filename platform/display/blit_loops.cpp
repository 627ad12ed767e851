// The software driver's fill, copy and keyed copy loops, in a baseline x86-64 (SSE2) version
// and an AVX2 version chosen at run time. Rows are handled in whole vectors with one last
// vector overlapping the one before it, so short rows (the game's are 118 to 192 bytes) need
// no scalar tail and no inlined string instruction: rewriting overlapped bytes gives the same
// result because source and destination never overlap. Only rows under 16 bytes go byte by byte.
#include "platform/display/blit_loops.h"

#include <immintrin.h>

#include <cstring>

namespace platform {
namespace {

// Rows shorter than one SSE vector: plain byte loops, the same in both versions.
inline void FillShortRow(uint8_t* dest, int32_t width, uint8_t colour) {
  for (int32_t x = 0; x < width; ++x) dest[x] = colour;
}

inline void CopyShortRow(const uint8_t* source, uint8_t* dest, int32_t width) {
  if (width >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, source, 8);
    std::memcpy(&tail, source + width - 8, 8);
    std::memcpy(dest, &head, 8);
    std::memcpy(dest + width - 8, &tail, 8);
    return;
  }
  for (int32_t x = 0; x < width; ++x) dest[x] = source[x];
}

inline void KeyedShortRow(const uint8_t* source, uint8_t* dest, int32_t width, uint8_t key) {
  for (int32_t x = 0; x < width; ++x) {
    const uint8_t pixel = source[x];
    if (pixel != key) dest[x] = pixel;
  }
}

// ---- SSE2: 16 bytes at a time ----

inline void Fill16(uint8_t* dest, __m128i colour) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), colour);
}

inline void Copy16(const uint8_t* source, uint8_t* dest) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dest),
                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(source)));
}

inline void Keyed16(const uint8_t* source, uint8_t* dest, __m128i key) {
  const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
  const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest));
  const __m128i transparent = _mm_cmpeq_epi8(s, key);
  const __m128i blended = _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, s));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), blended);
}

// Applies op to every 16-byte step of a row of width >= 16, the last step ending on the edge.
template <typename Op>
inline void Rows16(int32_t width, Op op) {
  int32_t x = 0;
  for (; x + 16 <= width; x += 16) op(x);
  if (x < width) op(width - 16);
}

void FillSse2(const TFillInfo& info) {
  const __m128i colour = _mm_set1_epi8(char(info.Colour));
  uint8_t* row = info.Dest;
  for (int32_t y = 0; y < info.Height; ++y, row += info.DestPitch) {
    if (info.Width < 16) FillShortRow(row, info.Width, info.Colour);
    else Rows16(info.Width, [&](int32_t x) { Fill16(row + x, colour); });
  }
}

void CopySse2(const TBlitInfo& info) {
  const uint8_t* source = info.Source;
  uint8_t* dest = info.Dest;
  for (int32_t y = 0; y < info.Height; ++y, source += info.SourcePitch, dest += info.DestPitch) {
    if (info.Width < 16) CopyShortRow(source, dest, info.Width);
    else Rows16(info.Width, [&](int32_t x) { Copy16(source + x, dest + x); });
  }
}

void KeyedCopySse2(const TBlitInfo& info) {
  const __m128i key = _mm_set1_epi8(char(info.Key));
  const uint8_t* source = info.Source;
  uint8_t* dest = info.Dest;
  for (int32_t y = 0; y < info.Height; ++y, source += info.SourcePitch, dest += info.DestPitch) {
    if (info.Width < 16) KeyedShortRow(source, dest, info.Width, info.Key);
    else Rows16(info.Width, [&](int32_t x) { Keyed16(source + x, dest + x, key); });
  }
}

// ---- AVX2: 32 bytes at a time, 16-byte steps for rows of 16 to 31 ----

#define QUORVANE_AVX2 __attribute__((target("avx2"), always_inline)) inline

QUORVANE_AVX2 void Copy32(const uint8_t* source, uint8_t* dest) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source)));
}

QUORVANE_AVX2 void Keyed32(const uint8_t* source, uint8_t* dest, __m256i key) {
  const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source));
  const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest));
  const __m256i transparent = _mm256_cmpeq_epi8(s, key);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest), _mm256_blendv_epi8(s, d, transparent));
}

// The AVX2 loops spell their row steps out: a lambda would not inherit the target.
__attribute__((target("avx2"))) void FillAvx2(const TFillInfo& info) {
  const __m256i colour = _mm256_set1_epi8(char(info.Colour));
  const __m128i colour16 = _mm_set1_epi8(char(info.Colour));
  const int32_t width = info.Width;
  uint8_t* row = info.Dest;
  for (int32_t y = 0; y < info.Height; ++y, row += info.DestPitch) {
    if (width < 16) {
      FillShortRow(row, width, info.Colour);
    } else if (width < 32) {
      Fill16(row, colour16);
      Fill16(row + width - 16, colour16);
    } else {
      int32_t x = 0;
      for (; x + 32 <= width; x += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + x), colour);
      if (x < width) _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + width - 32), colour);
    }
  }
}

__attribute__((target("avx2"))) void CopyAvx2(const TBlitInfo& info) {
  const int32_t width = info.Width;
  const uint8_t* source = info.Source;
  uint8_t* dest = info.Dest;
  for (int32_t y = 0; y < info.Height; ++y, source += info.SourcePitch, dest += info.DestPitch) {
    if (width < 16) {
      CopyShortRow(source, dest, width);
    } else if (width < 32) {
      Copy16(source, dest);
      Copy16(source + width - 16, dest + width - 16);
    } else {
      int32_t x = 0;
      for (; x + 32 <= width; x += 32) Copy32(source + x, dest + x);
      if (x < width) Copy32(source + width - 32, dest + width - 32);
    }
  }
}

__attribute__((target("avx2"))) void KeyedCopyAvx2(const TBlitInfo& info) {
  const __m256i key = _mm256_set1_epi8(char(info.Key));
  const __m128i key16 = _mm_set1_epi8(char(info.Key));
  const int32_t width = info.Width;
  const uint8_t* source = info.Source;
  uint8_t* dest = info.Dest;
  for (int32_t y = 0; y < info.Height; ++y, source += info.SourcePitch, dest += info.DestPitch) {
    if (width < 16) {
      KeyedShortRow(source, dest, width, info.Key);
    } else if (width < 32) {
      Keyed16(source, dest, key16);
      Keyed16(source + width - 16, dest + width - 16, key16);
    } else {
      int32_t x = 0;
      for (; x + 32 <= width; x += 32) Keyed32(source + x, dest + x, key);
      if (x < width) Keyed32(source + width - 32, dest + width - 32, key);
    }
  }
}

constexpr TBlitLoops kSse2 = {"sse2", FillSse2, CopySse2, KeyedCopySse2};
constexpr TBlitLoops kAvx2 = {"avx2", FillAvx2, CopyAvx2, KeyedCopyAvx2};

bool HasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}

}  // namespace

const TBlitLoops& BlitLoops() {
  static const TBlitLoops& chosen = HasAvx2() ? kAvx2 : kSse2;
  return chosen;
}

int BlitLoopSetCount() { return HasAvx2() ? 2 : 1; }

const TBlitLoops& BlitLoopSet(int index) { return index == 1 && HasAvx2() ? kAvx2 : kSse2; }

}  // namespace platform

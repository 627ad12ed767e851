// What every set of blit loops shares: unaligned vector loads and stores (x86), and the walks
// over the rows of a rectangle and over a surface's opaque spans, each taking its row or run
// copy as a template argument. For the loop files only.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUORVANE_X86 1
#endif

#include <algorithm>
#include <cstring>

#include "quorvane/platform/display/blit_info.h"

namespace quorvane {
inline namespace platform {
namespace blit_rows {

#ifdef QUORVANE_X86
// Unaligned vector loads and stores of bytes.
inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

#define QUORVANE_AVX2 __attribute__((target("avx2"), always_inline)) inline

QUORVANE_AVX2 __m256i Load32(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
QUORVANE_AVX2 void Store32(uint8_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
#endif

// A row shorter than one vector, of any loop set: two overlapping 8-byte moves from 8 bytes
// up, bytes below that.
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

// The fill of whole rectangles, each row by FillRow; inlined like the copies below.
template <void (*FillRow)(uint8_t*, int32_t, uint8_t)>
__attribute__((always_inline)) inline void FillRows(const TFillInfo& info) {
  const uint8_t colour = info.Colour;
  const int32_t width = info.Width, height = info.Height;
  const intptr_t destPitch = info.DestPitch;
  uint8_t* row = info.Dest;
  for (int32_t y = 0; y < height; ++y, row += destPitch) FillRow(row, width, colour);
}

// The copy of whole rectangles, each row by CopyRow. Rows that follow one another with no gap
// on both sides (width equal to both pitches, as for a whole screen) are one block: the
// library copy of it runs at memcpy's speed. Always inlined, for the same reason as
// SpanCopyRows below.
template <void (*CopyRow)(const uint8_t*, uint8_t*, int32_t)>
__attribute__((always_inline)) inline void CopyRows(const TBlitInfo& info) {
  const int32_t width = info.Width, height = info.Height;
  const intptr_t sourcePitch = info.SourcePitch, destPitch = info.DestPitch;
  const uint8_t* source = info.Source;
  uint8_t* dest = info.Dest;
  if (sourcePitch == width && destPitch == width) {
    std::memcpy(dest, source, size_t(width) * size_t(height));
    return;
  }
  for (int32_t y = 0; y < height; ++y, source += sourcePitch, dest += destPitch)
    CopyRow(source, dest, width);
}

// The keyed copy of whole rectangles, each row by KeyedRow. Always inlined, for the same
// reason as SpanCopyRows below; the key's vectors, made in the row function, are hoisted out
// of the loop once inlined.
template <void (*KeyedRow)(const uint8_t*, uint8_t*, int32_t, uint8_t)>
__attribute__((always_inline)) inline void KeyedCopyRows(const TBlitInfo& info) {
  const uint8_t key = info.Key;
  const int32_t width = info.Width, height = info.Height;
  const intptr_t sourcePitch = info.SourcePitch, destPitch = info.DestPitch;
  const uint8_t* source = info.Source;
  uint8_t* dest = info.Dest;
  for (int32_t y = 0; y < height; ++y, source += sourcePitch, dest += destPitch)
    KeyedRow(source, dest, width, key);
}

// The opaque spans of the copied rows, one flat list in row order, from the spans' packed
// pixels. Always inlined, so that in the AVX2 version the run copies are AVX2 code inlined
// too. Everything the loops read is in locals: a byte store may alias any memory, and the
// compiler would otherwise load the fields again after every store. When the copied columns
// hold every span whole (a sprite drawn whole, or cut only in its transparent margin) the loop
// needs no cutting; the cutting loop costs about half as much again on sprite rows. It goes
// row by row from the first span that reaches the copied columns, found by a binary search, to
// the last that starts inside them: walking every span of the rows made the cells of a sprite
// sheet eight cells wide about 15 % slower on the portable set, and more on wider sheets.
template <void (*CopyRun)(const uint8_t*, uint8_t*, int32_t)>
__attribute__((always_inline)) inline void SpanCopyRows(const TSpanBlitInfo& info) {
  const TKeySpans& spans = *info.Spans;
  const int32_t left = info.Left, right = info.Left + info.Width, firstRow = info.FirstRow;
  const intptr_t destPitch = info.DestPitch;
  const uint8_t* source = spans.Pixels();
  uint8_t* dest = info.Dest;
  const TKeySpan* span = spans.RowBegin(firstRow);
  const TKeySpan* const end = spans.RowBegin(firstRow + info.Height);
  if (spans.CoveredBy(left, right)) {
    for (; span != end; ++span)
      CopyRun(source + span->Offset,
              dest + (span->Row - firstRow) * destPitch + (span->Start - left), span->Length);
    return;
  }
  for (int32_t y = 0, height = info.Height; y < height; ++y, dest += destPitch) {
    const TKeySpan* const rowEnd = spans.RowBegin(firstRow + y + 1);
    span = std::partition_point(
        span, rowEnd, [left](const TKeySpan& run) { return run.Start + run.Length <= left; });
    for (; span != rowEnd && span->Start < right; ++span) {
      const int32_t from = span->Start > left ? span->Start : left;
      const int32_t to = span->Start + span->Length < right ? span->Start + span->Length : right;
      CopyRun(source + span->Offset + (from - span->Start), dest + (from - left), to - from);
    }
    span = rowEnd;
  }
}

}  // namespace blit_rows
}  // namespace platform
}  // namespace quorvane

namespace quorvane {
inline namespace platform {

// The loops in plain C++, for every processor; the only set where there is no x86 one (the
// browser's WebAssembly).
extern const TBlitLoops kPortableBlitLoops;
// The loops on WebAssembly's 128-bit vectors, in their own file; for the browser build only.
extern const TBlitLoops kSimd128BlitLoops;
// The AVX-512 loops, in their own file; for processors with AVX-512 BW and VL and BMI2 only.
extern const TBlitLoops kAvx512BlitLoops;

}  // namespace platform
}  // namespace quorvane

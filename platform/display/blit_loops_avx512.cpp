// The blit loops for processors with AVX-512 (BW) and BMI2: 64 bytes a step, with the part of a
// row or run that is not a whole vector written through a byte mask. A run of up to 128 bytes,
// which is nearly every backdrop row and sprite span, is then two masked loads and stores
// whatever its length, with no branch on the length to mispredict; the keyed copy stores
// through the mask of its non-key pixels and never reads the destination.
#include <immintrin.h>

#include "platform/display/blit_rows.h"

namespace platform {
namespace {

using namespace blit_rows;

#define QUORVANE_AVX512_TARGET __attribute__((target("avx512f,avx512bw,bmi2")))
#define QUORVANE_AVX512 QUORVANE_AVX512_TARGET __attribute__((always_inline)) inline
// The row and run functions are passed to the shared walks, which have no target of their own:
// always_inline would have them inlined there before the walk itself is inlined into an
// AVX-512 function, which GCC refuses.
#define QUORVANE_AVX512_ROW QUORVANE_AVX512_TARGET inline

// The first n bytes (0 <= n <= 64) of a vector.
QUORVANE_AVX512 __mmask64 FirstBytes(uint32_t n) { return _bzhi_u64(~0ULL, n); }

QUORVANE_AVX512 __m512i Load64(const uint8_t* p, __mmask64 bytes) {
  return _mm512_maskz_loadu_epi8(bytes, p);
}
QUORVANE_AVX512 void Store64(uint8_t* p, __mmask64 bytes, __m512i v) {
  _mm512_mask_storeu_epi8(p, bytes, v);
}

QUORVANE_AVX512_ROW void FillRowAvx512(uint8_t* row, int32_t width, uint8_t colourByte) {
  const __m512i colour = _mm512_set1_epi8(char(colourByte));
  int32_t x = 0;
  for (; x + 64 <= width; x += 64) _mm512_storeu_si512(row + x, colour);
  Store64(row + x, FirstBytes(uint32_t(width - x)), colour);
}

// Runs longer than two vectors (wide pictures, screen-wide rows) take whole vectors, then one
// masked remainder.
QUORVANE_AVX512 void CopyLongRunAvx512(const uint8_t* source, uint8_t* dest, int32_t length) {
  int32_t x = 0;
  for (; x + 64 <= length; x += 64)
    _mm512_storeu_si512(dest + x, _mm512_loadu_si512(source + x));
  const __mmask64 rest = FirstBytes(uint32_t(length - x));
  Store64(dest + x, rest, Load64(source + x, rest));
}

// Both loads come before the stores, so the second load never waits on the first store.
QUORVANE_AVX512_ROW void CopyRunAvx512(const uint8_t* source, uint8_t* dest, int32_t length) {
  if (length > 128) {
    CopyLongRunAvx512(source, dest, length);
    return;
  }
  const __mmask64 first = FirstBytes(uint32_t(length));
  const __mmask64 second = FirstBytes(uint32_t(length > 64 ? length - 64 : 0));
  const __m512i a = Load64(source, first), b = Load64(source + 64, second);
  Store64(dest, first, a);
  Store64(dest + 64, second, b);
}

QUORVANE_AVX512_ROW void KeyedRowAvx512(const uint8_t* source, uint8_t* dest, int32_t width,
                                    uint8_t keyByte) {
  const __m512i key = _mm512_set1_epi8(char(keyByte));
  int32_t x = 0;
  for (; x + 64 <= width; x += 64) {
    const __m512i pixels = _mm512_loadu_si512(source + x);
    Store64(dest + x, _mm512_cmpneq_epi8_mask(pixels, key), pixels);
  }
  const __mmask64 rest = FirstBytes(uint32_t(width - x));
  const __m512i pixels = Load64(source + x, rest);
  Store64(dest + x, _mm512_mask_cmpneq_epi8_mask(rest, pixels, key), pixels);
}

QUORVANE_AVX512_TARGET void FillAvx512(const TFillInfo& info) {
  FillRows<FillRowAvx512>(info);
}
QUORVANE_AVX512_TARGET void CopyAvx512(const TBlitInfo& info) {
  CopyRows<CopyRunAvx512>(info);
}
QUORVANE_AVX512_TARGET void KeyedCopyAvx512(const TBlitInfo& info) {
  KeyedCopyRows<KeyedRowAvx512>(info);
}
QUORVANE_AVX512_TARGET void SpanCopyAvx512(const TSpanBlitInfo& info) {
  SpanCopyRows<CopyRunAvx512>(info);
}

}  // namespace

const TBlitLoops kAvx512BlitLoops = {"avx512", FillAvx512, CopyAvx512, KeyedCopyAvx512,
                                     SpanCopyAvx512};

}  // namespace platform

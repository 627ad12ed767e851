// The blit loops for processors with AVX-512 (BW and VL) and BMI2: 64 bytes a step. A row of
// the game's backdrop (118 bytes) is then two loads and two stores, not four of each. The
// keyed copy stores each vector through the mask of its non-key pixels and never reads the
// destination; it is fast enough that this set copies no opaque spans. Empty off x86.
#include "quorvane/platform/display/blit_rows.h"

#ifdef QUORVANE_X86
namespace quorvane {
inline namespace platform {
namespace {

using namespace blit_rows;

#define QUORVANE_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vl,bmi2")))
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
  if (width < 64) {
    Store64(row, FirstBytes(uint32_t(width)), colour);
    return;
  }
  for (int32_t x = 0; x + 64 < width; x += 64) _mm512_storeu_si512(row + x, colour);
  _mm512_storeu_si512(row + width - 64, colour);
}

// Runs longer than two vectors (wide pictures, screen-wide rows) take whole vectors, the last
// one ending on the run's edge.
QUORVANE_AVX512 void CopyLongRunAvx512(const uint8_t* source, uint8_t* dest, int32_t length) {
  const __m512i tail = _mm512_loadu_si512(source + length - 64);
  for (int32_t x = 0; x + 64 < length; x += 64)
    _mm512_storeu_si512(dest + x, _mm512_loadu_si512(source + x));
  _mm512_storeu_si512(dest + length - 64, tail);
}

// A row of a rectangle copy. Rows of up to 128 bytes (the backdrop's are 118) take two
// overlapping vectors of the largest size that fits, both loads before both stores. Only rows
// under 16 bytes go through a mask: whole vectors with a masked rest ran slower here on the
// backdrop's rows.
QUORVANE_AVX512_ROW void CopyRowAvx512(const uint8_t* source, uint8_t* dest, int32_t length) {
  if (length > 64) {
    if (length > 128) {
      CopyLongRunAvx512(source, dest, length);
      return;
    }
    const __m512i head = _mm512_loadu_si512(source),
                  tail = _mm512_loadu_si512(source + length - 64);
    _mm512_storeu_si512(dest, head);
    _mm512_storeu_si512(dest + length - 64, tail);
  } else if (length > 32) {
    const __m256i head = Load32(source), tail = Load32(source + length - 32);
    Store32(dest, head);
    Store32(dest + length - 32, tail);
  } else if (length >= 16) {
    const __m128i head = Load16(source), tail = Load16(source + length - 16);
    Store16(dest, head);
    Store16(dest + length - 16, tail);
  } else {
    const __mmask16 bytes = __mmask16(_bzhi_u32(~0U, uint32_t(length)));
    _mm_mask_storeu_epi8(dest, bytes, _mm_maskz_loadu_epi8(bytes, source));
  }
}

QUORVANE_AVX512_ROW void KeyedRowAvx512(const uint8_t* source, uint8_t* dest, int32_t width,
                                        uint8_t keyByte) {
  const __m512i key = _mm512_set1_epi8(char(keyByte));
  int32_t x = 0;
  for (; x + 64 <= width; x += 64) {
    const __m512i pixels = _mm512_loadu_si512(source + x);
    Store64(dest + x, _mm512_cmpneq_epi8_mask(pixels, key), pixels);
  }
  if (x == width) return;
  const __mmask64 rest = FirstBytes(uint32_t(width - x));
  const __m512i pixels = Load64(source + x, rest);
  Store64(dest + x, _mm512_mask_cmpneq_epi8_mask(rest, pixels, key), pixels);
}

QUORVANE_AVX512_TARGET void FillAvx512(const TFillInfo& info) { FillRows<FillRowAvx512>(info); }
QUORVANE_AVX512_TARGET void CopyAvx512(const TBlitInfo& info) { CopyRows<CopyRowAvx512>(info); }
QUORVANE_AVX512_TARGET void KeyedCopyAvx512(const TBlitInfo& info) {
  KeyedCopyRows<KeyedRowAvx512>(info);
}

}  // namespace

// No span copy: the keyed copy's masked stores composed the game's frame faster than span
// copies, on the keyed overlay and the fighter alike.
const TBlitLoops kAvx512BlitLoops = {.Name = "avx512",
                                     .Fill = FillAvx512,
                                     .Copy = CopyAvx512,
                                     .KeyedCopy = KeyedCopyAvx512,
                                     .SpanCopy = nullptr,
                                     .SpanCopyCuts = false};

}  // namespace platform
}  // namespace quorvane
#endif

// Palette lookup with whole-factor widening. Each source row is widened once into its first
// target row, which memcpy repeats below.
//
// Where the processor has AVX-512 VBMI the lookup runs on byte tables: the 256 entries are
// split into four byte planes, each looked up 64 indexes at a time with two vpermi2b (128
// entries each) and a blend on the index's top bit; two rounds of in-lane unpacking
// interleave the planes into pixels, and a dword permute repeats each pixel Factor times.
// Measured in bench/sdl_present.cpp, the plain 256-entry lookup took about as long as
// SDL2's converting blit alone.
#include "quorvane/platform/display/palette_scaler.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUORVANE_X86 1
#endif

#ifdef __wasm_simd128__
#include <wasm_simd128.h>
#endif

#include <cstring>

#include "quorvane/platform/system/assertion.h"

namespace quorvane {
inline namespace platform {
namespace {

template <int Factor>
void WidenRowPlain(const uint8_t* source, int32_t width, const TPaletteLookup& lookup,
                   uint32_t* dest) {
  for (int32_t x = 0; x < width; ++x) {
    const uint32_t pixel = lookup[source[x]];
    for (int i = 0; i < Factor; ++i) dest[x * Factor + i] = pixel;
  }
}

void WidenRowAnyFactor(const uint8_t* source, int32_t width, const TPaletteLookup& lookup,
                       uint32_t* dest, int32_t factor) {
  for (int32_t x = 0; x < width; ++x)
    for (int32_t i = 0; i < factor; ++i) *dest++ = lookup[source[x]];
}

#ifdef QUORVANE_X86
// GCC 12's AVX-512 permutes start from _mm512_undefined_epi32(), which -Wmaybe-uninitialized
// takes for a read of an uninitialised value.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#define QUORVANE_VBMI __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#define QUORVANE_VBMI_INLINE \
  __attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline

template <int Factor>
struct TVbmiTables {
  __m512i Quarter[4][4];   // [byte plane][entries 0-63, 64-127, 128-191, 192-255]
  __m512i Order;           // the input order the unpacking turns into pixel order
  __m512i Spread[Factor];  // the pixels each 16-pixel store of a widened vector takes
};

// After two rounds of in-lane unpacking, output vector m, lane L, place q holds the index
// from input lane L, place 4m + q; it must be pixel 16m + 4L + q.
template <int Factor>
QUORVANE_VBMI_INLINE void LoadTables(const TPaletteLookup& lookup, TVbmiTables<Factor>& tables) {
  alignas(64) uint8_t planes[4][256];
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 4; ++c) planes[c][i] = uint8_t(lookup[i] >> (8 * c));
  for (int c = 0; c < 4; ++c)
    for (int q = 0; q < 4; ++q) tables.Quarter[c][q] = _mm512_load_si512(planes[c] + 64 * q);
  alignas(64) uint8_t order[64];
  for (int m = 0; m < 4; ++m)
    for (int lane = 0; lane < 4; ++lane)
      for (int q = 0; q < 4; ++q) order[16 * lane + 4 * m + q] = uint8_t(16 * m + 4 * lane + q);
  tables.Order = _mm512_load_si512(order);
  alignas(64) int32_t spread[16];
  for (int k = 0; k < Factor; ++k) {
    for (int i = 0; i < 16; ++i) spread[i] = (16 * k + i) / Factor;
    tables.Spread[k] = _mm512_load_si512(spread);
  }
}

QUORVANE_VBMI_INLINE __m512i LookUpPlane(__m512i indexes, __mmask64 high,
                                         const __m512i (&quarter)[4]) {
  const __m512i low = _mm512_permutex2var_epi8(quarter[0], indexes, quarter[1]);
  const __m512i upper = _mm512_permutex2var_epi8(quarter[2], indexes, quarter[3]);
  return _mm512_mask_blend_epi8(high, low, upper);
}

// 64 indexes to 64 pixels, in order, as four vectors of 16.
template <int Factor>
QUORVANE_VBMI_INLINE void LookUp64(const uint8_t* source, const TVbmiTables<Factor>& tables,
                                   __m512i (&pixels)[4]) {
  const __m512i indexes = _mm512_permutexvar_epi8(tables.Order, _mm512_loadu_si512(source));
  const __mmask64 high = _mm512_movepi8_mask(indexes);
  const __m512i b0 = LookUpPlane(indexes, high, tables.Quarter[0]);
  const __m512i b1 = LookUpPlane(indexes, high, tables.Quarter[1]);
  const __m512i b2 = LookUpPlane(indexes, high, tables.Quarter[2]);
  const __m512i b3 = LookUpPlane(indexes, high, tables.Quarter[3]);
  const __m512i low01 = _mm512_unpacklo_epi8(b0, b1), high01 = _mm512_unpackhi_epi8(b0, b1);
  const __m512i low23 = _mm512_unpacklo_epi8(b2, b3), high23 = _mm512_unpackhi_epi8(b2, b3);
  pixels[0] = _mm512_unpacklo_epi16(low01, low23);
  pixels[1] = _mm512_unpackhi_epi16(low01, low23);
  pixels[2] = _mm512_unpacklo_epi16(high01, high23);
  pixels[3] = _mm512_unpackhi_epi16(high01, high23);
}

template <int Factor>
QUORVANE_VBMI void WidenRowVbmi(const uint8_t* source, int32_t width, const TPaletteLookup& lookup,
                                uint32_t* dest, const TVbmiTables<Factor>& tables) {
  int32_t x = 0;
  for (; x + 64 <= width; x += 64) {
    __m512i pixels[4];
    LookUp64(source + x, tables, pixels);
    uint32_t* out = dest + intptr_t(x) * Factor;
    for (int m = 0; m < 4; ++m) {
      for (int k = 0; k < Factor; ++k) {
        const __m512i widened =
            Factor == 1 ? pixels[m] : _mm512_permutexvar_epi32(tables.Spread[k], pixels[m]);
        _mm512_storeu_si512(out + 16 * (Factor * m + k), widened);
      }
    }
  }
  WidenRowPlain<Factor>(source + x, width - x, lookup, dest + intptr_t(x) * Factor);
}

#endif

#ifdef __wasm_simd128__
// WebAssembly has no gather and no byte permute over more than 16 entries, so each pixel is
// still one load, but into a vector lane: four pixels to a store, and the indexes read eight at
// a time as one word. In node this took about two thirds of the plain loop's time.
void WidenRowSimd128(const uint8_t* source, int32_t width, const TPaletteLookup& lookup,
                     uint32_t* dest) {
  const uint32_t* const table = lookup.data();
  int32_t x = 0;
  for (; x + 8 <= width; x += 8) {
    uint64_t indexes;
    std::memcpy(&indexes, source + x, sizeof indexes);
    v128_t low = wasm_v128_load32_zero(table + (indexes & 255));
    low = wasm_v128_load32_lane(table + (indexes >> 8 & 255), low, 1);
    low = wasm_v128_load32_lane(table + (indexes >> 16 & 255), low, 2);
    low = wasm_v128_load32_lane(table + (indexes >> 24 & 255), low, 3);
    v128_t high = wasm_v128_load32_zero(table + (indexes >> 32 & 255));
    high = wasm_v128_load32_lane(table + (indexes >> 40 & 255), high, 1);
    high = wasm_v128_load32_lane(table + (indexes >> 48 & 255), high, 2);
    high = wasm_v128_load32_lane(table + (indexes >> 56), high, 3);
    wasm_v128_store(dest + x, low);
    wasm_v128_store(dest + x + 4, high);
  }
  WidenRowPlain<1>(source + x, width - x, lookup, dest + x);
}
#endif

// Widens each source row into its first target row and repeats it below.
template <typename TWidenRow>
void ScaleRows(const TScaleSource& source, const TScaleTarget& target, TWidenRow widenRow) {
  const size_t rowBytes = size_t(source.Width) * target.Factor * sizeof(uint32_t);
  auto* row = reinterpret_cast<uint8_t*>(target.Pixels);
  for (int32_t y = 0; y < source.Height; ++y) {
    widenRow(source.Pixels + intptr_t(y) * source.Pitch, reinterpret_cast<uint32_t*>(row));
    for (int32_t i = 1; i < target.Factor; ++i)
      std::memcpy(row + intptr_t(i) * target.Pitch, row, rowBytes);
    row += intptr_t(target.Factor) * target.Pitch;
  }
}

#ifdef QUORVANE_X86
template <int Factor>
QUORVANE_VBMI void ScaleVbmi(const TScaleSource& source, const TPaletteLookup& lookup,
                             const TScaleTarget& target) {
  TVbmiTables<Factor> tables;
  LoadTables(lookup, tables);
  ScaleRows(source, target, [&](const uint8_t* from, uint32_t* to) {
    WidenRowVbmi<Factor>(from, source.Width, lookup, to, tables);
  });
}

bool HasVbmi() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has;
}
#endif

template <int Factor>
void ScalePlain(const TScaleSource& source, const TPaletteLookup& lookup,
                const TScaleTarget& target) {
  ScaleRows(source, target, [&](const uint8_t* from, uint32_t* to) {
    WidenRowPlain<Factor>(from, source.Width, lookup, to);
  });
}

// The byte-table lookup where the processor has VBMI; in the browser the lane loads at 1x (the
// page's only factor); the plain one elsewhere.
template <int Factor>
void Scale(const TScaleSource& source, const TPaletteLookup& lookup, const TScaleTarget& target) {
#ifdef QUORVANE_X86
  if (HasVbmi()) return ScaleVbmi<Factor>(source, lookup, target);
#endif
#ifdef __wasm_simd128__
  if constexpr (Factor == 1)
    return ScaleRows(source, target, [&](const uint8_t* from, uint32_t* to) {
      WidenRowSimd128(from, source.Width, lookup, to);
    });
#endif
  ScalePlain<Factor>(source, lookup, target);
}

}  // namespace

void ScaleThroughPalette(const TScaleSource& source, const TPaletteLookup& lookup,
                         const TScaleTarget& target) {
  QUORVANE_ASSERT(target.Factor >= 1, "the scale factor is a whole number, at least 1");
  switch (target.Factor) {
    case 1: return Scale<1>(source, lookup, target);
    case 2: return Scale<2>(source, lookup, target);
    case 3: return Scale<3>(source, lookup, target);
    default:
      ScaleRows(source, target, [&](const uint8_t* from, uint32_t* to) {
        WidenRowAnyFactor(from, source.Width, lookup, to, target.Factor);
      });
  }
}

}  // namespace platform
}  // namespace quorvane

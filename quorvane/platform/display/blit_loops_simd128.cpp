// The blit loops on WebAssembly's 128-bit vectors, for the browser: the shape of the x86
// baseline set (blit_loops.cpp), 16 bytes at a time with the last vector of a row ending on its
// edge. The portable loops leave rows to the library's memcpy and the keyed row to the
// compiler, which made no vector code of it here; in node these loops composed the game's
// frame in about half the time (bench/frame_timing.cpp). Empty where the compiler is not
// targeting SIMD128.
#include "quorvane/platform/display/blit_rows.h"

#ifdef __wasm_simd128__
#include <wasm_simd128.h>

namespace quorvane {
inline namespace platform {
namespace {

using namespace blit_rows;

inline v128_t Load(const uint8_t* p) { return wasm_v128_load(p); }
inline void Store(uint8_t* p, v128_t v) { wasm_v128_store(p, v); }

// The keyed result of 16 pixels: the source where it is not the key, else the destination.
inline v128_t Keyed16(const uint8_t* source, const uint8_t* dest, v128_t key) {
  const v128_t s = Load(source);
  return wasm_v128_bitselect(Load(dest), s, wasm_i8x16_eq(s, key));
}

inline void FillRow(uint8_t* row, int32_t width, uint8_t colourByte) {
  if (width < 16) {
    std::memset(row, colourByte, size_t(width));
    return;
  }
  const v128_t colour = wasm_i8x16_splat(int8_t(colourByte));
  for (int32_t x = 0; x + 16 < width; x += 16) Store(row + x, colour);
  Store(row + width - 16, colour);
}

// Two vectors a step: loads run ahead of the stores they are not waiting for.
inline void CopyRun(const uint8_t* source, uint8_t* dest, int32_t length) {
  if (length < 16) {
    CopyShortRow(source, dest, length);
    return;
  }
  const v128_t tail = Load(source + length - 16);
  int32_t x = 0;
  for (; x + 32 < length; x += 32) {
    const v128_t a = Load(source + x), b = Load(source + x + 16);
    Store(dest + x, a);
    Store(dest + x + 16, b);
  }
  if (x + 16 < length) Store(dest + x, Load(source + x));
  Store(dest + length - 16, tail);
}

// The last vector is computed first, from the destination as it was.
inline void KeyedRow(const uint8_t* source, uint8_t* dest, int32_t width, uint8_t keyByte) {
  if (width < 16) {
    for (int32_t x = 0; x < width; ++x)
      if (source[x] != keyByte) dest[x] = source[x];
    return;
  }
  const v128_t key = wasm_i8x16_splat(int8_t(keyByte));
  const v128_t tail = Keyed16(source + width - 16, dest + width - 16, key);
  for (int32_t x = 0; x + 16 < width; x += 16) Store(dest + x, Keyed16(source + x, dest + x, key));
  Store(dest + width - 16, tail);
}

void Fill(const TFillInfo& info) { FillRows<FillRow>(info); }
void Copy(const TBlitInfo& info) { CopyRows<CopyRun>(info); }
void KeyedCopy(const TBlitInfo& info) { KeyedCopyRows<KeyedRow>(info); }
void SpanCopy(const TSpanBlitInfo& info) { SpanCopyRows<CopyRun>(info); }

}  // namespace

// Cut spans go through the keyed row, as on the x86 vector sets: in node the game's overlay,
// whose last tile the screen's edge cuts, took about 1.6 times as long by cut spans.
const TBlitLoops kSimd128BlitLoops = {"simd128", Fill, Copy, KeyedCopy, SpanCopy, false};

}  // namespace platform
}  // namespace quorvane
#endif

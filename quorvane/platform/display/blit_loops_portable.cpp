// The blit loops in plain C++: the set for processors without an x86 one (the browser's
// WebAssembly), and on x86 a set the tests hold to the same reference as the others. The
// keyed row is a branch-free select that compilers turn into vector code where the target has
// vectors (WebAssembly SIMD128 included); copies of rows and spans are 16-byte values or the
// library memcpy, whose length the compiler does not know, so no slow inlined string
// instruction is made.
#include <cstring>

#include "quorvane/platform/display/blit_rows.h"

namespace quorvane {
inline namespace platform {
namespace {

using namespace blit_rows;

inline void FillRow(uint8_t* row, int32_t width, uint8_t colour) {
  std::memset(row, colour, size_t(width));
}

// Sixteen bytes moved as one value: the compiler keeps it in a register (a vector one on x86,
// two 64-bit ones where there are no vectors). An array of bytes would be kept on the stack
// too, a store more for every store to the row.
struct TBlock {
  uint64_t Low, High;
};
inline TBlock LoadBlock(const uint8_t* p) {
  TBlock block;
  std::memcpy(&block, p, sizeof block);
  return block;
}
inline void StoreBlock(uint8_t* p, TBlock block) { std::memcpy(p, &block, sizeof block); }

// A row of a rectangle copy (the backdrop's are 118 bytes) goes to the library, which copied
// the backdrop about 8 % faster than blocks of 16 bytes did.
inline void CopyRow(const uint8_t* source, uint8_t* dest, int32_t length) {
  std::memcpy(dest, source, size_t(length));
}

// A span of a sprite: up to 64 bytes (most spans) copied inline, as blocks at the start and
// blocks ending on the edge, every load before every store: with a call of the library memcpy
// for each, the game's overlay took about 1.5 times as long.
inline void CopyRun(const uint8_t* source, uint8_t* dest, int32_t length) {
  if (length > 64) {
    std::memcpy(dest, source, size_t(length));
  } else if (length > 32) {
    const TBlock a = LoadBlock(source), b = LoadBlock(source + 16),
                 c = LoadBlock(source + length - 32), d = LoadBlock(source + length - 16);
    StoreBlock(dest, a);
    StoreBlock(dest + 16, b);
    StoreBlock(dest + length - 32, c);
    StoreBlock(dest + length - 16, d);
  } else if (length >= 16) {
    const TBlock head = LoadBlock(source), tail = LoadBlock(source + length - 16);
    StoreBlock(dest, head);
    StoreBlock(dest + length - 16, tail);
  } else {
    CopyShortRow(source, dest, length);
  }
}

inline void KeyedRow(const uint8_t* __restrict source, uint8_t* __restrict dest, int32_t width,
                     uint8_t key) {
  for (int32_t x = 0; x < width; ++x) {
    const uint8_t pixel = source[x];
    dest[x] = pixel == key ? dest[x] : pixel;
  }
}

void Fill(const TFillInfo& info) { FillRows<FillRow>(info); }
void Copy(const TBlitInfo& info) { CopyRows<CopyRow>(info); }
void KeyedCopy(const TBlitInfo& info) { KeyedCopyRows<KeyedRow>(info); }
void SpanCopy(const TSpanBlitInfo& info) { SpanCopyRows<CopyRun>(info); }

}  // namespace

// Cut spans too: the keyed row is scalar code on x86 (about four times slower than cut spans on
// a sprite sheet's cells there).
const TBlitLoops kPortableBlitLoops = {"portable", Fill, Copy, KeyedCopy, SpanCopy, true};

}  // namespace platform
}  // namespace quorvane

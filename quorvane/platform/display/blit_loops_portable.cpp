// The blit loops in plain C++: the set for processors without an x86 one (the browser's
// WebAssembly), and on x86 a set the tests hold to the same reference as the others. The
// keyed row is a branch-free select that compilers turn into vector code where the target has
// vectors (WebAssembly SIMD128 included); copies of rows and runs go to the library memcpy,
// whose length the compiler does not know, so no slow inlined string instruction is made.
#include <cstring>

#include "quorvane/platform/display/blit_rows.h"

namespace quorvane {
inline namespace platform {
namespace {

using namespace blit_rows;

inline void FillRow(uint8_t* row, int32_t width, uint8_t colour) {
  std::memset(row, colour, size_t(width));
}

inline void CopyRun(const uint8_t* source, uint8_t* dest, int32_t length) {
  std::memcpy(dest, source, size_t(length));
}

inline void KeyedRow(const uint8_t* __restrict source, uint8_t* __restrict dest, int32_t width,
                     uint8_t key) {
  for (int32_t x = 0; x < width; ++x) {
    const uint8_t pixel = source[x];
    dest[x] = pixel == key ? dest[x] : pixel;
  }
}

void Fill(const TFillInfo& info) { FillRows<FillRow>(info); }
void Copy(const TBlitInfo& info) { CopyRows<CopyRun>(info); }
void KeyedCopy(const TBlitInfo& info) { KeyedCopyRows<KeyedRow>(info); }
void SpanCopy(const TSpanBlitInfo& info) { SpanCopyRows<CopyRun>(info); }

}  // namespace

// Cut spans too: the keyed row is scalar code on x86 (about four times slower than cut spans on
// a sprite sheet's cells there).
const TBlitLoops kPortableBlitLoops = {"portable", Fill, Copy, KeyedCopy, SpanCopy, true};

}  // namespace platform
}  // namespace quorvane

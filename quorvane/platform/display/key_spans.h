// The opaque runs of a keyed surface, row by row, with a packed copy of their pixels: where
// sprites have their transparent pixels in long runs, copying only the opaque spans reads and
// writes about half the bytes that a compare-and-blend over every pixel does. Surfaces build
// them on the second keyed blit after their pixels or key changed, and use them only when the
// spans are long on average and the blit loops copy by spans.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorvane {
inline namespace platform {

// Each span carries its row, so that a blit walks one flat list rather than a loop per row:
// that inner loop and its bounds cost more than the copies of short sprite rows.
struct TKeySpan {
  uint32_t Offset;  // of its first pixel in Pixels()
  uint16_t Row;     // surface row
  uint16_t Start;   // first opaque column
  uint16_t Length;  // opaque pixels from there
};

class TKeySpans {
 public:
  // pixels: width x height at pitch; width and height at most 65535.
  void Build(const uint8_t* pixels, intptr_t pitch, int32_t width, int32_t height, uint8_t key);
  // Long enough on average (the opaque and transparent runs together at least 32 pixels a
  // span) for span copies to beat the compare-and-blend loop.
  bool WorthUsing() const { return m_worthUsing; }
  // The spans of rows y to y + n - 1 (only while WorthUsing), in row and column order, are
  // RowBegin(y) up to RowBegin(y + n).
  const TKeySpan* RowBegin(int32_t y) const { return m_spans.data() + m_rowStarts[size_t(y)]; }
  // Every span lies within columns [OpaqueLeft, OpaqueRight): a blit of columns that cover them
  // needs no cutting of spans.
  int32_t OpaqueLeft() const { return m_opaqueLeft; }
  int32_t OpaqueRight() const { return m_opaqueRight; }
  // Whether the columns [left, right) hold every span whole.
  bool CoveredBy(int32_t left, int32_t right) const {
    return left <= m_opaqueLeft && m_opaqueRight <= right;
  }
  // The opaque pixels, span after span with no gap. A blit reads these rather than the surface:
  // a sprite's source then takes a third of the cache lines, and the sprite's source and its
  // place on the screen fit in the first-level cache together.
  const uint8_t* Pixels() const { return m_pixels.data(); }

 private:
  std::vector<uint32_t> m_rowStarts;
  std::vector<TKeySpan> m_spans;
  std::vector<uint8_t> m_pixels;
  int32_t m_opaqueLeft = 0;
  int32_t m_opaqueRight = 0;
  bool m_worthUsing = false;
};

}  // namespace platform
}  // namespace quorvane

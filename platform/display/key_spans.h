// The opaque runs of a keyed surface, row by row: where sprites have their transparent pixels
// in long runs, copying only the opaque spans reads and writes about half the bytes that a
// compare-and-blend over every pixel does. Surfaces build them on the first keyed blit after
// their pixels or key changed, and use them only when the spans are long on average.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct TKeySpan {
  uint16_t Start;   // first opaque column
  uint16_t Length;  // opaque pixels from there
};

class TKeySpans {
 public:
  // pixels: width x height at pitch; width at most 65535.
  void Build(const uint8_t* pixels, intptr_t pitch, int32_t width, int32_t height, uint8_t key);
  // Long enough on average (the opaque and transparent runs together at least 32 pixels a
  // span) for span copies to beat the compare-and-blend loop.
  bool WorthUsing() const { return m_worthUsing; }
  // The spans of row y, in column order (only while WorthUsing), are Spans()[RowStarts()[y]] up to
  // Spans()[RowStarts()[y + 1]].
  const uint32_t* RowStarts() const { return m_rowStarts.data(); }
  const TKeySpan* Spans() const { return m_spans.data(); }
  const TKeySpan* RowBegin(int32_t y) const { return Spans() + RowStarts()[y]; }

 private:
  std::vector<uint32_t> m_rowStarts;
  std::vector<TKeySpan> m_spans;
  bool m_worthUsing = false;
};

}  // namespace platform

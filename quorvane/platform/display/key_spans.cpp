// Finding the opaque spans of a keyed surface.
#include "quorvane/platform/display/key_spans.h"

#include <algorithm>

namespace quorvane {
// Scans a keyed surface row by row into opaque spans, then decides from their average length
// whether to keep them. Only then are the opaque pixels packed, at the offsets handed out during
// the scan.
inline namespace platform {

void TKeySpans::Build(const uint8_t* pixels, intptr_t pitch, int32_t width, int32_t height,
                      uint8_t key) {
  // The leading 0 plus one entry per row makes height + 1 entries, so RowBegin(height) is a valid
  // end.
  m_rowStarts.assign(1, 0);
  m_spans.clear();
  m_opaqueLeft = width;
  m_opaqueRight = 0;
  uint32_t opaquePixels = 0;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = pixels + y * pitch;
    for (int32_t x = 0; x < width;) {
      while (x < width && row[x] == key) ++x;
      const int32_t start = x;
      while (x < width && row[x] != key) ++x;
      if (x == start) continue;
      m_spans.push_back({opaquePixels, uint16_t(y), uint16_t(start), uint16_t(x - start)});
      opaquePixels += uint32_t(x - start);
      m_opaqueLeft = std::min(m_opaqueLeft, start);
      m_opaqueRight = std::max(m_opaqueRight, x);
    }
    m_rowStarts.push_back(uint32_t(m_spans.size()));
  }
  // A 64 x 32 surface has 2048 pixels and may keep at most 64 spans; a fully transparent one has
  // none and passes.
  m_worthUsing = int64_t(m_spans.size()) * 32 <= int64_t(width) * height;
  if (!m_worthUsing) {  // short spans are never used: keep no memory for them
    std::vector<uint32_t>().swap(m_rowStarts);
    std::vector<TKeySpan>().swap(m_spans);
    std::vector<uint8_t>().swap(m_pixels);
    return;
  }
  m_pixels.resize(opaquePixels);
  for (const TKeySpan& span : m_spans)
    std::copy_n(pixels + span.Row * pitch + span.Start, span.Length, m_pixels.data() + span.Offset);
}

}  // namespace platform
}  // namespace quorvane

// Crisp scaling by a factor that is not whole. Along each side a target pixel takes one source
// pixel, or two neighbours and the weight of the second: the linear filter's two taps in the
// picture enlarged by the next whole factor, which differ only where they straddle the edge
// between two source pixels. Each source row is looked up once and widened into one of two
// rows kept aside; a target row copies one of them or blends the two.
#include "quorvane/platform/display/sharp_scaler.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "quorvane/platform/system/assertion.h"

namespace quorvane {
inline namespace platform {
namespace {

// The source pixel under a target pixel, and how much of the next one it takes, in 256ths.
struct TTap {
  int32_t Index = 0;
  uint32_t Weight = 0;
};

// The taps along one side of sourceSize pixels shown as targetSize. In the source enlarged by
// the whole factor k, target pixel x samples at u = (x + 1/2) K / targetSize - 1/2 (K = k x
// sourceSize) between enlarged pixels j = floor(u) and j + 1: all integer arithmetic, in
// halves of a target pixel.
std::vector<TTap> Taps(int32_t sourceSize, int32_t targetSize) {
  const int64_t factor = (targetSize + sourceSize - 1) / sourceSize;
  const int64_t enlarged = factor * sourceSize;
  std::vector<TTap> taps(static_cast<size_t>(targetSize));
  for (int32_t x = 0; x < targetSize; ++x) {
    const int64_t twice = (2 * int64_t(x) + 1) * enlarged - targetSize;  // u x 2 targetSize
    const int64_t j = twice / (2 * targetSize), rest = twice % (2 * targetSize);
    const int64_t first = j / factor;
    const bool straddles = j + 1 < enlarged && (j + 1) / factor != first;
    taps[size_t(x)] = {
        .Index = int32_t(first),
        .Weight = straddles ? uint32_t((rest * 256 + targetSize) / (2 * targetSize)) : 0u};
  }
  return taps;
}

// a and b mixed, weight 256ths of b, each byte on its own, rounded: two bytes to a 32-bit
// word, each with 16 bits for its product.
inline uint32_t Blend(uint32_t a, uint32_t b, uint32_t weight) {
  constexpr uint32_t kHalves = 0x00800080u;
  const uint32_t keep = 256 - weight;
  const uint32_t evenBytes = ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight + kHalves) >> 8;
  const uint32_t oddBytes =
      ((a >> 8) & 0x00FF00FFu) * keep + ((b >> 8) & 0x00FF00FFu) * weight + kHalves;
  return (evenBytes & 0x00FF00FFu) | (oddBytes & 0xFF00FF00u);
}

void WidenRow(const uint32_t* pixels, const std::vector<TTap>& taps, uint32_t* dest) {
  for (const TTap& tap : taps) {
    const uint32_t pixel = pixels[tap.Index];
    *dest++ = tap.Weight == 0 ? pixel : Blend(pixel, pixels[tap.Index + 1], tap.Weight);
  }
}

void BlendRows(const uint32_t* upper, const uint32_t* lower, int32_t width, uint32_t weight,
               uint32_t* dest) {
  for (int32_t x = 0; x < width; ++x) dest[x] = Blend(upper[x], lower[x], weight);
}

// The two source rows last widened; rows are asked for in order, so the older one goes.
class TWidenedRows {
 public:
  TWidenedRows(const TScaleSource& source, const TPaletteLookup& lookup, int32_t width)
      : m_source(source), m_lookup(lookup), m_taps(Taps(source.Width, width)),
        m_lookedUp(size_t(source.Width)), m_rows{std::vector<uint32_t>(size_t(width)),
                                                 std::vector<uint32_t>(size_t(width))} {}

  const uint32_t* Row(int32_t y) {
    for (int i = 0; i < 2; ++i)
      if (m_rowOf[i] == y) return m_rows[i].data();
    const int slot = m_rowOf[0] < m_rowOf[1] ? 0 : 1;
    ScaleThroughPalette({.Pixels = m_source.Pixels + intptr_t(y) * m_source.Pitch,
                         .Width = m_source.Width,
                         .Height = 1,
                         .Pitch = m_source.Pitch},
                        m_lookup, {.Pixels = m_lookedUp.data(), .Pitch = 0, .Factor = 1});
    WidenRow(m_lookedUp.data(), m_taps, m_rows[slot].data());
    m_rowOf[slot] = y;
    return m_rows[slot].data();
  }

 private:
  const TScaleSource& m_source;
  const TPaletteLookup& m_lookup;
  std::vector<TTap> m_taps;
  std::vector<uint32_t> m_lookedUp;
  std::vector<uint32_t> m_rows[2];
  int32_t m_rowOf[2] = {-1, -1};
};

}  // namespace

void ScaleThroughPaletteSharp(const TScaleSource& source, const TPaletteLookup& lookup,
                              const TSharpTarget& target) {
  QUORVANE_ASSERT(target.Width >= source.Width && target.Height >= source.Height,
                  "the sharp scaler only enlarges: scale a larger picture down another way");
  if (source.Width <= 0 || source.Height <= 0) return;
  TWidenedRows widened(source, lookup, target.Width);
  const std::vector<TTap> rows = Taps(source.Height, target.Height);
  const size_t rowBytes = size_t(target.Width) * sizeof(uint32_t);
  auto* dest = reinterpret_cast<uint8_t*>(target.Pixels);
  for (const TTap& row : rows) {
    auto* out = reinterpret_cast<uint32_t*>(dest);
    if (row.Weight == 0)
      std::memcpy(out, widened.Row(row.Index), rowBytes);
    else
      BlendRows(widened.Row(row.Index), widened.Row(row.Index + 1), target.Width, row.Weight, out);
    dest += target.Pitch;
  }
}

}  // namespace platform
}  // namespace quorvane

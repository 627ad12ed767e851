// Crisp scaling by a factor that is not whole. Along each side a target pixel takes one source
// pixel, or two neighbours and the weight of the second: the linear filter's two taps in the
// picture enlarged by the next whole factor, which differ only where they straddle the edge
// between two source pixels. Each source row is looked up and widened once into one of two
// rows kept aside; a target row copies one of them or blends the two.
#include <algorithm>
#include <cstring>
#include <vector>

#include "quorvane/platform/display/palette_scaler.h"
#include "quorvane/platform/system/assertion.h"

namespace quorvane {
inline namespace platform {
namespace {

// The source pixel under a target pixel, the next one (or itself at the far edge) and how much
// of the next it takes, in 256ths.
struct TTap {
  int32_t Index = 0;
  int32_t Next = 0;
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
    const auto first = int32_t(j / factor);
    const bool straddles = j + 1 < enlarged && (j + 1) / factor != first;
    taps[size_t(x)] = {
        .Index = first,
        .Next = straddles ? first + 1 : first,
        .Weight = straddles ? uint32_t((rest * 256 + targetSize) / (2 * targetSize)) : 0u};
  }
  return taps;
}

// Two pixels a and b mixed, weight 256ths of b, each byte on its own, rounded; a weight of 0
// gives a exactly. Four bytes to a 64-bit word, each with 16 bits for its product.
inline uint64_t Blend(uint64_t a, uint64_t b, uint64_t weight) {
  constexpr uint64_t kBytes = 0x00FF00FF00FF00FFull, kHalves = 0x0080008000800080ull;
  const uint64_t keep = 256 - weight;
  const uint64_t evenBytes = ((a & kBytes) * keep + (b & kBytes) * weight + kHalves) >> 8;
  const uint64_t oddBytes = ((a >> 8) & kBytes) * keep + ((b >> 8) & kBytes) * weight + kHalves;
  return (evenBytes & kBytes) | (oddBytes & ~kBytes);
}

// A source row's indexes looked up and widened along the taps, without branches: about half
// the pixels blend at sizes just under a whole factor, too many to predict.
void WidenRow(const uint8_t* source, const TPaletteLookup& lookup, const std::vector<TTap>& taps,
              uint32_t* dest) {
  for (const TTap& tap : taps)
    *dest++ = uint32_t(Blend(lookup[source[tap.Index]], lookup[source[tap.Next]], tap.Weight));
}

// The taps again, source pixel by source pixel: Pure target pixels of its own colour, then one
// that blends it with the next by Weight (none when 0). The blending tap is the last of its
// source pixel's, as samples lie more than one enlarged pixel apart.
struct TRun {
  uint32_t Pure = 0;
  uint32_t Weight = 0;
};

constexpr uint32_t kLongestRun = 8;  // up to the 8x of a 5120-pixel screen

std::vector<TRun> Runs(const std::vector<TTap>& taps, int32_t sourceWidth) {
  std::vector<TRun> runs(static_cast<size_t>(sourceWidth));
  for (const TTap& tap : taps) {
    TRun& run = runs[size_t(tap.Index)];
    if (tap.Weight == 0)
      ++run.Pure;
    else
      run.Weight = tap.Weight;
  }
  return runs;
}

// The same row a source pixel at a time: each colour is looked up once and stored kLongestRun
// times, the next pixel's stores overwriting those beyond its run, and the blending pixel is
// written always and kept only where it is one. Writes up to kLongestRun pixels past the row.
// Measured in bench/sdl_present.cpp, it took about half the time of a blend for every pixel.
void WidenRuns(const uint8_t* source, const TPaletteLookup& lookup, const std::vector<TRun>& runs,
               uint32_t* dest) {
  const size_t last = runs.size() - 1;
  for (size_t x = 0; x < runs.size(); ++x) {
    const uint32_t colour = lookup[source[x]];
    for (uint32_t i = 0; i < kLongestRun; ++i) dest[i] = colour;
    dest += runs[x].Pure;
    *dest = uint32_t(Blend(colour, lookup[source[std::min(x + 1, last)]], runs[x].Weight));
    dest += runs[x].Weight != 0;
  }
}

// Two pixels to a word.
void BlendRows(const uint32_t* upper, const uint32_t* lower, int32_t width, uint32_t weight,
               uint32_t* dest) {
  int32_t x = 0;
  for (; x + 2 <= width; x += 2) {
    uint64_t a, b;
    std::memcpy(&a, upper + x, 8);
    std::memcpy(&b, lower + x, 8);
    const uint64_t mixed = Blend(a, b, weight);
    std::memcpy(dest + x, &mixed, 8);
  }
  if (x < width) dest[x] = uint32_t(Blend(upper[x], lower[x], weight));
}

}  // namespace

// Everything that depends on the sizes alone, worked out once and kept while they stay: a
// presenter scales at the same sizes frame after frame.
struct TSharpScaler::TPlan {
  TPlan(const TScaleSource& source, const TSharpTarget& target)
      : SourceWidth(source.Width), SourceHeight(source.Height), TargetWidth(target.Width),
        TargetHeight(target.Height), Columns(Taps(source.Width, target.Width)),
        ColumnRuns(Runs(Columns, source.Width)),
        ByRuns(std::all_of(ColumnRuns.begin(), ColumnRuns.end(),
                           [](const TRun& run) { return run.Pure <= kLongestRun; })),
        Rows(Taps(source.Height, target.Height)),
        Widened{std::vector<uint32_t>(size_t(target.Width) + kLongestRun + 1),
                std::vector<uint32_t>(size_t(target.Width) + kLongestRun + 1)} {}

  bool Fits(const TScaleSource& source, const TSharpTarget& target) const {
    return SourceWidth == source.Width && SourceHeight == source.Height &&
           TargetWidth == target.Width && TargetHeight == target.Height;
  }

  int32_t SourceWidth, SourceHeight, TargetWidth, TargetHeight;
  std::vector<TTap> Columns;
  std::vector<TRun> ColumnRuns;
  bool ByRuns;
  std::vector<TTap> Rows;
  std::vector<uint32_t> Widened[2];  // the two source rows last widened
};

namespace {

// The two source rows last widened, in the plan's rows; rows are asked for in order, so the
// older one goes.
class TWidenedRows {
 public:
  TWidenedRows(const TScaleSource& source, const TPaletteLookup& lookup, TSharpScaler::TPlan& plan)
      : m_source(source), m_lookup(lookup), m_plan(plan) {}

  const uint32_t* Row(int32_t y) {
    for (int i = 0; i < 2; ++i)
      if (m_rowOf[i] == y) return m_plan.Widened[i].data();
    const int slot = m_rowOf[0] < m_rowOf[1] ? 0 : 1;
    const uint8_t* source = m_source.Pixels + intptr_t(y) * m_source.Pitch;
    uint32_t* row = m_plan.Widened[slot].data();
    if (m_plan.ByRuns)
      WidenRuns(source, m_lookup, m_plan.ColumnRuns, row);
    else
      WidenRow(source, m_lookup, m_plan.Columns, row);
    m_rowOf[slot] = y;
    return row;
  }

 private:
  const TScaleSource& m_source;
  const TPaletteLookup& m_lookup;
  TSharpScaler::TPlan& m_plan;
  int32_t m_rowOf[2] = {-1, -1};
};

}  // namespace

TSharpScaler::TSharpScaler() = default;
TSharpScaler::~TSharpScaler() = default;

void TSharpScaler::Scale(const TScaleSource& source, const TPaletteLookup& lookup,
                         const TSharpTarget& target) {
  QUORVANE_ASSERT(target.Width >= source.Width && target.Height >= source.Height,
                  "the sharp scaler only enlarges: scale a larger picture down another way");
  if (source.Width <= 0 || source.Height <= 0) return;
  if (!m_plan || !m_plan->Fits(source, target)) m_plan = std::make_unique<TPlan>(source, target);
  TWidenedRows widened(source, lookup, *m_plan);
  const size_t rowBytes = size_t(target.Width) * sizeof(uint32_t);
  auto* dest = reinterpret_cast<uint8_t*>(target.Pixels);
  for (const TTap& row : m_plan->Rows) {
    auto* out = reinterpret_cast<uint32_t*>(dest);
    if (row.Weight == 0)
      std::memcpy(out, widened.Row(row.Index), rowBytes);
    else
      BlendRows(widened.Row(row.Index), widened.Row(row.Next), target.Width, row.Weight, out);
    dest += target.Pitch;
  }
}

void ScaleThroughPaletteSharp(const TScaleSource& source, const TPaletteLookup& lookup,
                              const TSharpTarget& target) {
  TSharpScaler().Scale(source, lookup, target);
}

}  // namespace platform
}  // namespace quorvane

// The presenter's lower half: palette indexes to 32-bit pixels through a 256-entry table,
// scaled by a whole factor, nearest-neighbour, or crisp by any factor. It knows nothing of
// windows: the caller hands it a source and a target whose sizes it has checked.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace quorvane {
inline namespace platform {

using TPaletteLookup = std::array<uint32_t, 256>;

struct TScaleSource {
  const uint8_t* Pixels = nullptr;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Pitch = 0;  // bytes from one row to the next
};

// Factor x the source's size must fit from Pixels on; Pitch in bytes.
struct TScaleTarget {
  uint32_t* Pixels = nullptr;
  int32_t Pitch = 0;
  int32_t Factor = 1;
};

// Writes every target pixel of the scaled picture once: each source row is looked up and
// widened into the first of its target rows, which is then copied to the Factor - 1 below.
void ScaleThroughPalette(const TScaleSource& source, const TPaletteLookup& lookup,
                         const TScaleTarget& target);

// A target of any size at least the source's on each side (sharp_scaler.cpp); Pitch in bytes.
struct TSharpTarget {
  uint32_t* Pixels = nullptr;
  int32_t Pitch = 0;
  int32_t Width = 0;
  int32_t Height = 0;
};

// The source scaled to the target's size, crisp: as if enlarged pixel for pixel by the next
// whole factor above that size and then filtered down linearly. Every target pixel keeps its
// source pixel's colour, except the one, at most, where two source pixels meet, which blends
// the two; a side that is a whole multiple of the source's is scaled nearest-neighbour.
void ScaleThroughPaletteSharp(const TScaleSource& source, const TPaletteLookup& lookup,
                              const TSharpTarget& target);

// ScaleThroughPaletteSharp for a caller that scales frame after frame: the sampling of the
// sizes and the rows it widens into are worked out once and kept until the sizes change.
class TSharpScaler {
 public:
  TSharpScaler();
  ~TSharpScaler();
  TSharpScaler(const TSharpScaler&) = delete;
  TSharpScaler& operator=(const TSharpScaler&) = delete;

  // As ScaleThroughPaletteSharp.
  void Scale(const TScaleSource& source, const TPaletteLookup& lookup, const TSharpTarget& target);

  struct TPlan;  // sharp_scaler.cpp

 private:
  std::unique_ptr<TPlan> m_plan;
};

}  // namespace platform
}  // namespace quorvane

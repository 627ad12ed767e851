// Colours are moved only between near neighbours in the palette, a few pixels at a time and
// spread evenly, so the pictures look the same after this pass.
#include "tools/art/finish.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "tools/tool_error.h"

namespace art {
namespace {

// Adjusts colour use across the whole set by recolouring a few pixels at a time. Finish first
// refuses reserved colours, then settles the number of kEdgeGrey pixels and gives every missing
// allowed index a few pixels. Each change follows the same path: Count tallies the indexes,
// NearestDonor picks a close colour, Find lists its pixels and Recolour changes an even spread of
// them. The pictures are changed in place, so counts and pixel lists hold only until the next
// Recolour.
struct TPixelRef {
  size_t Picture;
  size_t Offset;
};

using TCounts = std::array<int64_t, 256>;

TCounts Count(const std::vector<TIndexedImage>& pictures) {
  TCounts counts{};
  for (const TIndexedImage& p : pictures) {
    for (uint8_t v : p.Pixels) ++counts[v];
  }
  return counts;
}

// All pixels of `index` in picture order, leaving out the protected ones.
std::vector<TPixelRef> Find(const std::vector<TIndexedImage>& pictures, uint8_t index,
                            int protectedPicture, uint8_t protectedIndex) {
  std::vector<TPixelRef> found;
  for (size_t i = 0; i < pictures.size(); ++i) {
    // Skips the whole picture only when the wanted index is the protected one; its other colours
    // may still be taken. A protectedPicture of -1 matches no picture.
    if (static_cast<int>(i) == protectedPicture && index == protectedIndex) continue;
    for (size_t k = 0; k < pictures[i].Pixels.size(); ++k) {
      if (pictures[i].Pixels[k] == index) found.push_back({i, k});
    }
  }
  return found;
}

// Recolours `want` of the pixels, evenly spread over the list.
void Recolour(std::vector<TIndexedImage>& pictures, const std::vector<TPixelRef>& pixels,
              int64_t want, uint8_t colour) {
  const int64_t n = static_cast<int64_t>(pixels.size());
  if (want > n) throw tools::TToolError("cannot recolour more pixels than there are");
  for (int64_t r = 0; r < n; ++r) {
    // Picks a pixel whenever the scaled position reaches a new whole number, which happens exactly
    // `want` times. With n = 10 and want = 3 the picks are r = 3, 6 and 9.
    if ((r + 1) * want / n > r * want / n)
      pictures[pixels[r].Picture].Pixels[pixels[r].Offset] = colour;
  }
}

// The used colour nearest to `target` with at least `minimum` pixels, never 0 nor `target`.
uint8_t NearestDonor(const TCounts& counts, uint8_t target, int64_t minimum, uint8_t avoid) {
  int best = -1;
  int bestDistance = 0;
  for (int c = 1; c < 256; ++c) {
    if (c == target || c == avoid || counts[c] < minimum || IsForbidden(static_cast<uint8_t>(c)))
      continue;
    int d = ColourDistance(static_cast<uint8_t>(c), target);
    // The strict comparison gives a tie to the lowest index, so the choice is repeatable.
    if (best < 0 || d < bestDistance) best = c, bestDistance = d;
  }
  if (best <= 0) throw tools::TToolError("no colour has enough pixels to give");
  return static_cast<uint8_t>(best);
}

int FillMissing(std::vector<TIndexedImage>& pictures, int protectedPicture,
                uint8_t protectedIndex) {
  int added = 0;
  for (int u = 1; u < 256; ++u) {
    const uint8_t index = static_cast<uint8_t>(u);
    if (IsForbidden(index) || index == kEdgeGrey) continue;
    // Counted afresh for each index, because an earlier round may have taken pixels from a
    // possible donor.
    TCounts counts = Count(pictures);
    if (counts[u] > 0) continue;
    // A donor with at least 200 pixels keeps 197 or more after giving 3, so filling one index
    // cannot empty another. kEdgeGrey is barred as donor because its count is already settled.
    uint8_t donor = NearestDonor(counts, index, 200, kEdgeGrey);
    std::vector<TPixelRef> pixels = Find(pictures, donor, protectedPicture, protectedIndex);
    Recolour(pictures, pixels, 3, index);
    ++added;
  }
  return added;
}

void SettleEdgeGrey(std::vector<TIndexedImage>& pictures, int protectedPicture,
                    uint8_t protectedIndex) {
  TCounts counts = Count(pictures);
  if (counts[kEdgeGrey] > kEdgeGreyCount) {
    // A minimum of 1 sends the surplus to a colour already in use.
    uint8_t other = NearestDonor(counts, kEdgeGrey, 1, kNearBlack);
    std::vector<TPixelRef> pixels = Find(pictures, kEdgeGrey, -1, 0);
    // Keep an even spread of kEdgeGreyCount, recolour the others.
    std::vector<TPixelRef> drop;
    const int64_t n = static_cast<int64_t>(pixels.size());
    for (int64_t r = 0; r < n; ++r) {
      // The reverse of the test in Recolour, so exactly kEdgeGreyCount pixels stay. With n = 814
      // the odd positions stay and the 407 even ones are dropped.
      if ((r + 1) * kEdgeGreyCount / n == r * kEdgeGreyCount / n) drop.push_back(pixels[r]);
    }
    Recolour(pictures, drop, static_cast<int64_t>(drop.size()), other);
  } else if (counts[kEdgeGrey] < kEdgeGreyCount) {
    int64_t need = kEdgeGreyCount - counts[kEdgeGrey];
    // The extra 50 keeps the donor in use: with 400 grey pixels, need is 7 and the donor must have
    // 57.
    uint8_t donor = NearestDonor(counts, kEdgeGrey, need + 50, kNearBlack);
    Recolour(pictures, Find(pictures, donor, protectedPicture, protectedIndex), need, kEdgeGrey);
  }
}

}  // namespace

TFinishReport Finish(std::vector<TIndexedImage>& pictures, int protectedPicture,
                     uint8_t protectedIndex) {
  for (const TIndexedImage& p : pictures) {
    for (uint8_t v : p.Pixels) {
      if (IsForbidden(v)) throw tools::TToolError("a ramp holds a reserved colour");
    }
  }
  TFinishReport report;
  // Must be read before settling, after which the count is fixed.
  report.EdgeGreyDrawn = Count(pictures)[kEdgeGrey];
  SettleEdgeGrey(pictures, protectedPicture, protectedIndex);
  report.ColoursAdded = FillMissing(pictures, protectedPicture, protectedIndex);
  SettleEdgeGrey(pictures, protectedPicture, protectedIndex);
  return report;
}

}  // namespace art

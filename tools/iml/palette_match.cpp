/*
 * Turns the pixels of decoded PNGs into indexes of one shared palette. SharedIndexes compares
 * palettes first and passes the pixels through when the colours agree; otherwise Mapped asks a
 * TNearest for each pixel's closest entry, or the PNG is refused. FullPalette brings every palette
 * to 256 entries beforehand, so short and full ones can be compared and indexed alike.
 */
#include "tools/iml/palette_match.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "quorvane/platform/system/assertion.h"
#include "tools/tool_error.h"

namespace iml {
namespace {

bool SameColour(const TRgba& a, const TRgba& b) { return a.R == b.R && a.G == b.G && a.B == b.B; }

// The first entry whose colour differs, or -1; transparency does not count.
int FirstDifference(const TColours& a, const TColours& b) {
  for (int i = 0; i < 256; ++i) {
    if (!SameColour(a[i], b[i])) return i;
  }
  return -1;
}

std::string ColourText(const TRgba& c) {
  return std::to_string(c.R) + " " + std::to_string(c.G) + " " + std::to_string(c.B);
}

// Nearest shared entry by squared RGB distance, the lowest index on a tie. Index 0 is left out:
// it is transparent on screen, so an opaque pixel must never become it.
class TNearest {
 public:
  explicit TNearest(const TColours& colours) : m_colours(colours) {}

  uint8_t operator()(const TRgba& pixel) {
    // Decided before the cache is asked, which is why the key can leave alpha out: alpha 127 gives
    // 0, alpha 128 is searched.
    if (pixel.A < 128) return 0;
    const uint32_t key = uint32_t(pixel.R) << 16 | uint32_t(pixel.G) << 8 | pixel.B;
    // The 0 is a placeholder for a colour not met before; the search replaces it at once, so each
    // distinct colour is searched once.
    const auto [found, inserted] = m_cache.try_emplace(key, 0);
    if (inserted) found->second = Search(pixel);
    return found->second;
  }

 private:
  uint8_t Search(const TRgba& pixel) const {
    int best = 1;
    // The largest possible distance is 3 * 255 * 255 = 195075, so entry 1 always replaces this
    // start value.
    int bestDistance = INT32_MAX;
    for (int i = 1; i < 256; ++i) {
      const int dr = pixel.R - m_colours[i].R, dg = pixel.G - m_colours[i].G,
                db = pixel.B - m_colours[i].B;
      const int distance = dr * dr + dg * dg + db * db;
      if (distance < bestDistance) {
        best = i;
        bestDistance = distance;
      }
    }
    return static_cast<uint8_t>(best);
  }

  // Held by reference: the colours must outlive this object and stay unchanged, or cached answers
  // go stale.
  const TColours& m_colours;
  std::unordered_map<uint32_t, uint8_t> m_cache;
};

std::vector<uint8_t> Mapped(const TPngImage& png, const TColours& shared) {
  TNearest nearest(shared);
  std::vector<uint8_t> indexes(static_cast<size_t>(png.Width) * png.Height);
  const TColours own = png.Indexed ? FullPalette(png.Palette) : TColours{};
  for (size_t i = 0; i < indexes.size(); ++i) {
    if (png.Indexed) {
      // A pixel byte beyond the PNG's own palette still finds an entry here, the opaque black of
      // FullPalette.
      indexes[i] = nearest(own[png.Pixels[i]]);
    } else {
      const uint8_t* rgba = png.Pixels.data() + 4 * i;
      indexes[i] = nearest({rgba[0], rgba[1], rgba[2], rgba[3]});
    }
  }
  return indexes;
}

}  // namespace

TColours FullPalette(const std::vector<TRgba>& colours) {
  TColours full;
  full.fill(TRgba{0, 0, 0, 255});
  // Entries past the 256th are dropped.
  std::copy_n(colours.begin(), std::min<size_t>(colours.size(), 256), full.begin());
  return full;
}

std::vector<uint8_t> SharedIndexes(const TPngImage& png, const TSharedPalette& shared, bool remap,
                                   const std::string& name) {
  if (!png.Indexed) {
    QUORVANE_ASSERT(remap, "decode PNGs to RGBA only under --remap");
    return Mapped(png, shared.Colours);
  }
  const int difference = FirstDifference(FullPalette(png.Palette), shared.Colours);
  // Holds under --remap too. Mapping would lose information: with entries 5 and 9 of the same
  // colour, a pixel of 9 would come back as 5.
  if (difference < 0) return png.Pixels;
  if (remap) return Mapped(png, shared.Colours);
  throw tools::TToolError(name + ": palette entry " + std::to_string(difference) + " is " +
                          ColourText(FullPalette(png.Palette)[difference]) + ", not " +
                          ColourText(shared.Colours[difference]) + " as in " + shared.Source +
                          " (use --remap to map its colours)");
}

}  // namespace iml

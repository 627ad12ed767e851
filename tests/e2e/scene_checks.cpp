// The checks of what the game shows, on a screenshot read as RGB.
#include "scene_checks.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "game/pictures.h"

namespace {

// Size of the game's picture at 1x. Screen coordinates become picture coordinates by dividing by
// the whole scale factor, and every check after PictureOnScreen works in this 640 x 480 space.
constexpr int32_t kPictureWidth = 640;
constexpr int32_t kPictureHeight = 480;
// The standing fighter's picture has its top at his start height: walking sideways keeps it, and
// the 10 pixels walking lowers him are undone when the last game key goes up.
constexpr int32_t kStandingY = 300;
constexpr TRgb kBlack{0, 0, 0};
constexpr TRgb kYellow{255, 255, 0};
constexpr TRgb kBlue{0, 0, 255};
// The backdrop drifts by its size div 20 a frame and wraps to 0.
constexpr int32_t kScrollStepX = 5, kScrollStepY = 8;

// The text is built by the caller before the condition is tested, so its arguments must be valid
// even when the check holds.
void Expect(bool condition, const std::string& what) {
  if (!condition) throw TCheckFailed(what);
}

// The result is cut off at 255 characters. The values pass through C varargs, so they must match
// the format exactly: strings go in as char pointers, and a std::string cannot be passed.
std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

// Successive checks append to one note; the separator is left out before the first part.
void Add(std::string& note, const std::string& part) { note += (note.empty() ? "" : "; ") + part; }

// The box starts at (0, 0), so comparing with its far edges is enough for coordinates that are not
// negative.
bool InBox(int32_t x, int32_t y, TTextBox box) { return x < box.Width && y < box.Height; }

// The share of (x, y) in the picture, as offered by each, whose pixel is the expected colour.
struct TMatch {
  int64_t Same = 0, Total = 0;
  // With nothing counted the share is 0, so a check that found no pixels to compare falls below
  // its threshold instead of dividing by zero.
  double Share() const { return Total ? double(Same) / double(Total) : 0.0; }
};

bool Black(const TRgb& pixel) { return pixel == kBlack; }

// The whole screen outside the picture's place is black; inside, each factor x factor block is
// one colour.
void CheckPlacement(const TPicture& screen, int32_t factor, int32_t left, int32_t top) {
  for (int32_t y = 0; y < screen.Height; ++y) {
    for (int32_t x = 0; x < screen.Width; ++x) {
      // Negative to the left of or above the picture, which the inside test rules out before any
      // block arithmetic.
      const int32_t px = x - left, py = y - top;
      const bool inside =
          px >= 0 && py >= 0 && px < kPictureWidth * factor && py < kPictureHeight * factor;
      if (!inside) {
        Expect(Black(screen.At(x, y)), Format("the letterbox bar is not black at (%d, %d)", x, y));
      } else {
        // Dividing and multiplying back rounds down to the block's top-left pixel: at factor 2, px
        // 5 gives 4, so columns 4 and 5 are both compared with column 4.
        const TRgb& corner = screen.At(left + px / factor * factor, top + py / factor * factor);
        Expect(screen.At(x, y) == corner,
               Format("the picture is not scaled %dx by whole pixels at (%d, %d)", factor, x, y));
      }
    }
  }
}

// A picture that reaches each of its edges has something other than black on each.
void CheckEdgesReached(const TPicture& picture) {
  // Walks n pixels from (x0, y0) in steps of (dx, dy), so the same code serves rows and columns.
  const auto lit = [&](int32_t x0, int32_t y0, int32_t dx, int32_t dy, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
      if (!Black(picture.At(x0 + dx * i, y0 + dy * i))) return true;
    return false;
  };
  Expect(lit(0, 0, 1, 0, kPictureWidth) && lit(0, kPictureHeight - 1, 1, 0, kPictureWidth) &&
             lit(0, 0, 0, 1, kPictureHeight) && lit(kPictureWidth - 1, 0, 0, 1, kPictureHeight),
         "the picture is black along one of its edges: it is smaller than its place");
}

// Columns of the box's writing, each as the rows that hold blue, split where a column has none.
using TGlyph = std::vector<std::vector<bool>>;
// Marks are told apart only by columns without blue, so touching letters count as one. Each column
// is as long as the box is high, so marks from two boxes can be equal only when the boxes have the
// same height.
std::vector<TGlyph> Glyphs(const TPicture& picture, TTextBox box) {
  std::vector<TGlyph> glyphs;
  bool inGlyph = false;
  for (int32_t x = 0; x < box.Width; ++x) {
    std::vector<bool> column(box.Height);
    for (int32_t y = 0; y < box.Height; ++y) column[y] = picture.At(x, y) == kBlue;
    const bool blue = std::find(column.begin(), column.end(), true) != column.end();
    // A new mark starts where blue follows a column without it: columns blue, blue, empty, blue
    // give two marks, two columns and one column wide.
    if (blue && !inGlyph) glyphs.emplace_back();
    if (blue) glyphs.back().push_back(column);
    inGlyph = blue;
  }
  return glyphs;
}

// Measures the width along the top row and the height down the left column, then scans the whole
// rectangle, since those two lines alone say nothing about its inside.
TTextBox MeasureBox(const TPicture& picture) {
  const auto boxColour = [&](int32_t x, int32_t y) {
    return picture.At(x, y) == kYellow || picture.At(x, y) == kBlue;
  };
  TTextBox box;
  while (box.Width < picture.Width && boxColour(box.Width, 0)) ++box.Width;
  while (box.Height < picture.Height && boxColour(0, box.Height)) ++box.Height;
  Expect(box.Width > 0 && box.Height > 0, "no yellow box in the picture's top-left corner");
  for (int32_t y = 0; y < box.Height; ++y)
    for (int32_t x = 0; x < box.Width; ++x)
      Expect(boxColour(x, y), Format("the frame-rate box holds another colour at (%d, %d)", x, y));
  return box;
}

// Counts the pixels of a transparent picture drawn at (left, top) whose colour shows on
// picture, where none of the pictures on top of it (skip) covers them.
TMatch MatchDrawing(const TPicture& picture, const TPicture& drawing, int32_t left, int32_t top,
                    const std::function<bool(int32_t, int32_t)>& skip) {
  TMatch match;
  for (int32_t y = 0; y < drawing.Height; ++y) {
    const int32_t py = top + y;
    if (py < 0 || py >= picture.Height) continue;
    for (int32_t x = 0; x < drawing.Width; ++x) {
      const int32_t px = left + x;
      // The bounds come before skip, because the callers' skip functions take remainders and array
      // indexes from the coordinates and need them inside the picture. Palette index 0 is
      // transparent and proves nothing about the drawing.
      if (px < 0 || px >= picture.Width || drawing.IndexAt(x, y) == 0 || skip(px, py)) continue;
      ++match.Total;
      match.Same += picture.At(px, py) == drawing.At(x, y);
    }
  }
  return match;
}

bool OverlayOpaque(const TArt& art, int32_t x, int32_t y) {
  return art.Overlay.IndexAt(x % art.Overlay.Width, y % art.Overlay.Height) != 0;
}

// The number is padded to two digits and followed by a dash, so index 3 looks for "03-" and index
// 10 for "10-". Directory order is unspecified, so a prefix should belong to one PNG only. Palette
// indexes are required because transparency is read from them.
TPicture ReadIndexed(const std::filesystem::path& folder, int index) {
  const std::string prefix = Format("%02d-", index);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0 && entry.path().extension() == ".png") {
      TPicture picture = ReadPicture(entry.path().string());
      Expect(!picture.Indexes.empty(), name + " is not a palette picture");
      return picture;
    }
  }
  throw TCheckFailed("no picture " + prefix + "*.png in " + folder.string());
}

}  // namespace

TArt ReadArt(const std::string& folder) {
  return {.Standing = ReadIndexed(folder, StandingImage),
          .Backdrop = ReadIndexed(folder, BackdropImage),
          .Overlay = ReadIndexed(folder, OverlayImage)};
}

TPicture PictureOnScreen(const TPicture& screen, std::string& note) {
  // Whole division on both axes, and the smaller wins: 1920 x 1080 gives min(3, 2) = 2, a 1280 x
  // 960 picture with its corner at (320, 60).
  const int32_t factor = std::min(screen.Width / kPictureWidth, screen.Height / kPictureHeight);
  // Must come before CheckPlacement, which divides by the factor.
  Expect(factor >= 1,
         Format("a %dx%d screen is smaller than the picture", screen.Width, screen.Height));
  const int32_t left = (screen.Width - kPictureWidth * factor) / 2;
  const int32_t top = (screen.Height - kPictureHeight * factor) / 2;
  CheckPlacement(screen, factor, left, top);
  TPicture picture{.Width = kPictureWidth, .Height = kPictureHeight, .Pixels = {}, .Indexes = {}};
  picture.Pixels.reserve(size_t(kPictureWidth) * kPictureHeight);
  // One pixel per block is enough, as CheckPlacement has shown that each block is a single colour.
  for (int32_t y = 0; y < kPictureHeight; ++y)
    for (int32_t x = 0; x < kPictureWidth; ++x)
      picture.Pixels.push_back(screen.At(left + x * factor, top + y * factor));
  CheckEdgesReached(picture);
  Add(note, Format("picture %dx at (%d, %d), black bars around it", factor, left, top));
  return picture;
}

// Widths may differ, since the figure can have another number of digits; only the heights and the
// last three marks must agree. The box returned here is what the later checks leave out.
TTextBox CheckFrameRateBox(const TPicture& picture, const TPicture& reference, std::string& note) {
  const TTextBox box = MeasureBox(picture);
  const TTextBox referenceBox = MeasureBox(reference);
  Expect(box.Height == referenceBox.Height,
         Format("the frame-rate box is %d rows high, the reference's %d", box.Height,
                referenceBox.Height));
  const std::vector<TGlyph> glyphs = Glyphs(picture, box);
  const std::vector<TGlyph> expected = Glyphs(reference, referenceBox);
  Expect(expected.size() >= 4, "the reference's box does not hold a figure and \"FPS\"");
  // One to four marks for the figure plus three letters. Both size checks must precede the
  // comparison, which steps back three marks from each end.
  Expect(glyphs.size() >= 4 && glyphs.size() <= 7,
         Format("the frame-rate box holds %zu marks, not a figure and \"FPS\"", glyphs.size()));
  Expect(std::equal(expected.end() - 3, expected.end(), glyphs.end() - 3),
         "the last three marks in the frame-rate box are not \"FPS\"");
  Add(note, Format("frame-rate box %dx%d, blue on yellow, %zu marks ending in \"FPS\"", box.Width,
                   box.Height, glyphs.size()));
  return box;
}

void CheckForeground(const TPicture& picture, const TArt& art, TTextBox box, std::string& note) {
  TMatch match;
  for (int32_t y = 0; y < picture.Height; ++y) {
    for (int32_t x = 0; x < picture.Width; ++x) {
      // The box is drawn over the foreground, so its pixels are left out of the count.
      if (InBox(x, y, box) || !OverlayOpaque(art, x, y)) continue;
      ++match.Total;
      match.Same += picture.At(x, y) == art.Overlay.At(x % art.Overlay.Width, y);
    }
  }
  Expect(match.Share() > 0.99,
         Format("only %.1f%% of the foreground's pixels show", 100 * match.Share()));
  // The trunk runs down the left edge: most of the picture's first column is the tree's.
  int32_t trunk = 0;
  for (int32_t y = 0; y < picture.Height; ++y)
    trunk += !InBox(0, y, box) && OverlayOpaque(art, 0, y);
  // Of 480 rows at least 241 must be opaque in the first column; rows under the box do not count
  // towards them.
  Expect(trunk > picture.Height / 2, "the foreground picture has no trunk down its left side");
  Add(note, Format("foreground tree and ledge: %.1f%% of %lld pixels", 100 * match.Share(),
                   static_cast<long long>(match.Total)));
}

// Slides the standing picture along the one row he can stand on and keeps the place with the best
// share of matching visible pixels. The box and the foreground hide parts of him, so those pixels
// are not held against a place.
TPlace FindStandingFighter(const TPicture& picture, const TArt& art, TTextBox box,
                           std::string& note) {
  const auto covered = [&](int32_t x, int32_t y) {
    return InBox(x, y, box) || OverlayOpaque(art, x, y);
  };
  TPlace best{};
  TMatch bestMatch;
  // Starts where only his last column is on the picture and ends where only his first is, so a
  // fighter partly off either side is still found.
  for (int32_t x = -art.Standing.Width + 1; x < picture.Width; ++x) {
    const TMatch match = MatchDrawing(picture, art.Standing, x, kStandingY, covered);
    // Enough of him must show to tell him from the backdrop, which is tiled from his pictures;
    // behind a trunk a little over a thousand of his pixels show.
    if (match.Total > 500 && match.Share() > bestMatch.Share()) {
      // Only a strictly better share replaces the best, so the leftmost of equal places is kept.
      bestMatch = match;
      best = {.X = x, .Y = kStandingY};
    }
  }
  // If no place showed enough pixels, the best share is still 0 and this fails, reporting (0, 0).
  Expect(bestMatch.Share() > 0.9,
         Format("the standing fighter is nowhere (best match %.1f%% at (%d, %d))",
                100 * bestMatch.Share(), best.X, best.Y));
  Add(note, Format("fighter standing at (%d, %d): %.1f%% of his visible pixels", best.X, best.Y,
                   100 * bestMatch.Share()));
  return best;
}

// Tries each pair of drift offsets and keeps the best match. It needs the box and the fighter's
// place from the earlier checks to know which pixels belong to the backdrop.
void CheckBackdrop(const TPicture& picture, const TArt& art, TTextBox box, TPlace fighter,
                   std::string& note) {
  const TPicture& tile = art.Backdrop;
  const auto shows = [&](int32_t x, int32_t y) {
    // His whole rectangle is left out, including transparent pixels where the backdrop shows
    // through.
    const bool covered = x >= fighter.X && x < fighter.X + art.Standing.Width && y >= fighter.Y &&
                         y < fighter.Y + art.Standing.Height;
    return !covered && !InBox(x, y, box) && !OverlayOpaque(art, x, y);
  };
  TMatch best;
  int32_t bestX = 0, bestY = 0;
  // Drift starts again from 0, so multiples of the step below the tile's size are all the offsets:
  // a tile 100 wide gives 0, 5, up to 95, which is 20 columns to try.
  for (int32_t scrollY = 0; scrollY < tile.Height; scrollY += kScrollStepY) {
    for (int32_t scrollX = 0; scrollX < tile.Width; scrollX += kScrollStepX) {
      TMatch match;
      // Every second pixel on both axes is sampled, a quarter of the work: at most 320 x 240 =
      // 76,800 comparisons for each offset.
      for (int32_t y = 0; y < picture.Height; y += 2) {
        for (int32_t x = 0; x < picture.Width; x += 2) {
          if (!shows(x, y)) continue;
          ++match.Total;
          // The remainder repeats the tile: with a width of 100 and scrollX 5, screen column 98
          // shows tile column 3.
          match.Same +=
              picture.At(x, y) == tile.At((x + scrollX) % tile.Width, (y + scrollY) % tile.Height);
        }
      }
      if (match.Share() > best.Share()) best = match, bestX = scrollX, bestY = scrollY;
    }
  }
  Expect(best.Share() > 0.98,
         Format("no drift offset of the backdrop matches (best %.1f%%)", 100 * best.Share()));
  Add(note,
      Format("backdrop tiled from scroll (%d, %d): %.1f%%", bestX, bestY, 100 * best.Share()));
}

// Draws the set in image order, adds the band of the rising attack's last picture, settles the
// palette rules, and checks the rules every picture must meet before anything is written.
#include "tools/art/art_set.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/art/art_pictures.h"
#include "tools/art/finish.h"
#include "tools/art/fit.h"
#include "tools/art/scenery.h"

namespace art {
namespace {

constexpr int kBandRows = 20;
constexpr int kBandColumns = 25;

TIndexedImage DrawLandingWithBand(const TPicturePlan& plan) {
  // The figure keeps clear of the band and sits in the free lower-left area.
  const TRect area{2, kBandRows + 3, plan.Width - kBandColumns - 2, plan.Height - 1};
  TIndexedImage image = DrawInside(plan, 0, area);
  for (int y = 0; y < plan.Height; ++y) {
    for (int x = 0; x < plan.Width; ++x) {
      if (y < kBandRows || x >= plan.Width - kBandColumns) image.At(x, y) = kNearBlack;
    }
  }
  return image;
}

// Opaque pixels with empty space up to kRimDepth pixels ahead (right) or kRimHeight above:
// where the light of his own speed catches him.
bool OnLeadingRim(const TIndexedImage& image, int x, int y) {
  constexpr int kRimDepth = 5, kRimHeight = 3;
  auto empty = [&](int px, int py) { return !image.Inside(px, py) || image.At(px, py) == 0; };
  for (int d = 1; d <= kRimDepth; ++d) {
    if (empty(x + d, y) || (d <= kRimHeight && empty(x, y - d))) return true;
  }
  return false;
}

// The trail of his speed behind him, from his back edge to the picture's left edge `leftmost`
// (so the opaque box stays as planned): dark, crossed on every kStreakSpacing-th row by a
// bright streak that fades away from him.
void DrawSpeedTrail(TIndexedImage& image, int leftmost) {
  constexpr int kStreakSpacing = 3;
  const TRamp streak = FamilySlice(TFamily::Cyan, 8, 15);
  const int levels = static_cast<int>(streak.size());
  for (int y = 0; y < image.Height; ++y) {
    int back = 0;
    while (back < image.Width && image.At(back, y) == 0) ++back;
    const int length = back - 1 - leftmost;
    if (back >= image.Width || length <= 0) continue;
    const int streakLength = y % kStreakSpacing == 2 ? std::min(length, 18 + (y * 7) % 13) : 0;
    for (int i = 0; i < length; ++i) {
      image.At(back - 1 - i, y) =
          i < streakLength ? streak[(levels - 1) * (streakLength - i) / streakLength] : kNearBlack;
    }
  }
}

// A dark halo kHaloWidth pixels wide around everything drawn, inside the planned opaque box:
// in the dash it sets him off from whatever lies behind him. The picture's corners stay
// transparent, as every fighter picture's do.
void DrawHalo(TIndexedImage& image, const TRect& box) {
  constexpr int kHaloWidth = 6;
  const TIndexedImage drawn = image;
  for (int y = box.Top; y < box.Bottom; ++y) {
    for (int x = box.Left; x < box.Right; ++x) {
      const bool corner = (x == 0 || x == image.Width - 1) && (y == 0 || y == image.Height - 1);
      if (drawn.At(x, y) != 0 || corner) continue;
      bool near = false;
      for (int dy = -kHaloWidth; dy <= kHaloWidth && !near; ++dy) {
        for (int dx = -kHaloWidth; dx <= kHaloWidth && !near; ++dx) {
          near = dx * dx + dy * dy <= kHaloWidth * kHaloWidth && drawn.Inside(x + dx, y + dy) &&
                 drawn.At(x + dx, y + dy) != 0;
        }
      }
      if (near) image.At(x, y) = kNearBlack;
    }
  }
}

// The backdrop tile, which is also the dash's alternate frame: the stride as a dark figure,
// its brightest parts deep blue on every other row, lit along its leading edges, with bright
// streaks trailing behind him and a dark halo around it all. The picture must stand out over
// itself tiled, in the dash, while staying far dimmer on average than the fighter: so it is
// nearly all very dark or very bright. In the dash he reads as moving fast against anything
// behind him; tiled and drifting, the figures stay dark and the streaks read as wind.
TIndexedImage DrawDashFrame(const TPicturePlan& plan, TFitReport* report) {
  const TIndexedImage fitted = DrawFitted(plan, report);
  TIndexedImage image = fitted;
  const uint8_t deepBlue = FamilySlice(TFamily::Blue, 0, 0)[0];
  const TRamp rim = FamilySlice(TFamily::Cyan, 13, 15);
  const int rimLevels = static_cast<int>(rim.size());
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      const uint8_t pixel = fitted.At(x, y);
      if (pixel == 0) continue;
      const int brightness = Brightness(pixel);
      if (OnLeadingRim(fitted, x, y)) {
        image.At(x, y) = rim[brightness * rimLevels / 256];
      } else {
        image.At(x, y) = brightness >= 192 && y % 2 == 0 ? deepBlue : kNearBlack;
      }
    }
  }
  DrawSpeedTrail(image, plan.Opaque.Left);
  DrawHalo(image, plan.Opaque);
  return image;
}

// Adds to `problems` every rule the finished picture breaks: its size, its opaque box, and
// transparent corners wherever nothing is meant to reach them.
void CheckPicture(const TIndexedImage& image, const TPicturePlan& plan, int index,
                  std::vector<std::string>& problems) {
  auto Check = [&](bool ok, int picture, const std::string& what) {
    if (!ok) problems.push_back("picture " + std::to_string(picture) + ": " + what);
  };
  const TRect box = OpaqueBox(image);
  Check(image.Width == plan.Width && image.Height == plan.Height, index, "wrong size");
  Check(box == plan.Opaque, index,
        "opaque columns " + std::to_string(box.Left) + "-" + std::to_string(box.Right - 1) +
            ", rows " + std::to_string(box.Top) + "-" + std::to_string(box.Bottom - 1) +
            " are not as asked");
  bool cornersFree =
      index != kHighThrustPicture && index != kRisingLandingPicture && index != OverlayImage;
  const int corners[4][2] = {
      {0, 0}, {image.Width - 1, 0}, {0, image.Height - 1}, {image.Width - 1, image.Height - 1}};
  for (const auto& c : corners) {
    Check(!cornersFree || image.At(c[0], c[1]) == 0, index,
          "corner " + std::to_string(c[0]) + "," + std::to_string(c[1]) + " is opaque");
  }
}

// printf into a log stream.
template <typename... TArgs>
void Log(std::ostream& log, const char* format, TArgs... args) {
  char line[160];
  std::snprintf(line, sizeof line, format, args...);
  log << line;
}

}  // namespace

std::vector<TNamedPicture> TArtSet::Named() const {
  std::vector<TNamedPicture> named;
  for (size_t i = 0; i < Pictures.size(); ++i)
    named.push_back({art::Pictures()[i].Name, &Pictures[i]});
  return named;
}

TArtSet DrawArtSet(std::ostream* log) {
  TArtSet set;
  const std::vector<TPicturePlan>& plans = Pictures();
  for (int i = 0; i < GameImageCount; ++i) {
    const TPicturePlan& plan = plans[i];
    if (i == OverlayImage) {
      set.Pictures.push_back(DrawScenery());
    } else if (i == kRisingLandingPicture) {
      set.Pictures.push_back(DrawLandingWithBand(plan));
    } else {
      TFitReport report;
      set.Pictures.push_back(i == BackdropImage ? DrawDashFrame(plan, &report)
                                                : DrawFitted(plan, &report));
      if (log) {
        Log(*log, "%2d %-9s knob %2d scale %4lld x %4lld  settled %d columns, %d rows\n", i,
            plan.Name.c_str(), report.Knob, static_cast<long long>(report.ScaleX),
            static_cast<long long>(report.ScaleY), report.AdjustedColumns, report.AdjustedRows);
      }
    }
  }
  TFinishReport finish = Finish(set.Pictures, kRisingLandingPicture, kNearBlack);
  if (log) {
    Log(*log, "sword edge grey drawn on %lld pixels, settled to %d; %d unused colours placed\n",
        static_cast<long long>(finish.EdgeGreyDrawn), kEdgeGreyCount, finish.ColoursAdded);
  }
  for (int i = 0; i < GameImageCount; ++i) CheckPicture(set.Pictures[i], plans[i], i, set.Problems);
  return set;
}

}  // namespace art

// Draws the set in image order, adds the band of the rising attack's last picture, settles the
// palette rules, and checks the rules every picture must meet before anything is written.
#include "tools/art/art_set.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "tools/art/finish.h"
#include "tools/art/fit.h"
#include "tools/art/pictures.h"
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

// Dim, cool colours close together, dark to light: the deepest blues, then violets and greys.
TRamp AfterimageRamp() {
  auto blue = [](int i) { return FamilySlice(TFamily::Blue, i, i)[0]; };
  auto violet = [](int i) { return FamilySlice(TFamily::Violet, i, i)[0]; };
  auto grey = [](int i) { return FamilySlice(TFamily::Grey, i, i)[0]; };
  return {blue(0), blue(2),   violet(0), violet(1), violet(2),
          grey(0), violet(3), grey(1),   violet(4)};
}

// The backdrop tile, which is also the dash's alternate frame: the stride drawn as its own
// afterimage. Every colour goes to the level of its brightness in a dim, cool, low-contrast
// ramp, every other row a level darker, like a trace left on the screen. Tiled, it recedes
// behind the fighter; in the dash it reads as the motion's afterimage.
TIndexedImage DrawAfterimage(const TPicturePlan& plan, TFitReport* report) {
  TIndexedImage image = DrawFitted(plan, report);
  const TRamp ramp = AfterimageRamp();
  const int levels = static_cast<int>(ramp.size());
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      uint8_t& pixel = image.At(x, y);
      if (pixel == 0) continue;
      const int level = Brightness(pixel) * levels / 256 - y % 2;
      pixel = ramp[std::max(level, 0)];
    }
  }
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
      set.Pictures.push_back(i == BackdropImage ? DrawAfterimage(plan, &report)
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

// Draws the set in image order, adds the band of the rising attack's last picture, settles the
// palette rules, and checks the rules every picture must meet before anything is written.
#include "tools/art/art_set.h"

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
  TBox area{2, kBandRows + 3, plan.width - kBandColumns - 3, plan.height - 2};
  TIndexedImage image = DrawInside(plan, 0, area);
  for (int y = 0; y < plan.height; ++y) {
    for (int x = 0; x < plan.width; ++x) {
      if (y < kBandRows || x >= plan.width - kBandColumns) image.At(x, y) = kNearBlack;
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
  TBox box = OpaqueBox(image);
  Check(image.width == plan.width && image.height == plan.height, index, "wrong size");
  Check(box.left == plan.opaque.left && box.right == plan.opaque.right &&
            box.top == plan.opaque.top && box.bottom == plan.opaque.bottom,
        index,
        "opaque box " + std::to_string(box.left) + "-" + std::to_string(box.right) + " x " +
            std::to_string(box.top) + "-" + std::to_string(box.bottom) + " is not as asked");
  bool cornersFree =
      index != kHighThrustPicture && index != kRisingLandingPicture && index != kSceneryPicture;
  const int corners[4][2] = {
      {0, 0}, {image.width - 1, 0}, {0, image.height - 1}, {image.width - 1, image.height - 1}};
  for (const auto& c : corners) {
    Check(!cornersFree || image.At(c[0], c[1]) == 0, index,
          "corner " + std::to_string(c[0]) + "," + std::to_string(c[1]) + " is opaque");
  }
}

}  // namespace

std::vector<TNamedPicture> TArtSet::Named() const {
  std::vector<TNamedPicture> named;
  for (size_t i = 0; i < pictures.size(); ++i) named.push_back({Pictures()[i].name, &pictures[i]});
  return named;
}

TArtSet DrawArtSet(std::FILE* log) {
  TArtSet set;
  const std::vector<TPicturePlan>& plans = Pictures();
  for (int i = 0; i < kPictureCount; ++i) {
    const TPicturePlan& plan = plans[i];
    if (i == kSceneryPicture) {
      set.pictures.push_back(DrawScenery());
    } else if (i == kRisingLandingPicture) {
      set.pictures.push_back(DrawLandingWithBand(plan));
    } else {
      TFitReport report;
      set.pictures.push_back(DrawFitted(plan, &report));
      if (log) {
        std::fprintf(log, "%2d %-9s knob %2d scale %4lld x %4lld  settled %d columns, %d rows\n", i,
                     plan.name.c_str(), report.knob, static_cast<long long>(report.scaleX),
                     static_cast<long long>(report.scaleY), report.adjustedColumns,
                     report.adjustedRows);
      }
    }
  }
  TFinishReport finish = Finish(set.pictures, kRisingLandingPicture, kNearBlack);
  if (log) {
    std::fprintf(log,
                 "sword edge grey drawn on %lld pixels, settled to %d; %d unused colours placed\n",
                 static_cast<long long>(finish.edgeGreyDrawn), kEdgeGreyCount, finish.coloursAdded);
  }
  for (int i = 0; i < kPictureCount; ++i) CheckPicture(set.pictures[i], plans[i], i, set.problems);
  return set;
}

}  // namespace art

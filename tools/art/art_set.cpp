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

TIndexedImage DrawLandingWithBand(const TPictureSpec& spec) {
    // The figure keeps clear of the band and sits in the free lower-left area.
    TBox area{2, kBandRows + 3, spec.width - kBandColumns - 3, spec.height - 2};
    TIndexedImage image = DrawInside(spec, 0, area);
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            if (y < kBandRows || x >= spec.width - kBandColumns) image.At(x, y) = kNearBlack;
        }
    }
    return image;
}

void CheckPicture(const TIndexedImage& image, const TPictureSpec& spec, int index, std::vector<std::string>& problems) {
    auto Check = [&](bool ok, int picture, const std::string& what) {
        if (!ok) problems.push_back("picture " + std::to_string(picture) + ": " + what);
    };
    TBox box = OpaqueBox(image);
    Check(image.width == spec.width && image.height == spec.height, index, "wrong size");
    Check(box.left == spec.opaque.left && box.right == spec.opaque.right && box.top == spec.opaque.top &&
              box.bottom == spec.opaque.bottom,
          index, "opaque box " + std::to_string(box.left) + "-" + std::to_string(box.right) + " x " +
                     std::to_string(box.top) + "-" + std::to_string(box.bottom) + " is not as asked");
    bool cornersFree = index != 12 && index != kRisingLandingPicture && index != kSceneryPicture;
    const int corners[4][2] = {{0, 0}, {image.width - 1, 0}, {0, image.height - 1}, {image.width - 1, image.height - 1}};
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
    const std::vector<TPictureSpec>& specs = Pictures();
    for (int i = 0; i < kPictureCount; ++i) {
        const TPictureSpec& spec = specs[i];
        if (i == kSceneryPicture) {
            set.pictures.push_back(DrawScenery());
        } else if (i == kRisingLandingPicture) {
            set.pictures.push_back(DrawLandingWithBand(spec));
        } else {
            TFitReport report;
            set.pictures.push_back(DrawFitted(spec, &report));
            if (log) {
                std::fprintf(log, "%2d %-9s knob %2d scale %4lld x %4lld  settled %d columns, %d rows\n", i, spec.name.c_str(), report.knob,
                             static_cast<long long>(report.scaleX), static_cast<long long>(report.scaleY),
                             report.adjustedColumns, report.adjustedRows);
            }
        }
    }
    Finish(set.pictures, kRisingLandingPicture, kNearBlack);
    for (int i = 0; i < kPictureCount; ++i) CheckPicture(set.pictures[i], specs[i], i, set.problems);
    return set;
}

}  // namespace art

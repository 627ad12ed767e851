// The art generator's drawing primitives: opaque boxes, shapes rasterised at pixel centres into
// a layer clipped to its area, painting through a ramp, and the outline ring.
#include "tools/art/raster.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using art::TIndexedImage;
using art::TLayer;
using art::TPoint;
using art::TRect;

constexpr uint8_t kMarker = 99;

TPoint Px(int x, int y) { return {art::Px(x), art::Px(y)}; }
// The centre of pixel (x, y), where shapes are sampled.
TPoint Centre(int x, int y) { return {art::Px(x) + art::kSub / 2, art::Px(y) + art::kSub / 2}; }

TEST(ArtRaster, OpaqueBoxIsTheSmallestRectangleOfNonZeroPixels) {
  const struct {
    std::vector<std::pair<int, int>> Pixels;
    TRect Expected;
  } cases[] = {
      {{}, {}},
      {{{3, 2}}, {3, 2, 4, 3}},
      {{{1, 4}, {6, 0}}, {1, 0, 7, 5}},
      {{{0, 0}, {7, 4}}, {0, 0, 8, 5}},
  };
  for (const auto& c : cases) {
    TIndexedImage image(8, 5);
    for (auto [x, y] : c.Pixels) image.At(x, y) = 7;
    EXPECT_EQ(art::OpaqueBox(image), c.Expected) << c.Pixels.size() << " pixels";
  }
}

TEST(ArtRaster, PixelBoundsHoldThePointsGrownByTheMarginClippedToThePicture) {
  EXPECT_EQ(art::PixelBounds({Px(3, 4), Px(6, 5)}, art::Px(1), 20, 20), (TRect{2, 3, 8, 7}));
  EXPECT_EQ(art::PixelBounds({Px(1, 18)}, art::Px(3), 20, 20), (TRect{0, 15, 5, 20}));
  EXPECT_TRUE(art::PixelBounds({}, art::Px(3), 20, 20).IsEmpty());
}

// Every pixel whose centre lies within the radius of the centre, and no other.
TEST(ArtRaster, CircleCoversExactlyThePixelCentresInsideIt) {
  TLayer layer({0, 0, 20, 20});
  const TPoint centre = Centre(9, 9);
  const int64_t radius = art::Px(4);
  layer.Ellipse(centre, radius, radius, 0);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const TPoint p = Centre(x, y);
      const int64_t dx = p.X - centre.X, dy = p.Y - centre.Y;
      EXPECT_EQ(layer.Covered(x, y), dx * dx + dy * dy <= radius * radius) << x << "," << y;
    }
  }
}

// A limb reaching out of its layer is cut at the layer's edges; nothing outside is covered. Its
// radius of 2.25 pixels takes the pixel centres 2 rows away, not those 3 rows away.
TEST(ArtRaster, CapsuleIsClippedToItsLayer) {
  TLayer layer({5, 6, 10, 10});
  const int64_t radius = art::Px(2) + art::kSub / 4;
  layer.Capsule(Centre(0, 7), Centre(19, 7), radius, radius);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool inLayer = x >= 5 && x < 10 && y >= 6 && y < 10;
      const bool inLimb = y >= 5 && y <= 9;
      EXPECT_EQ(layer.Covered(x, y), inLayer && inLimb) << x << "," << y;
    }
  }
}

TEST(ArtRaster, PolygonCoversThePixelCentresInsideItsEdges) {
  TLayer layer({0, 0, 12, 12});
  layer.Polygon({Px(2, 3), Px(9, 3), Px(9, 8), Px(2, 8)});
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(layer.Covered(x, y), x >= 2 && x < 9 && y >= 3 && y < 8) << x << "," << y;
  }
}

// Painting writes the ramp's colours on the covered pixels and leaves every other pixel as it
// was, also where the layer reaches past the picture.
TEST(ArtRaster, PaintChangesOnlyCoveredPixelsAndOnlyToRampColours) {
  TIndexedImage image(10, 8);
  std::fill(image.Pixels.begin(), image.Pixels.end(), kMarker);
  TLayer layer({-3, -3, 16, 16});
  layer.Ellipse(Centre(1, 1), art::Px(3), art::Px(2), 0);
  const art::TRamp ramp = {20, 21, 22, 23, 24};
  art::Paint(layer, ramp, image, {.InnerOutline = false});
  int painted = 0;
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      if (layer.Covered(x, y)) {
        EXPECT_TRUE(image.At(x, y) >= 20 && image.At(x, y) <= 24) << x << "," << y;
        ++painted;
      } else {
        EXPECT_EQ(image.At(x, y), kMarker) << x << "," << y;
      }
    }
  }
  EXPECT_GT(painted, 6);
}

// The ring takes all eight neighbours of every opaque pixel that are transparent, inside the
// picture, and nothing else.
TEST(ArtRaster, OutlineRingsShapesOnTheirTransparentNeighbours) {
  TIndexedImage image(6, 5);
  image.At(0, 0) = 7;
  image.At(3, 2) = 7;
  image.At(4, 2) = 7;
  art::Outline(image, 12);
  const std::set<std::pair<int, int>> ring = {{1, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1},
                                              {4, 1}, {5, 1}, {2, 2}, {5, 2}, {2, 3},
                                              {3, 3}, {4, 3}, {5, 3}};
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      const uint8_t expected = (x == 0 && y == 0) || (y == 2 && (x == 3 || x == 4)) ? 7
                               : ring.count({x, y})                                 ? 12
                                                                                    : 0;
      EXPECT_EQ(image.At(x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace

// The scenery is built from the same shaded shapes as the fighter, textured and placed by a
// fixed integer hash, so it is the same on every build.
#include "tools/art/scenery.h"

#include <algorithm>
#include <vector>

namespace art {
namespace {

constexpr int kLastColumn = 190;          // the rightmost column stays clear: the tiles keep a seam
constexpr int kPeriod = kLastColumn + 1;  // columns 0 to 190 of one tile follow on from the last
// The ledge's top lies at the standing fighter's feet: his picture's lowest row (157), placed
// at his start row 300, lands on screen row 457, and the ledge begins two rows above it, so
// that his soles stand in its top edge instead of floating over it.
constexpr int kLedgeTop = 455;

TRamp Join(std::initializer_list<TRamp> parts) {
  TRamp r;
  for (const TRamp& p : parts) r.insert(r.end(), p.begin(), p.end());
  return r;
}

struct TSceneryRamps {
  TRamp Bark = Join({{kNearBlack, kBrownBlack, kBrownDark}, Family(TFamily::Bark)});
  // Foliage: dark gaps, olive-green leaves, golden tips catching the light.
  TRamp LeafGold = Join({{kNearBlack, kBrownBlack},
                         FamilySlice(TFamily::Bark, 3, 8),
                         FamilySlice(TFamily::Olive, 9, 14),
                         FamilySlice(TFamily::Gold, 12, 23)});
  TRamp LeafOlive = Join({{kNearBlack},
                          FamilySlice(TFamily::Violet, 0, 1),
                          FamilySlice(TFamily::Olive, 0, 11),
                          {kOlive},
                          FamilySlice(TFamily::Olive, 12, 19)});
  TRamp LeafGreen =
      Join({{kNearBlack}, FamilySlice(TFamily::Violet, 0, 0), FamilySlice(TFamily::Olive, 0, 16)});
  TRamp Rock = Join({FamilySlice(TFamily::Violet, 0, 6), Family(TFamily::Earth),
                     FamilySlice(TFamily::Tan, 0, 16)});
  TRamp Stone = Join({FamilySlice(TFamily::Violet, 2, 11), Family(TFamily::Grey)});
  TRamp Sand = Join({FamilySlice(TFamily::Earth, 10, 25), Family(TFamily::Tan)});
  TRamp Shrub =
      Join({{kNearBlack}, FamilySlice(TFamily::Violet, 0, 3), FamilySlice(TFamily::Olive, 1, 19)});
};

const TSceneryRamps& Ramps() {
  static const TSceneryRamps ramps;
  return ramps;
}

TPoint At(int x, int y) { return {Px(x), Px(y)}; }

// Value noise from -512 to 511: hashed values on a grid of cells, blended bilinearly; x and y
// not negative.
int Noise(int x, int y, int cellW, int cellH, uint32_t seed) {
  const int gx = x / cellW, gy = y / cellH, fx = x % cellW, fy = y % cellH;
  auto v = [&](int i, int j) { return static_cast<int>(Hash(gx + i, gy + j, seed) % 1024) - 512; };
  int top = v(0, 0) * (cellW - fx) + v(1, 0) * fx;
  int bottom = v(0, 1) * (cellW - fx) + v(1, 1) * fx;
  return (top * (cellH - fy) + bottom * fy) / (cellW * cellH);
}

// Value noise that repeats every kPeriod columns, so a texture runs on from column 190 of one
// tile into column 0 of the next: two runs of plain noise a period apart, cross-faded.
int PeriodicNoise(int x, int y, int cellW, int cellH, uint32_t seed) {
  return ((kPeriod - x) * Noise(x + kPeriod, y, cellW, cellH, seed) +
          x * Noise(x, y, cellW, cellH, seed)) /
         kPeriod;
}

// Adds texture to a layer's light so large shapes show grain and use every shade.
void Texture(TLayer& layer, uint32_t seed, int strength, int cellW, int cellH) {
  const TRect area = layer.Area();
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      if (!layer.Covered(x, y)) continue;
      int grain = PeriodicNoise(x, y, cellW, cellH, seed) +
                  static_cast<int>(Hash(x, y, seed + 1) % 128) - 64;
      layer.Set(x, y, layer.Light(x, y) + grain * strength / 512);
    }
  }
}

// The slim trunk's right edge at a row: a slow wave, a little wider downwards, and a short
// flare of roots onto the ledge.
int TrunkEdge(int y) {
  int wave = static_cast<int>(2 * SinQ14(y * 360 / 170) / 16384);
  int flare = y > kLedgeTop - 30 ? (y - kLedgeTop + 30) * (y - kLedgeTop + 30) / 90 : 0;
  return 9 + wave + y / 110 + flare;
}

void DrawTrunk(TIndexedImage& image) {
  TLayer layer({0, 0, image.Width, kLedgeTop + 8});
  for (int y = 0; y < layer.Area().Bottom; ++y) {
    const int edge = TrunkEdge(y);
    for (int x = 0; x <= edge && x <= kLastColumn; ++x) {
      // A round trunk whose axis lies off the left edge: lit on the left, dark on the right.
      int across = (x + 6) * 256 / (edge + 6);
      int light = 190 - across * across / 160;
      // Furrows of the bark: long dark streaks.
      int furrow = Noise(x * 5, y, 6, 18, 5);
      if (furrow < -200)
        light -= 200;
      else if (furrow > 300)
        light += 60;
      layer.Set(x, y, light);
    }
  }
  Texture(layer, 11, 70, 3, 9);
  Paint(layer, Ramps().Bark, image, {.InnerOutline = false});
  // Knots where old branches broke off: a dark hollow in a lighter rim.
  const int knots[][3] = {{5, 236, 3}, {4, 352, 3}};
  for (const auto& k : knots) {
    TLayer rim = LayerAround({At(k[0], k[1])}, Px(k[2] + 2), image);
    rim.Ellipse(At(k[0], k[1]), Px(k[2] + 1), Px(k[2] * 3 / 2 + 1), 90, 80);
    Paint(rim, Ramps().Bark, image);
    TLayer hollow = LayerAround({At(k[0], k[1])}, Px(k[2]), image);
    hollow.Ellipse(At(k[0], k[1] + 1), Px(k[2] - 1), Px(k[2] * 3 / 2 - 1), 90, -400);
    Paint(hollow, Ramps().Bark, image);
  }
}

struct TBranch {
  int X0, Y0, Cx, Cy, X1, Y1, R0, R1;  // a curve from the trunk through (Cx, Cy) to its tip
};

// High branches only, reaching up and out into the crown, which leaves the upper right open.
constexpr TBranch kBranches[] = {
    {8, 40, 44, 20, 100, 12, 4, 1},
    {9, 92, 46, 70, 84, 56, 4, 1},
    {9, 140, 56, 118, 122, 96, 4, 1},
    {10, 150, 24, 126, 38, 114, 3, 1},
};

TPoint OnCurve(const TBranch& b, int t) {  // t from 0 to 16
  int u = 16 - t;
  int x = (b.X0 * u * u + 2 * b.Cx * u * t + b.X1 * t * t) * kSub / 256;
  int y = (b.Y0 * u * u + 2 * b.Cy * u * t + b.Y1 * t * t) * kSub / 256;
  return {x, y};
}

void DrawBranches(TIndexedImage& image) {
  for (const TBranch& b : kBranches) {
    std::vector<TPoint> points;
    for (int t = 0; t <= 16; t += 2) points.push_back(OnCurve(b, t));
    TLayer layer = LayerAround(points, Px(b.R0), image);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      int ra = b.R0 + (b.R1 - b.R0) * static_cast<int>(i) / 8;
      int rb = b.R0 + (b.R1 - b.R0) * static_cast<int>(i + 1) / 8;
      layer.Capsule(points[i], points[i + 1], Px(ra), Px(rb));
    }
    Texture(layer, 23, 50, 2, 2);
    Paint(layer, Ramps().Bark, image);
  }
}

// One bunch of leaves inside a clump: small leaves lit from the upper left of the bunch, the
// whole bunch darker towards the clump's lower right.
void DrawLeafBunch(TIndexedImage& image, int bx, int by, int rb, int shade, const TRamp& ramp,
                   const TRamp& accent, uint32_t seed) {
  TPaintStyle soft;
  soft.InnerOutline = false;
  const int count = rb * rb * 2 / 3 + 2;
  for (int i = 0; i < count; ++i) {
    uint32_t h = Hash(i, bx * 7 + by, seed);
    int dx = static_cast<int>(h % (2 * rb + 1)) - rb;
    int dy = static_cast<int>((h >> 10) % (2 * rb + 1)) - rb;
    if (dx * dx + dy * dy > rb * rb) continue;
    int angle = static_cast<int>((h >> 20) % 180);
    int bias = -(dx * 3 + dy * 4) * 170 / (5 * rb) + shade;
    TLayer leaf = LayerAround({At(bx + dx, by + dy)}, Px(6), image);
    leaf.Ellipse(At(bx + dx, by + dy), Px(4), Px(2) + kSub / 4, angle, bias);
    Paint(leaf, (h >> 28) % 4 == 0 ? accent : ramp, image, soft);
  }
}

// A clump of leaves: a dark mass for its depth, then bunches of leaves with dark gaps between
// them, the shaded lower-right bunches first so the lit ones lie over them.
void DrawLeafClump(TIndexedImage& image, int cx, int cy, int radius, const TRamp& ramp,
                   const TRamp& accent, uint32_t seed) {
  TLayer mass = LayerAround({At(cx, cy)}, Px(radius), image);
  mass.Ellipse(At(cx, cy + 1), Px(radius * 4 / 5), Px(radius * 3 / 5), 0, -360);
  Texture(mass, seed, 60, 3, 3);
  Paint(mass, ramp, image);
  struct TBunch {
    int X, Y, R, Order;
  };
  std::vector<TBunch> bunches;
  const int wanted = 3 + radius / 4;
  for (int i = 0; static_cast<int>(bunches.size()) < wanted && i < 64; ++i) {
    uint32_t h = Hash(i, cx + 31 * cy, seed + 7);
    int reach = radius * 7 / 10;
    int dx = static_cast<int>(h % (2 * reach + 1)) - reach;
    int dy = static_cast<int>((h >> 10) % (2 * reach + 1)) - reach;
    if (dx * dx + 2 * dy * dy > reach * reach) continue;
    int r = radius * 4 / 10 + static_cast<int>((h >> 20) % 3);
    bunches.push_back({cx + dx, cy + dy, r, dx * 3 + dy * 4});
  }
  std::stable_sort(bunches.begin(), bunches.end(),
                   [](const TBunch& a, const TBunch& b) { return a.Order > b.Order; });
  for (const TBunch& b : bunches) {
    int shade = -(b.X - cx) * 3 * 110 / (5 * radius) - (b.Y - cy) * 4 * 110 / (5 * radius) - 30;
    DrawLeafBunch(image, b.X, b.Y, b.R, shade, ramp, accent, seed);
  }
}

struct TClump {
  int X, Y, Radius, Ramp, Accent;
};

// The crown: clumps along the top left of the tile with gaps between them, none reaching down
// to where the fighter's head and sword go in a rising attack, and the upper right left open.
constexpr TClump kClumps[] = {
    {22, 10, 22, 1, 0}, {70, 4, 20, 0, 1},   {116, 12, 20, 1, 0},
    {48, 46, 18, 2, 0}, {96, 50, 20, 0, 2},  {140, 36, 14, 2, 1},
    {80, 90, 16, 1, 2}, {124, 96, 15, 0, 1}, {40, 112, 13, 2, 0},
};

void DrawLeaves(TIndexedImage& image) {
  const TRamp* ramps[3] = {&Ramps().LeafGold, &Ramps().LeafOlive, &Ramps().LeafGreen};
  uint32_t seed = 100;
  for (const TClump& c : kClumps)
    DrawLeafClump(image, c.X, c.Y, c.Radius, *ramps[c.Ramp], *ramps[c.Accent], seed++);
}

// The ledge's upper edge at a column: a wandering line of rock tops, the same at column 0 as
// one past column 190.
int LedgeEdge(int x) {
  return kLedgeTop + PeriodicNoise(x, 0, 23, 1, 71) / 160 + PeriodicNoise(x, 0, 7, 1, 72) / 300;
}

void DrawLedge(TIndexedImage& image) {
  TLayer rock({0, kLedgeTop - 20, kLastColumn + 1, image.Height});
  for (int x = 0; x <= kLastColumn; ++x) {
    const int edge = LedgeEdge(x);
    for (int y = edge; y < image.Height; ++y) {
      // The top face catches the light; the front face darkens downwards.
      int depth = y - edge;
      rock.Set(x, y, depth < 4 ? 200 - depth * 12 : 110 - depth * 4);
    }
  }
  Texture(rock, 31, 110, 6, 4);
  Paint(rock, Ramps().Rock, image, {.InnerOutline = false});
  // Flat, broken stones set into the front face: irregular hexagons, clear of the tile's edges.
  for (int i = 0; i < 12; ++i) {
    uint32_t h = Hash(i, 3, 41);
    int x = static_cast<int>(h % 160) + 16, y = kLedgeTop + 12 + static_cast<int>((h >> 8) % 36);
    int rx = 6 + static_cast<int>((h >> 16) % 8), ry = 3 + static_cast<int>((h >> 20) % 3);
    std::vector<TPoint> corners;
    for (int c = 0; c < 6; ++c) {
      int jitter = static_cast<int>(Hash(i, c, 43) % 5) - 2;
      corners.push_back({Px(x) + Direction(90 + c * 60, Px(rx + jitter)).X,
                         Px(y) + Direction(90 + c * 60, Px(ry + jitter / 2 + 1)).Y});
    }
    TLayer stone = LayerAround(corners, 0, image);
    stone.Polygon(corners);
    Texture(stone, 50 + i, 60, 3, 2);
    Paint(stone, i % 3 == 0 ? Ramps().Stone : Ramps().Sand, image);
  }
}

// Low tufts on the ledge, by the trunk's roots and towards the tile's right, away from where
// the fighter stands.
void DrawShrubs(TIndexedImage& image) {
  const int xs[] = {24, 172};
  const int radii[] = {9, 8};
  uint32_t seed = 300;
  for (int i = 0; i < 2; ++i) {
    DrawLeafClump(image, xs[i], LedgeEdge(xs[i]) - radii[i] / 3, radii[i], Ramps().Shrub,
                  Ramps().LeafOlive, seed++);
  }
}

}  // namespace

TIndexedImage DrawScenery() {
  TIndexedImage image(kSceneryWidth, kSceneryHeight);
  DrawBranches(image);
  DrawLeaves(image);
  DrawTrunk(image);
  DrawLedge(image);
  DrawShrubs(image);
  Outline(image, kNearBlack);
  for (int y = 0; y < image.Height; ++y) {
    for (int x = kLastColumn + 1; x < image.Width; ++x) image.At(x, y) = 0;
  }
  return image;
}

}  // namespace art

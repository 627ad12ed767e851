// The scenery is built from the same shaded shapes as the fighter, placed by a fixed integer
// hash, so it is the same on every build.
#include "tools/art/scenery.h"

#include <algorithm>

namespace art {
namespace {

constexpr int kLastColumn = 190;  // the rightmost column stays clear so the tiles keep a seam
constexpr int kLedgeTop = 440;

TRamp Join(std::initializer_list<TRamp> parts) {
    TRamp r;
    for (const TRamp& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

struct TSceneryRamps {
    TRamp bark = Join({{kNearBlack, kBrownBlack, kBrownDark}, Family(TFamily::Bark)});
    TRamp leafGold = Join({FamilySlice(TFamily::Bark, 6, 12), Family(TFamily::Gold)});
    TRamp leafOlive = Join({FamilySlice(TFamily::Olive, 0, 5), {kOlive}, FamilySlice(TFamily::Olive, 6, 11), {kMint}});
    TRamp leafTeal = Join({FamilySlice(TFamily::Violet, 0, 3), {kTeal}, FamilySlice(TFamily::Cyan, 0, 9)});
    TRamp rock = Join({FamilySlice(TFamily::Violet, 0, 5), Family(TFamily::Earth), FamilySlice(TFamily::Tan, 0, 14)});
    TRamp stone = Join({FamilySlice(TFamily::Violet, 2, 8), Family(TFamily::Grey)});
    TRamp sand = Join({FamilySlice(TFamily::Earth, 10, 25), Family(TFamily::Tan)});
    TRamp shrub = Join({FamilySlice(TFamily::Violet, 0, 11), {kTeal}, FamilySlice(TFamily::Cyan, 4, 15)});
};

const TSceneryRamps& Ramps() {
    static const TSceneryRamps ramps;
    return ramps;
}

TPoint At(int x, int y) { return {Px(x), Px(y)}; }

// Adds hash-driven speckle to a layer's light so large shapes show texture and use every shade.
void Texture(TLayer& layer, uint32_t seed, int strength, int stretchY) {
    for (int y = layer.Top(); y <= layer.Bottom(); ++y) {
        for (int x = layer.Left(); x <= layer.Right(); ++x) {
            if (!layer.Covered(x, y)) continue;
            int noise = static_cast<int>(Hash(x, y / stretchY, seed) % 1024) - 512;
            layer.Set(x, y, std::clamp(layer.Light(x, y) + noise * strength / 512, -256, 256));
        }
    }
}

void DrawTrunk(TIndexedImage& image) {
    TLayer layer(0, 0, image.width, image.height);
    // The trunk leans a little and widens towards its roots on the ledge.
    for (int y = 0; y < kLedgeTop + 20; y += 6) {
        int centre = 10 + y / 60 - (y * y) / 40000;
        int radius = 24 + y / 30;
        layer.Capsule(At(centre, y), At(centre + 1, y + 8), Px(radius), Px(radius));
    }
    // Root flares reaching into the ledge.
    layer.Capsule(At(20, 400), At(58, kLedgeTop + 10), Px(12), Px(5));
    Texture(layer, 11, 90, 5);
    Paint(layer, Ramps().bark, image);
}

struct TBranch {
    int x0, y0, x1, y1, r0, r1;
};

constexpr TBranch kBranches[] = {
    {20, 40, 128, -4, 7, 2},   {24, 120, 96, 78, 6, 2},   {26, 200, 150, 150, 7, 2},
    {28, 290, 86, 262, 5, 2},  {30, 340, 120, 318, 5, 2},
};

void DrawBranches(TIndexedImage& image) {
    for (const TBranch& b : kBranches) {
        TLayer layer(0, 0, image.width, image.height);
        int midX = (b.x0 + b.x1) / 2, midY = (b.y0 + b.y1) / 2 - 8;
        layer.Capsule(At(b.x0, b.y0), At(midX, midY), Px(b.r0), Px((b.r0 + b.r1) / 2 + 1));
        layer.Capsule(At(midX, midY), At(b.x1, b.y1), Px((b.r0 + b.r1) / 2 + 1), Px(b.r1));
        Texture(layer, 23, 60, 2);
        Paint(layer, Ramps().bark, image);
    }
}

// A clump of leaves: many small leaf ovals scattered over a disc, darker at the back.
void DrawLeafClump(TIndexedImage& image, int cx, int cy, int radius, const TRamp& ramp, uint32_t seed) {
    const int count = radius * radius / 10;
    for (int i = 0; i < count; ++i) {
        uint32_t h = Hash(i, cx * 7 + cy, seed);
        int dx = static_cast<int>(h % (2 * radius + 1)) - radius;
        int dy = static_cast<int>((h >> 10) % (2 * radius + 1)) - radius;
        if (dx * dx + dy * dy > radius * radius) continue;
        TLayer layer(0, 0, image.width, image.height);
        int angle = static_cast<int>((h >> 20) % 180);
        // Leaves towards the lower right of the clump lie in its shade.
        int bias = -(dx * 3 + dy * 4) * 90 / (5 * radius) - 30;
        layer.Ellipse({Px(cx + dx), Px(cy + dy)}, Px(5), Px(3), angle, bias);
        Paint(layer, ramp, image);
    }
}

struct TClump {
    int x, y, radius, ramp;
};

constexpr TClump kClumps[] = {
    {70, 16, 26, 0},  {118, 4, 20, 1},  {40, 20, 18, 1},  {92, 80, 22, 2},  {60, 104, 16, 0},
    {128, 150, 24, 0}, {150, 138, 16, 1}, {92, 160, 18, 1}, {80, 258, 18, 2}, {58, 272, 13, 0},
    {112, 316, 20, 1}, {84, 330, 14, 0},
};

void DrawLeaves(TIndexedImage& image) {
    const TRamp* ramps[3] = {&Ramps().leafGold, &Ramps().leafOlive, &Ramps().leafTeal};
    uint32_t seed = 100;
    for (const TClump& c : kClumps) DrawLeafClump(image, c.x, c.y, c.radius, *ramps[c.ramp], seed++);
}

// The ledge: a band of rock whose upper edge wanders, broken into blocks by dark cracks.
void DrawLedge(TIndexedImage& image) {
    TLayer layer(0, 0, image.width, image.height);
    for (int x = 0; x <= kLastColumn; ++x) {
        int edge = kLedgeTop + static_cast<int>(Hash(x / 12, 0, 7) % 10) + (x % 12 == 0 ? 2 : 0);
        for (int y = edge; y < image.height; ++y) {
            int top = y - edge;
            layer.Set(x, y, 200 - top * 8 - static_cast<int>(Hash(x / 3, y / 2, 9) % 120));
        }
    }
    Paint(layer, Ramps().rock, image, {true, false, 0, kNearBlack});
    for (int i = 0; i < 14; ++i) {
        uint32_t h = Hash(i, 3, 41);
        int x = static_cast<int>(h % 186) + 2, y = kLedgeTop + 16 + static_cast<int>((h >> 8) % 54);
        TLayer stone(0, 0, image.width, image.height);
        stone.Ellipse(At(x, y), Px(6 + static_cast<int>((h >> 16) % 8)), Px(4 + static_cast<int>((h >> 20) % 4)), 0);
        Paint(stone, i % 3 == 0 ? Ramps().stone : Ramps().sand, image);
    }
}

void DrawShrubs(TIndexedImage& image) {
    const int xs[] = {70, 104, 138, 170, 186};
    uint32_t seed = 300;
    for (int x : xs) DrawLeafClump(image, x, kLedgeTop - 4, 15, Ramps().shrub, seed++);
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
    for (int y = 0; y < image.height; ++y) {
        for (int x = kLastColumn + 1; x < image.width; ++x) image.At(x, y) = 0;
    }
    return image;
}

}  // namespace art

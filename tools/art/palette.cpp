// Builds the palette from fixed key colours with integer interpolation, so the entries are the
// same on every build.
#include "tools/art/palette.h"

#include "quorvane/platform/system/system_palette.h"
#include "tools/tool_error.h"

namespace art {
namespace {

struct TFamilyDef {
  TFamily Family;
  int Count;
  std::vector<TPaletteEntry> Keys;  // evenly spaced along the ramp, dark to light
};

// In palette order after entries 10 to 12: warm browns, tans, skin, golds, then blues and
// cyans, greys and violets.
const std::vector<TFamilyDef>& Families() {
  static const std::vector<TFamilyDef> families = {
      {TFamily::Bark, 22, {{34, 22, 18}, {70, 44, 30}, {112, 74, 46}, {156, 110, 70}}},
      {TFamily::Hair, 12, {{18, 14, 18}, {38, 26, 28}, {68, 46, 40}, {122, 86, 62}}},
      {TFamily::Earth, 26, {{56, 38, 30}, {96, 64, 42}, {138, 96, 60}, {180, 132, 84}}},
      {TFamily::Tan, 28, {{118, 96, 72}, {168, 140, 104}, {212, 190, 150}, {240, 228, 198}}},
      {TFamily::Skin, 16, {{98, 54, 42}, {152, 92, 66}, {208, 144, 108}, {242, 200, 164}}},
      {TFamily::Gold, 24, {{88, 60, 18}, {150, 108, 26}, {208, 166, 54}, {246, 222, 124}}},
      {TFamily::Olive,
       20,
       {{20, 28, 14}, {38, 56, 20}, {68, 90, 30}, {108, 126, 42}, {158, 166, 68}, {212, 206, 120}}},
      {TFamily::Blue,
       40,
       {{12, 16, 50}, {24, 40, 104}, {42, 76, 160}, {86, 126, 210}, {154, 188, 238}}},
      {TFamily::Cyan, 16, {{10, 58, 78}, {22, 108, 138}, {62, 168, 198}, {154, 222, 238}}},
      {TFamily::Grey, 17, {{40, 40, 46}, {96, 96, 104}, {160, 160, 168}, {230, 230, 234}}},
      {TFamily::Violet, 12, {{30, 20, 40}, {64, 44, 84}, {104, 80, 128}, {152, 130, 178}}},
  };
  return families;
}

constexpr int kFirstArt = 13;  // entries 10 to 12 are fixed dark colours

TPaletteEntry Interpolate(const std::vector<TPaletteEntry>& keys, int i, int count) {
  // Position along the ramp in thousandths of a key step.
  int span = static_cast<int>(keys.size()) - 1;
  int pos = count > 1 ? i * span * 1000 / (count - 1) : 0;
  int k = pos / 1000;
  if (k >= span) return keys.back();
  int f = pos % 1000;
  auto mix = [f](int a, int b) {
    return static_cast<uint8_t>((a * (1000 - f) + b * f + 500) / 1000);
  };
  return {mix(keys[k].peRed, keys[k + 1].peRed), mix(keys[k].peGreen, keys[k + 1].peGreen),
          mix(keys[k].peBlue, keys[k + 1].peBlue)};
}

// The twenty static colours at 0 to 9 and 246 to 255 are the platform's system palette, but
// for entry 247: the sword's bright edge is a lighter grey than the system's.
void PutSystemColours(TPalette& p) {
  std::array<quorvane::TPaletteEntry, 10> entries{};
  for (int start : {0, 246}) {
    quorvane::GetSystemPaletteEntries(start, 10, entries);
    for (int i = 0; i < 10; ++i)
      p[start + i] = {entries[i].peRed, entries[i].peGreen, entries[i].peBlue};  // flags 0
  }
  p[kEdgeGrey] = {184, 180, 184};
}

TPalette Build() {
  TPalette p{};
  PutSystemColours(p);
  p[kBrownBlack] = {40, 27, 22};
  p[kBrownDark] = {58, 38, 28};
  p[kNearBlack] = {14, 11, 14};
  int next = kFirstArt;
  for (const TFamilyDef& def : Families()) {
    for (int i = 0; i < def.Count; ++i) p[next++] = Interpolate(def.Keys, i, def.Count);
  }
  if (next != 246) throw tools::TToolError("the families must fill entries 13 to 245 exactly");
  return p;
}

int FamilyStart(TFamily family, int* count) {
  int start = kFirstArt;
  for (const TFamilyDef& def : Families()) {
    if (def.Family == family) {
      *count = def.Count;
      return start;
    }
    start += def.Count;
  }
  throw tools::TToolError("every family is listed in Families()");
}

}  // namespace

const TPalette& Palette() {
  static const TPalette palette = Build();
  return palette;
}

TRamp Family(TFamily family) {
  int count = 0;
  FamilyStart(family, &count);
  return FamilySlice(family, 0, count - 1);
}

TRamp FamilySlice(TFamily family, int from, int to) {
  int count = 0;
  int start = FamilyStart(family, &count);
  if (from < 0 || to >= count || from > to)
    throw tools::TToolError("a slice must lie inside its family");
  TRamp ramp;
  for (int i = from; i <= to; ++i) ramp.push_back(static_cast<uint8_t>(start + i));
  return ramp;
}

int Brightness(uint8_t index) {
  const TPaletteEntry& c = Palette()[index];
  return (2126 * c.peRed + 7152 * c.peGreen + 722 * c.peBlue) / 10000;
}

int ColourDistance(uint8_t a, uint8_t b) {
  const TPaletteEntry& x = Palette()[a];
  const TPaletteEntry& y = Palette()[b];
  int dr = x.peRed - y.peRed, dg = x.peGreen - y.peGreen, db = x.peBlue - y.peBlue;
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

bool IsForbidden(uint8_t index) {
  return index == 2 || index == 4 || index == 5 || index == 246 || index >= 249;
}

}  // namespace art

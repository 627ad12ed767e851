// The game's 256-colour palette: the twenty reserved system colours at both ends and the
// art's own colours in families of ramps, dark to light, in entries 10 to 245.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "quorvane/platform/system/palette_entry.h"

namespace art {

using quorvane::TPalette;
using quorvane::TPaletteEntry;

// A run of palette indexes ordered dark to light; materials shade by picking a level.
using TRamp = std::vector<uint8_t>;

enum class TFamily { Bark, Hair, Earth, Tan, Skin, Gold, Olive, Blue, Cyan, Grey, Violet };

// Named entries the pictures use directly.
constexpr uint8_t kTransparent = 0;
constexpr uint8_t kDarkRed = 1;  // the fighter's sash
constexpr uint8_t kOlive = 3;    // leaves
constexpr uint8_t kTeal = 6;     // leaves and armour shade
constexpr uint8_t kSilver = 7;   // sword
constexpr uint8_t kMint = 8;     // leaf highlights
constexpr uint8_t kSky = 9;      // armour highlights
constexpr uint8_t kBrownBlack = 10;
constexpr uint8_t kBrownDark = 11;
constexpr uint8_t kNearBlack = 12;  // outline and the band of the rising attack's last picture
constexpr uint8_t kEdgeGrey = 247;  // the sword's bright edge
constexpr uint8_t kMidGrey = 248;

const TPalette& Palette();

// All entries of a family, dark to light.
TRamp Family(TFamily family);

// Entries `from` to `to` (inclusive, 0-based within the family) of a family.
TRamp FamilySlice(TFamily family, int from, int to);

// The entry's brightness, 0 to 255: 0.2126 red + 0.7152 green + 0.0722 blue, rounded down.
int Brightness(uint8_t index);

// Squared RGB distance between two palette entries.
int ColourDistance(uint8_t a, uint8_t b);

// True for the entries no picture may use: 2, 4, 5, 246 and 249 to 255.
bool IsForbidden(uint8_t index);

}  // namespace art

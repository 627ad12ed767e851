// The twenty static colours of the classic system palette.
#include "quorvane/platform/system/system_palette.h"

#include <array>

#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {

namespace {

constexpr const char* kBadRange = "GetSystemPaletteEntries: range outside 0..255";
constexpr const char* kSmallBuffer =
    "GetSystemPaletteEntries: more entries asked for than the buffer holds";

constexpr int32_t kPaletteSize = 256;
constexpr int32_t kStaticCount = 10;  // at each end
constexpr int32_t kUpperStart = kPaletteSize - kStaticCount;

// Five colours a line, red, green, blue and flags each; clang-format would give each its own.
// clang-format off
constexpr std::array<TPaletteEntry, kStaticCount> kLowerStatic = {{
    {0, 0, 0, 0}, {128, 0, 0, 0}, {0, 128, 0, 0}, {128, 128, 0, 0}, {0, 0, 128, 0},
    {128, 0, 128, 0}, {0, 128, 128, 0}, {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
}};

constexpr std::array<TPaletteEntry, kStaticCount> kUpperStatic = {{
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0}, {0, 255, 0, 0},
    {255, 255, 0, 0}, {0, 0, 255, 0}, {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0},
}};
// clang-format on

TPaletteEntry SystemEntry(int32_t index) {
  if (index < kStaticCount) return kLowerStatic[index];
  if (index >= kUpperStart) return kUpperStatic[index - kUpperStart];
  return TPaletteEntry{};
}

}  // namespace

int32_t GetSystemPaletteEntries(int32_t start, int32_t count, std::span<TPaletteEntry> entries) {
  if (start < 0 || count < 0 || start > kPaletteSize || count > kPaletteSize - start) {
    throw EInvalidOperation(kBadRange);
  }
  if (static_cast<size_t>(count) > entries.size()) throw EInvalidOperation(kSmallBuffer);
  for (int32_t i = 0; i < count; ++i) entries[i] = SystemEntry(start + i);
  return count;
}

}  // namespace platform
}  // namespace quorvane

// The system palette as the display's device context reports it: the twenty static colours
// at 0..9 and 246..255; the entries between them belong to whatever palette is realised, and
// read as black here.
#pragma once

#include <cstdint>
#include <span>

#include "quorvane/platform/system/palette_entry.h"

namespace quorvane {
inline namespace platform {

// Writes the system palette's entries start .. start + count - 1 to entries[0 .. count - 1],
// flags 0, and returns count. A range outside 0..255, a negative count or a count larger than
// entries throws EInvalidOperation and writes nothing.
int32_t GetSystemPaletteEntries(int32_t start, int32_t count, std::span<TPaletteEntry> entries);

}  // namespace platform
}  // namespace quorvane

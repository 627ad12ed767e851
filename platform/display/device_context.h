/// @file
/// A device context: where a canvas writes palette indexes. The display driver hands one out
/// for a surface (GetDC) and takes it back (ReleaseDC); the canvas draws through it.
#pragma once

#include <cstdint>

#include "platform/system/palette_entry.h"

namespace platform {

/// Valid from GetDC to the matching ReleaseDC; the surface stays busy in between. Palette is
/// the display's palette at GetDC time (all black when none is attached), for mapping colours
/// to indexes.
struct TDeviceContext {
  uint8_t* Pixels = nullptr;
  int32_t Pitch = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  TPalette Palette{};
};

}  // namespace platform

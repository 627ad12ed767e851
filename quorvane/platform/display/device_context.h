/// @file
/// A device context: where a canvas writes palette indexes. The display driver hands one out
/// for a surface (GetDC) and takes it back (ReleaseDC); the canvas draws through it.
#pragma once

#include <cstdint>

#include "quorvane/platform/system/palette_entry.h"

namespace quorvane {
inline namespace platform {

/// Valid from GetDC to the matching ReleaseDC; the surface stays busy in between. Palette is
/// the display's palette at GetDC time (all black when none is attached), for mapping colours
/// to indexes.
struct TDeviceContext {
  uint8_t* Pixels = nullptr;  ///< Pixel (x, y) is at Pixels + y * Pitch + x.
  int32_t Pitch = 0;          ///< Bytes from one row's start to the next.
  int32_t Width = 0;          ///< Pixels per row.
  int32_t Height = 0;         ///< Rows.
  TPalette Palette{};         ///< The display's palette when the context was handed out.
};

}  // namespace platform
}  // namespace quorvane

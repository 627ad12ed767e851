/// @file
/// Where the display driver shows its picture: the backend's output (a window, or a frame kept
/// for capture), which a device takes from the display services when it is made. The software
/// driver calls it after every flip and every change of the display's palette, and for mode
/// changes and vertical blanks.
#pragma once

#include <cstdint>

#include "quorvane/platform/system/palette_entry.h"

namespace quorvane {
inline namespace platform {

/// Where the display driver shows its picture: a backend's window, or a frame kept for capture.
/// The software driver calls it from the thread that draws.
class TDisplayOutput {
 public:
  /// The output is owned by its backend.
  virtual ~TDisplayOutput() = default;
  /// The program took the display in a mode of width x height pixels: later frames come at
  /// that size.
  virtual void SetDisplayMode(int32_t width, int32_t height) = 0;
  /// The program gave the display back: the desktop's mode returns.
  virtual void RestoreDisplayMode() = 0;
  /// The front surface through the palette. pixels is valid only during the call; an output
  /// that paces like page-flipping hardware may block here until the next refresh.
  virtual void Present(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                       const TPalette& palette) = 0;
  /// Returns at the start of the next vertical blank.
  virtual void WaitForVerticalBlank() = 0;
};

}  // namespace platform
}  // namespace quorvane

/// @file
/// How big a desktop window shows the display's picture: the player's choice.
#pragma once

namespace quorvane {
inline namespace platform {

/// How big the picture is shown in a window larger than it. Best is the largest whole factor
/// where that covers at least kWellFilled of the largest size that fits, the largest size
/// otherwise; Whole is always the largest whole factor; Fill always the largest size. At a
/// size that is not a whole factor the picture stays crisp: only the window pixel where two of
/// its pixels meet blends them.
enum class TPictureSize {
  Best,   ///< the whole factor where it fills the window well, the largest size otherwise
  Whole,  ///< always the largest whole factor, every pixel a square of window pixels
  Fill    ///< always the largest size that fits, keeping the picture's shape
};

/// The share of the largest size, across and down, that the whole factor must cover for Best
/// to keep it.
inline constexpr double kWellFilled = 0.85;

}  // namespace platform
}  // namespace quorvane

/// @file
/// The one rectangle type: Left, Top, Right, Bottom with Right and Bottom one past the edge.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quorvane {
inline namespace platform {

/// A pixel's place: X its column, Y its row.
struct TPoint {
  int32_t X = 0;  ///< the column
  int32_t Y = 0;  ///< the row
  /// Both coordinates alike.
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

/// A rectangle of pixels: Left and Top on its first column and row, Right and Bottom one past
/// its last. Clipping is its intersection with a clip rectangle.
struct TRect {
  int32_t Left = 0;    ///< the first column
  int32_t Top = 0;     ///< the first row
  int32_t Right = 0;   ///< one past the last column
  int32_t Bottom = 0;  ///< one past the last row

  /// Right - Left; negative for a reversed rectangle.
  constexpr int32_t Width() const { return Right - Left; }
  /// Bottom - Top; negative for a reversed rectangle.
  constexpr int32_t Height() const { return Bottom - Top; }
  /// Touching or inverted rectangles are empty.
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  /// The part both rectangles cover; IsEmpty when they only touch or do not meet.
  TRect Intersected(const TRect& other) const {
    return {std::max(Left, other.Left), std::max(Top, other.Top), std::min(Right, other.Right),
            std::min(Bottom, other.Bottom)};
  }
  /// other lies wholly inside, and is not inverted (an empty rectangle of zero width may lie on
  /// an edge).
  bool Contains(const TRect& other) const {
    return Left <= other.Left && other.Left <= other.Right && other.Right <= Right &&
           Top <= other.Top && other.Top <= other.Bottom && other.Bottom <= Bottom;
  }
  /// The rectangle of the same size with its top-left corner at (left, top); a right or bottom
  /// edge past the largest coordinate stops there, outside any surface.
  TRect MovedTo(int32_t left, int32_t top) const {
    auto edge = [](int32_t start, int32_t size) {
      return int32_t(std::min<int64_t>(int64_t(start) + size, std::numeric_limits<int32_t>::max()));
    };
    return {left, top, edge(left, Width()), edge(top, Height())};
  }
  /// Equal when all four edges are.
  bool operator==(const TRect&) const = default;
};

/// The rectangle of width x height pixels with its top-left corner at (left, top).
inline TRect Bounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  return {left, top, left + width, top + height};
}

/// The system's rectangle intersection: dest gets the overlap, or all zeros when there is none;
/// the result says whether the overlap is non-empty.
inline bool IntersectRect(TRect& dest, const TRect& a, const TRect& b) {
  dest = a.Intersected(b);
  if (dest.IsEmpty()) {
    dest = TRect{};
    return false;
  }
  return true;
}

}  // namespace platform
}  // namespace quorvane

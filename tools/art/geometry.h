// Fixed-point plane geometry for the art generator: integer angles and sub-pixel integer
// coordinates, so the pictures rebuild to the same bytes on every machine and compiler.
#pragma once

#include <cstdint>

namespace art {

// Coordinates are kept in 1/64 of a pixel; a pixel (x, y) is sampled at its centre.
constexpr int64_t kSub = 64;

struct TPoint {
  int64_t X = 0;
  int64_t Y = 0;
};

inline TPoint operator+(TPoint a, TPoint b) { return {a.X + b.X, a.Y + b.Y}; }
inline TPoint operator-(TPoint a, TPoint b) { return {a.X - b.X, a.Y - b.Y}; }

// Sine and cosine of a whole number of degrees, scaled by 16384 (exact table, no libm).
int64_t SinQ14(int degrees);
int64_t CosQ14(int degrees);

// The vector of the given length pointing at an angle: 0 points down, 90 points forward
// (to the right, the way the fighter faces), 180 points up and -90 points back.
TPoint Direction(int degrees, int64_t length);

// The point `along` units along the direction and `across` units across it; for a direction
// pointing up, positive `across` is forward (right), for one pointing down it is back (left).
TPoint Local(TPoint origin, int degrees, int64_t along, int64_t across);

// Pixel units to sub-pixel units.
constexpr int64_t Px(int64_t pixels) { return pixels * kSub; }

// Integer square root (floor) of a non-negative value.
int64_t ISqrt(int64_t value);

// Deterministic integer hash of a pair of coordinates and a seed, for textures.
uint32_t Hash(int32_t x, int32_t y, uint32_t seed);

}  // namespace art

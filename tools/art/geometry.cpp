// Integer trigonometry and helpers behind every drawing primitive of the art generator.
#include "tools/art/geometry.h"

namespace art {
namespace {

// round(sin(d) * 16384) for d = 0..90 degrees.
constexpr int16_t kSineTable[91] = {
    0,     286,   572,   857,   1143,  1428,  1713,  1997,  2280,  2563,  2845,  3126,  3406,
    3686,  3964,  4240,  4516,  4790,  5063,  5334,  5604,  5872,  6138,  6402,  6664,  6924,
    7182,  7438,  7692,  7943,  8192,  8438,  8682,  8923,  9162,  9397,  9630,  9860,  10087,
    10311, 10531, 10749, 10963, 11174, 11381, 11585, 11786, 11982, 12176, 12365, 12551, 12733,
    12911, 13085, 13255, 13421, 13583, 13741, 13894, 14044, 14189, 14330, 14466, 14598, 14726,
    14849, 14968, 15082, 15191, 15296, 15396, 15491, 15582, 15668, 15749, 15826, 15897, 15964,
    16026, 16083, 16135, 16182, 16225, 16262, 16294, 16322, 16344, 16362, 16374, 16382, 16384};

int Normalised(int degrees) {
  // The remainder takes the sign of the dividend, so -90 stays -90 here and needs the 360 added to
  // become 270.
  int d = degrees % 360;
  return d < 0 ? d + 360 : d;
}

}  // namespace

// Folds the four quadrants onto the 0 to 90 table: 150 reads entry 30 and gives 8192, while 210
// reads the same entry and gives -8192.
int64_t SinQ14(int degrees) {
  int d = Normalised(degrees);
  if (d <= 90) return kSineTable[d];
  if (d <= 180) return kSineTable[180 - d];
  if (d <= 270) return -kSineTable[d - 180];
  return -kSineTable[360 - d];
}

int64_t CosQ14(int degrees) { return SinQ14(degrees + 90); }

TPoint Direction(int degrees, int64_t length) {
  // Multiplying first keeps the precision; the division then truncates toward zero, so opposite
  // angles give exactly opposite vectors.
  return {length * SinQ14(degrees) / 16384, length * CosQ14(degrees) / 16384};
}

TPoint Local(TPoint origin, int degrees, int64_t along, int64_t across) {
  TPoint a = Direction(degrees, along);
  TPoint n = Direction(degrees - 90, across);
  return origin + a + n;
}

int64_t ISqrt(int64_t value) {
  if (value <= 0) return 0;
  int64_t r = 0;
  int64_t bit = int64_t{1} << 62;
  while (bit > value) bit >>= 2;
  // Settles one bit of the root per pass. For 10, bit starts at 4, leaving value 6 and r 4; bit 1
  // then leaves value 1 and r 3, the result.
  while (bit != 0) {
    if (value >= r + bit) {
      value -= r + bit;
      r = (r >> 1) + bit;
    } else {
      r >>= 1;
    }
    bit >>= 2;
  }
  return r;
}

uint32_t Hash(int32_t x, int32_t y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates and overflowing products hash
  // alike everywhere.
  uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
               static_cast<uint32_t>(y) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

}  // namespace art

// DrawLine: the pixels of a line, cut to the clip rectangle before a pixel is visited, written
// through one lock of the surface. The driver has no line operation, and a slanting line has
// too few pixels a row for a colour fill a run to pay.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "quorvane/engine/surface/surface.h"
#include "quorvane/platform/display/display_driver.h"

namespace quorvane {

namespace {

constexpr const char* kLineFailedText = "DrawLine (Lock) Failed";

// A line walked along its major axis from its end with the smaller major coordinate: step i
// (0 to Steps) is at major coordinate MajorStart + i, minor coordinate MinorStart +
// MinorSign * round(i * Rise / Steps), halves rounded up (away from the start). Taking the
// same end first, whichever the caller named first, gives the same pixels both ways.
// Rise <= Steps < 2^32, so i * Rise fits in 64 bits.
struct TLineWalk {
  int64_t MajorStart, MinorStart;
  uint64_t Steps, Rise;
  int64_t MinorSign;

  TLineWalk(int64_t majorA, int64_t minorA, int64_t majorB, int64_t minorB) {
    if (majorB < majorA) {
      std::swap(majorA, majorB);
      std::swap(minorA, minorB);
    }
    MajorStart = majorA;
    MinorStart = minorA;
    Steps = uint64_t(majorB - majorA);
    Rise = uint64_t(minorB >= minorA ? minorB - minorA : minorA - minorB);
    MinorSign = minorB >= minorA ? 1 : -1;
  }
};

// Calls plot(major, minor) for each pixel of line with major in [majorLow, majorHigh) and minor
// in [minorLow, minorHigh), in major order, until plot returns false. The walk starts at the
// first step inside the major range with its rounding found by one division, then moves a step
// at a time keeping i * Rise as quotient and remainder by Steps: no sum leaves 64 bits
// whatever the ends, and no step outside the clip rectangle's columns (rows) is taken.
template <class TPlot>
void WalkLine(const TLineWalk& line, int64_t majorLow, int64_t majorHigh, int64_t minorLow,
              int64_t minorHigh, TPlot plot) {
  const int64_t first = std::max(line.MajorStart, majorLow);
  const int64_t last = std::min(line.MajorStart + int64_t(line.Steps), majorHigh - 1);
  if (first > last) return;
  const uint64_t divisor = std::max<uint64_t>(line.Steps, 1);  // a single point has no steps
  const uint64_t product = uint64_t(first - line.MajorStart) * line.Rise;
  uint64_t quotient = product / divisor, remainder = product % divisor;
  for (int64_t major = first;; ++major) {
    const uint64_t offset = quotient + (line.Steps != 0 && 2 * remainder >= divisor);
    const int64_t minor = line.MinorStart + line.MinorSign * int64_t(offset);
    if (minor >= minorLow && minor < minorHigh && !plot(major, minor)) return;
    if (major == last) return;
    remainder += line.Rise;
    if (remainder >= divisor) {
      remainder -= divisor;
      ++quotient;
    }
  }
}

int64_t Distance(int32_t a, int32_t b) { return a < b ? int64_t(b) - a : int64_t(a) - b; }

}  // namespace

// The surface is locked at the first pixel inside the clip rectangle, so a line that misses it
// locks nothing; a lock that reports lost memory ends the line.
void TDGCSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour) {
  const bool wide = Distance(x1, x2) >= Distance(y1, y2);
  const TLineWalk line = wide ? TLineWalk(x1, y1, x2, y2) : TLineWalk(y1, x1, y2, x2);
  const TRect& clip = m_clipRect;
  DDSURFACEDESC desc;
  uint8_t* pixels = nullptr;
  auto plot = [&](int64_t major, int64_t minor) {
    if (!pixels) {
      if (HandleResult(m_ddSurface->Lock(&m_bounds, &desc, DDLOCK_WAIT), kLineFailedText) !=
          TDrawOutcome::Done)
        return false;
      pixels = static_cast<uint8_t*>(desc.lpSurface);
    }
    const int64_t x = wide ? major : minor, y = wide ? minor : major;
    pixels[y * desc.lPitch + x] = colour;
    return true;
  };
  if (wide)
    WalkLine(line, clip.Left, clip.Right, clip.Top, clip.Bottom, plot);
  else
    WalkLine(line, clip.Top, clip.Bottom, clip.Left, clip.Right, plot);
  if (pixels) m_ddSurface->Unlock(pixels);
}

}  // namespace quorvane

// Rasterisation of limbs, ellipses and polygons at pixel centres with integer arithmetic, and
// the painting of their light values through palette ramps.
#include "tools/art/raster.h"

#include <algorithm>

namespace art {
namespace {

// Light from the upper left and a little in front: (-0.48, -0.64, 0.6), in hundredths.
constexpr int64_t kLightX = -48;
constexpr int64_t kLightY = -64;
constexpr int64_t kLightZ = 60;

int64_t FloorPx(int64_t sub) { return sub >= 0 ? sub / kSub : -((-sub + kSub - 1) / kSub); }

int ClipLow(int64_t sub, int limit) {
  return static_cast<int>(std::max<int64_t>(limit, FloorPx(sub)));
}
int ClipHigh(int64_t sub, int limit) {
  return static_cast<int>(std::min<int64_t>(limit, FloorPx(sub)));
}

TPoint Centre(int x, int y) { return {x * kSub + kSub / 2, y * kSub + kSub / 2}; }

// Light on a dome whose surface normal points along (nx, ny) with length `dist` of radius r.
int DomeLight(int64_t nx, int64_t ny, int64_t r) {
  if (r <= 0) return 0;
  int64_t dist2 = std::min(nx * nx + ny * ny, r * r);
  int64_t nz = ISqrt(r * r - dist2);
  int64_t dot = kLightX * nx + kLightY * ny + kLightZ * nz;
  return static_cast<int>(dot * 256 / (100 * r));
}

// Steps from (x, y) towards (sx, sy) in a staircase until the shape ends, at most `limit`.
int Depth(const TLayer& layer, int x, int y, int sx, int sy, int limit) {
  int steps = 0;
  for (bool horizontal = true; steps < limit; horizontal = !horizontal) {
    if (horizontal)
      x += sx;
    else
      y += sy;
    if (!layer.Covered(x, y)) break;
    ++steps;
  }
  return steps;
}

// Cel shading: where the pixel lies between the shape's upper-left and lower-right rims, seen
// along the light, picks one of four bands, blended with a fifth of the shape's own light.
int BandLight(const TLayer& layer, int x, int y, int light) {
  const int toLight = Depth(layer, x, y, -1, -1, 64), toShade = Depth(layer, x, y, 1, 1, 64);
  const int across = toLight + toShade + 1;
  const int t = (2 * toLight + 1) * 100 / (2 * across);  // 0 at the lit rim, 100 at the shaded one
  int band = t < 25 ? 230 : t < 60 ? 80 : t < 84 ? -90 : -220;
  if (across <= 3) band = 60;  // too thin to carry bands
  return (4 * band + light) / 5;
}

}  // namespace

TRect OpaqueBox(const TIndexedImage& image) {
  int left = image.Width, top = image.Height, right = -1, bottom = -1;  // inclusive
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      if (image.At(x, y) == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return {};
  return {left, top, right + 1, bottom + 1};
}

TLayer::TLayer(const TRect& area)
    : m_area{area.Left, area.Top, std::max(area.Left, area.Right), std::max(area.Top, area.Bottom)},
      m_light(static_cast<size_t>(m_area.Width()) * m_area.Height(), kNoCover) {}

bool TLayer::Covered(int x, int y) const { return Holds(x, y) && m_light[Index(x, y)] != kNoCover; }

void TLayer::Set(int x, int y, int light) {
  if (Holds(x, y)) m_light[Index(x, y)] = std::clamp(light, -256, 256);
}

TRect PixelBounds(const std::vector<TPoint>& points, int64_t margin, int width, int height) {
  if (points.empty()) return {};
  int64_t minX = points[0].X, maxX = minX, minY = points[0].Y, maxY = minY;
  for (const TPoint& p : points) {
    minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
  }
  return {static_cast<int>(std::max<int64_t>(0, FloorPx(minX - margin))),
          static_cast<int>(std::max<int64_t>(0, FloorPx(minY - margin))),
          static_cast<int>(std::min<int64_t>(width - 1, FloorPx(maxX + margin)) + 1),
          static_cast<int>(std::min<int64_t>(height - 1, FloorPx(maxY + margin)) + 1)};
}

TLayer LayerAround(const std::vector<TPoint>& points, int64_t margin, const TIndexedImage& image) {
  return TLayer(PixelBounds(points, margin + kSub, image.Width, image.Height));
}

void TLayer::Capsule(TPoint a, TPoint b, int64_t ra, int64_t rb, int bias) {
  int64_t rmax = std::max(ra, rb);
  const int x0 = ClipLow(std::min(a.X, b.X) - rmax, m_area.Left),
            y0 = ClipLow(std::min(a.Y, b.Y) - rmax, m_area.Top);
  const int x1 = ClipHigh(std::max(a.X, b.X) + rmax, m_area.Right - 1),
            y1 = ClipHigh(std::max(a.Y, b.Y) + rmax, m_area.Bottom - 1);
  TPoint d = b - a;
  int64_t len2 = d.X * d.X + d.Y * d.Y;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      TPoint p = Centre(x, y);
      int64_t t = 0;
      if (len2 > 0)
        t = std::clamp(((p.X - a.X) * d.X + (p.Y - a.Y) * d.Y) * 4096 / len2, int64_t{0},
                       int64_t{4096});
      TPoint c{a.X + d.X * t / 4096, a.Y + d.Y * t / 4096};
      int64_t r = ra + (rb - ra) * t / 4096;
      int64_t nx = p.X - c.X, ny = p.Y - c.Y;
      if (nx * nx + ny * ny > r * r) continue;
      Set(x, y, DomeLight(nx, ny, r) + bias);
    }
  }
}

void TLayer::Ellipse(TPoint centre, int64_t rx, int64_t ry, int degrees, int bias) {
  int64_t rmax = std::max(rx, ry);
  const int x0 = ClipLow(centre.X - rmax, m_area.Left), y0 = ClipLow(centre.Y - rmax, m_area.Top);
  const int x1 = ClipHigh(centre.X + rmax, m_area.Right - 1),
            y1 = ClipHigh(centre.Y + rmax, m_area.Bottom - 1);
  int64_t c = CosQ14(degrees), s = SinQ14(degrees);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      TPoint p = Centre(x, y);
      int64_t dx = p.X - centre.X, dy = p.Y - centre.Y;
      int64_t u = (dx * c + dy * s) / 16384;   // along the ellipse's first axis
      int64_t v = (-dx * s + dy * c) / 16384;  // along its second axis
      // Scale to a circle of radius rmax to reuse the dome light.
      int64_t su = u * rmax / rx, sv = v * rmax / ry;
      if (su * su + sv * sv > rmax * rmax) continue;
      int64_t nx = (su * c - sv * s) / 16384, ny = (su * s + sv * c) / 16384;
      Set(x, y, DomeLight(nx, ny, rmax) + bias);
    }
  }
}

void TLayer::Polygon(const std::vector<TPoint>& points, int bias) {
  if (points.size() < 3) return;
  int64_t minX = points[0].X, maxX = minX, minY = points[0].Y, maxY = minY, sumX = 0, sumY = 0;
  for (const TPoint& p : points) {
    minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    sumX += p.X, sumY += p.Y;
  }
  int64_t n = static_cast<int64_t>(points.size());
  TPoint centroid{sumX / n, sumY / n};
  int64_t extent = 1;
  for (const TPoint& p : points)
    extent = std::max(extent, std::abs(3 * (p.X - centroid.X) + 4 * (p.Y - centroid.Y)) / 5);
  const int x0 = ClipLow(minX, m_area.Left), y0 = ClipLow(minY, m_area.Top);
  const int x1 = ClipHigh(maxX, m_area.Right - 1), y1 = ClipHigh(maxY, m_area.Bottom - 1);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      TPoint p = Centre(x, y);
      bool inside = false;
      for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const TPoint& a = points[i];
        const TPoint& b = points[j];
        if ((a.Y > p.Y) == (b.Y > p.Y)) continue;
        // Crossing of the horizontal ray to the right of p, compared without division.
        int64_t lhs = (p.X - a.X) * (b.Y - a.Y);
        int64_t rhs = (b.X - a.X) * (p.Y - a.Y);
        if ((b.Y > a.Y) ? lhs < rhs : lhs > rhs) inside = !inside;
      }
      if (!inside) continue;
      int64_t along = -(3 * (p.X - centroid.X) + 4 * (p.Y - centroid.Y)) / 5;
      Set(x, y, static_cast<int>(60 + along * 170 / extent) + bias);
    }
  }
}

void Paint(const TLayer& layer, const TRamp& ramp, TIndexedImage& image, const TPaintStyle& style) {
  const int n = static_cast<int>(ramp.size());
  // Pixels beside the shape are not painted here, so the picture can be read as it was.
  const TRect area = layer.Area().Intersected(image.Area());
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) {
      if (!layer.Covered(x, y)) continue;
      int light = layer.Light(x, y) * (100 - style.Flatten) / 100 + 60 * style.Flatten / 100;
      if (style.Bands) light = BandLight(layer, x, y, light);
      int level = (light + 256) * n / 513 + style.LevelShift - n * style.ShadePercent / 100;
      if (style.Bevel) {
        if (!layer.Covered(x - 1, y) || !layer.Covered(x, y - 1)) ++level;
        if (!layer.Covered(x + 1, y) || !layer.Covered(x, y + 1)) --level;
      }
      uint8_t colour = ramp[std::clamp(level, 0, n - 1)];
      if (style.InnerOutline) {
        const int dx[4] = {1, -1, 0, 0}, dy[4] = {0, 0, 1, -1};
        for (int k = 0; k < 4; ++k) {
          int nx = x + dx[k], ny = y + dy[k];
          if (!image.Inside(nx, ny) || layer.Covered(nx, ny) || image.At(nx, ny) == 0) continue;
          colour = style.InnerColour;
          break;
        }
      }
      image.At(x, y) = colour;
    }
  }
}

void Outline(TIndexedImage& image, uint8_t colour) {
  const TIndexedImage before = image;
  for (int y = 0; y < image.Height; ++y) {
    for (int x = 0; x < image.Width; ++x) {
      if (before.At(x, y) != 0) continue;
      bool beside = false;
      for (int dy = -1; dy <= 1 && !beside; ++dy) {
        for (int dx = -1; dx <= 1 && !beside; ++dx) {
          beside = before.Inside(x + dx, y + dy) && before.At(x + dx, y + dy) != 0;
        }
      }
      if (beside) image.At(x, y) = colour;
    }
  }
}

}  // namespace art

// 8-bit pictures and the shaded shapes they are painted from. A shape is first rasterised into
// a layer (coverage plus a light value per pixel, the light coming from the upper left), then
// the layer is painted into the picture through a ramp of palette indexes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/art/geometry.h"
#include "tools/art/palette.h"

namespace art {

struct TIndexedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height, top row first, no fill bytes

  TIndexedImage() = default;
  TIndexedImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0) {}
  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint8_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// Smallest rectangle holding every pixel other than index 0; empty when right < left.
struct TBox {
  int left = 0;
  int top = 0;
  int right = -1;   // last column, inclusive
  int bottom = -1;  // last row, inclusive
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

TBox OpaqueBox(const TIndexedImage& image);

// Light values run from -256 (facing away from the light) to 256 (facing it).
constexpr int kNoCover = -100000;

// The light values of one shape over a rectangle of the picture (a shape's pixels outside the
// rectangle are dropped, so callers size it to the shape with Bounds()).
class TLayer {
 public:
  TLayer(int left, int top, int width, int height);
  bool Covered(int x, int y) const;
  int Light(int x, int y) const { return m_light[Index(x, y)]; }
  void Set(int x, int y, int light);
  int Left() const { return m_left; }
  int Top() const { return m_top; }
  int Right() const { return m_left + m_width - 1; }
  int Bottom() const { return m_top + m_height - 1; }

  // A round-ended limb from a to b whose radius tapers from ra to rb (sub-pixel units).
  void Capsule(TPoint a, TPoint b, int64_t ra, int64_t rb, int bias = 0);
  // An ellipse with radii rx, ry turned by `degrees`; lit like a dome.
  void Ellipse(TPoint centre, int64_t rx, int64_t ry, int degrees, int bias = 0);
  // A filled polygon lit by a gradient across its extent.
  void Polygon(const std::vector<TPoint>& points, int bias = 0);

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y - m_top) * m_width + (x - m_left);
  }
  bool Holds(int x, int y) const {
    return x >= m_left && y >= m_top && x <= Right() && y <= Bottom();
  }

  int m_left;
  int m_top;
  int m_width;
  int m_height;
  std::vector<int> m_light;
};

// Pixel rectangle (inclusive) holding the sub-pixel points grown by `margin` sub-pixel units,
// clipped to a picture of the given size; used to size layers.
TBox Bounds(const std::vector<TPoint>& points, int64_t margin, int width, int height);

// A layer covering the box (empty boxes give an empty layer).
TLayer LayerFor(const TBox& box);

// A layer over the part of the picture within `margin` (plus a pixel) of the points.
TLayer LayerAround(const std::vector<TPoint>& points, int64_t margin, const TIndexedImage& image);

struct TPaintStyle {
  bool bevel = true;         // brighter on the upper-left rim, darker on the lower-right one
  bool innerOutline = true;  // a dark line where the shape lies over another one
  int levelShift = 0;        // whole shape darker (negative) or lighter
  uint8_t innerColour = kNearBlack;
  int flatten = 0;       // 0 to 100: how far the light evens out towards the middle
  int shadePercent = 0;  // whole shape darker by this share of its ramp (far-side limbs)
  bool bands =
      false;  // cel shading: a lit band on the upper-left side, a shaded one on the lower right
};

// Paints the covered pixels of the layer into the image through the ramp.
void Paint(const TLayer& layer, const TRamp& ramp, TIndexedImage& image,
           const TPaintStyle& style = {});

// Rings every shape with a 1-pixel line of `colour` on the transparent pixels beside it
// (all eight neighbours).
void Outline(TIndexedImage& image, uint8_t colour);

}  // namespace art

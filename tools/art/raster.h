// 8-bit pictures and the shaded shapes they are painted from. A shape is first rasterised into
// a layer (coverage plus a light value per pixel, the light coming from the upper left), then
// the layer is painted into the picture through a ramp of palette indexes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quorvane/platform/system/rect.h"
#include "tools/art/geometry.h"
#include "tools/art/palette.h"

namespace art {

using quorvane::TRect;

struct TIndexedImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;  // Width * Height, top row first, no fill bytes

  TIndexedImage() = default;
  TIndexedImage(int width, int height)
      : Width(width), Height(height), Pixels(static_cast<size_t>(width) * height, 0) {}
  uint8_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
  uint8_t& At(int x, int y) { return Pixels[static_cast<size_t>(y) * Width + x]; }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
  TRect Area() const { return {0, 0, Width, Height}; }
};

// The smallest rectangle holding every pixel other than index 0; empty when there is none.
TRect OpaqueBox(const TIndexedImage& image);

// Light values run from -256 (facing away from the light) to 256 (facing it).
constexpr int kNoCover = -100000;

// The light values of one shape over a rectangle of the picture (a shape's pixels outside the
// rectangle are dropped, so callers size it to the shape with PixelBounds()).
class TLayer {
 public:
  // An inverted area is taken as empty.
  explicit TLayer(const TRect& area);
  bool Covered(int x, int y) const;
  int Light(int x, int y) const { return m_light[Index(x, y)]; }
  void Set(int x, int y, int light);
  const TRect& Area() const { return m_area; }

  // A round-ended limb from a to b whose radius tapers from ra to rb (sub-pixel units).
  void Capsule(TPoint a, TPoint b, int64_t ra, int64_t rb, int bias = 0);
  // An ellipse with radii rx, ry turned by `degrees`; lit like a dome.
  void Ellipse(TPoint centre, int64_t rx, int64_t ry, int degrees, int bias = 0);
  // A filled polygon lit by a gradient across its extent.
  void Polygon(const std::vector<TPoint>& points, int bias = 0);

 private:
  size_t Index(int x, int y) const {
    return static_cast<size_t>(y - m_area.Top) * m_area.Width() + (x - m_area.Left);
  }
  bool Holds(int x, int y) const {
    return x >= m_area.Left && y >= m_area.Top && x < m_area.Right && y < m_area.Bottom;
  }

  TRect m_area;
  std::vector<int> m_light;
};

// The pixels holding the sub-pixel points grown by `margin` sub-pixel units, clipped to a
// picture of the given size; used to size layers.
TRect PixelBounds(const std::vector<TPoint>& points, int64_t margin, int width, int height);

// A layer over the part of the picture within `margin` (plus a pixel) of the points.
TLayer LayerAround(const std::vector<TPoint>& points, int64_t margin, const TIndexedImage& image);

struct TPaintStyle {
  bool Bevel = true;         // brighter on the upper-left rim, darker on the lower-right one
  bool InnerOutline = true;  // a dark line where the shape lies over another one
  int LevelShift = 0;        // whole shape darker (negative) or lighter
  uint8_t InnerColour = kNearBlack;
  int Flatten = 0;       // 0 to 100: how far the light evens out towards the middle
  int ShadePercent = 0;  // whole shape darker by this share of its ramp (far-side limbs)
  bool Bands = false;    // cel shading: a lit band on the upper-left side, a shaded one on the
                         // lower right
};

// Paints the covered pixels of the layer into the image through the ramp.
void Paint(const TLayer& layer, const TRamp& ramp, TIndexedImage& image,
           const TPaintStyle& style = {});

// Rings every shape with a 1-pixel line of `colour` on the transparent pixels beside it
// (all eight neighbours).
void Outline(TIndexedImage& image, uint8_t colour);

}  // namespace art

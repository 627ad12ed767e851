// Paints shaded shapes given in model space (sub-pixel units of the fighter's model) into a
// picture through a scale-and-move transform.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/art/geometry.h"
#include "tools/art/raster.h"

namespace art {

// Model space to picture space: picture = model * scale / 1024 + origin (sub-pixel units).
struct TTransform {
  int64_t ScaleX = 1024;
  int64_t ScaleY = 1024;
  TPoint Origin;
};

class TPainter {
 public:
  TPainter(TIndexedImage& image, const TTransform& t) : m_image(image), m_t(t) {}

  TPoint Map(TPoint m) const {
    return {m.X * m_t.ScaleX / 1024 + m_t.Origin.X, m.Y * m_t.ScaleY / 1024 + m_t.Origin.Y};
  }
  int64_t Radius(int64_t r) const { return r * (m_t.ScaleX + m_t.ScaleY) / 2048; }

  // A round-ended limb from a to b, its radius tapering from ra to rb.
  void Limb(TPoint a, TPoint b, int64_t ra, int64_t rb, const TRamp& ramp, TPaintStyle style = {});
  // An oval whose first radius runs along the limb angle `along` (0 down, 90 forward).
  void Oval(TPoint c, int64_t ralong, int64_t racross, int along, const TRamp& ramp,
            TPaintStyle style = {});
  // A polygon lit by a gradient, `bias` added to its light.
  void Shape(const std::vector<TPoint>& points, const TRamp& ramp, TPaintStyle style = {},
             int bias = 0);
  // Capsules from point to point painted as one shape, so no line runs between them.
  void Chain(const std::vector<TPoint>& points, const std::vector<int64_t>& radii,
             const TRamp& ramp, TPaintStyle style = {});
  // One pixel, for details too small to shade.
  void Dot(TPoint m, uint8_t colour);

 private:
  TIndexedImage& m_image;
  TTransform m_t;
};

}  // namespace art

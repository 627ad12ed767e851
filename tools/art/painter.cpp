// Each shape is rasterised into a layer just large enough for it, then painted through its ramp.
#include "tools/art/painter.h"

#include <algorithm>
#include <cstddef>

namespace art {

void TPainter::Limb(TPoint a, TPoint b, int64_t ra, int64_t rb, const TRamp& ramp,
                    TPaintStyle style) {
  // One layer has to hold both round ends, so its margin is the larger radius.
  TLayer layer = LayerAround({Map(a), Map(b)}, Radius(std::max(ra, rb)), m_image);
  layer.Capsule(Map(a), Map(b), Radius(ra), Radius(rb));
  Paint(layer, ramp, m_image, style);
}

void TPainter::Oval(TPoint c, int64_t ralong, int64_t racross, int along, const TRamp& ramp,
                    TPaintStyle style) {
  TLayer layer = LayerAround({Map(c)}, Radius(std::max(ralong, racross)), m_image);
  // Limb angles count from straight down, but the ellipse takes 0 as forward: a limb at 90 becomes
  // 0 and one at 0 becomes 90.
  layer.Ellipse(Map(c), Radius(ralong), Radius(racross), 90 - along);
  Paint(layer, ramp, m_image, style);
}

void TPainter::Shape(const std::vector<TPoint>& points, const TRamp& ramp, TPaintStyle style,
                     int bias) {
  std::vector<TPoint> mapped;
  for (const TPoint& p : points) mapped.push_back(Map(p));
  // A polygon never reaches past its corners, so the layer needs no margin.
  TLayer layer = LayerAround(mapped, 0, m_image);
  layer.Polygon(mapped, bias);
  Paint(layer, ramp, m_image, style);
}

// Needs one radius for each point and at least one point, since the largest radius sets the
// layer's margin.
void TPainter::Chain(const std::vector<TPoint>& points, const std::vector<int64_t>& radii,
                     const TRamp& ramp, TPaintStyle style) {
  std::vector<TPoint> mapped;
  for (const TPoint& p : points) mapped.push_back(Map(p));
  TLayer layer =
      LayerAround(mapped, Radius(*std::max_element(radii.begin(), radii.end())), m_image);
  // Neighbouring capsules share a point and its radius, so the joints are smooth. They all go into
  // the layer before the single Paint; a lone point draws nothing.
  for (size_t i = 0; i + 1 < mapped.size(); ++i) {
    layer.Capsule(mapped[i], mapped[i + 1], Radius(radii[i]), Radius(radii[i + 1]));
  }
  Paint(layer, ramp, m_image, style);
}

void TPainter::Dot(TPoint m, uint8_t colour) {
  TPoint p = Map(m);
  int x = static_cast<int>(p.X / kSub), y = static_cast<int>(p.Y / kSub);
  if (m_image.Inside(x, y)) m_image.At(x, y) = colour;
}

}  // namespace art

// Erase, Draw, TileDraw, FillRect and the clip rectangle: the upper half of the blit. Clipping
// is rectangle maths on locals; the driver's BltFast and Blt (the lower half) get only
// rectangles inside their surfaces.
#include <algorithm>
#include <cstdint>

#include "quorvane/engine/surface/surface.h"
#include "quorvane/platform/display/display_driver.h"

namespace quorvane {

namespace {

constexpr const char* kEraseFailedText = "Erase (Blt) Failed";
constexpr const char* kDrawFailedText = "Draw (BltFast) Failed";
constexpr const char* kFillFailedText = "FillRect (Blt) Failed";
constexpr const char* kInvertedSourceText = "Draw: inverted source rectangle";
constexpr const char* kSourceOutsideText = "Draw: source rectangle outside the source";
constexpr const char* kInvertedFillText = "FillRect: inverted rectangle";
constexpr const char* kInvertedClipText = "SetClipRect: inverted rectangle";

// A rectangle the caller gives with its right edge left of its left one, or its bottom above
// its top, is a mistake rather than nothing to draw: it is refused before anything is drawn.
void RefuseInverted(const TRect& rect, const char* text) {
  if (rect.Right < rect.Left || rect.Bottom < rect.Top) throw EDGCSurface(text);
}

// The part of a width x height picture placed at (x, y) that lies inside clip, in this
// surface's coordinates; empty when they only touch. Sums are taken in 64 bits so positions
// near the ends of the 32-bit range cannot wrap. It is what trimming each side that crosses
// clip (strictly) leaves.
TRect VisiblePart(int32_t x, int32_t y, int32_t width, int32_t height, const TRect& clip) {
  return {std::max(x, clip.Left), std::max(y, clip.Top),
          int32_t(std::min<int64_t>(int64_t(x) + width, clip.Right)),
          int32_t(std::min<int64_t>(int64_t(y) + height, clip.Bottom))};
}

// The first tile position from start, in steps of size, whose tile reaches past edge. Tiles
// before it lie wholly outside and would draw nothing; skipping them keeps a far negative
// offset from costing billions of empty draws.
int64_t FirstReachingTile(int64_t start, int64_t edge, int64_t size) {
  if (start + size > edge) return start;
  return start + (edge - start) / size * size;
}

}  // namespace

TDGCSurface::TDrawOutcome TDGCSurface::HandleResult(TDDResult result, const char* failureText) {
  if (result == DD_OK) return TDrawOutcome::Done;
  if (result == DDERR_SURFACELOST && OnSurfaceLost) {
    OnSurfaceLost(this);
    return TDrawOutcome::LossReported;
  }
  throw EDGCSurface(failureText);
}

void TDGCSurface::ColourFill(const TRect& area, uint8_t colour, const char* failureText) {
  DDBLTFX fx;
  fx.dwFillColor = colour;
  HandleResult(m_ddSurface->Blt(&area, nullptr, &area, DDBLT_COLORFILL | DDBLT_WAIT, &fx),
               failureText);
}

void TDGCSurface::Erase(uint8_t colour) { ColourFill(m_bounds, colour, kEraseFailedText); }

void TDGCSurface::FillRect(const TRect& rect, uint8_t colour) {
  RefuseInverted(rect, kInvertedFillText);
  const TRect area = rect.Intersected(m_clipRect);
  if (!area.IsEmpty()) ColourFill(area, colour, kFillFailedText);
}

void TDGCSurface::SetClipRect(const TRect& rect) {
  RefuseInverted(rect, kInvertedClipText);
  IntersectRect(m_clipRect, rect, m_bounds);
}

void TDGCSurface::Draw(int32_t x, int32_t y, const TDGCSurface& source, bool transparent) {
  DrawClipped(x, y, source, source.m_bounds, transparent);
}

void TDGCSurface::Draw(int32_t x, int32_t y, const TDGCSurface& source, const TRect& sourceRect,
                       bool transparent) {
  RefuseInverted(sourceRect, kInvertedSourceText);
  if (!source.m_bounds.Contains(sourceRect)) throw EDGCSurface(kSourceOutsideText);
  DrawClipped(x, y, source, sourceRect, transparent);
}

TDGCSurface::TDrawOutcome TDGCSurface::DrawClipped(int32_t x, int32_t y, const TDGCSurface& source,
                                                   const TRect& sourceRect, bool transparent) {
  const TRect visible = VisiblePart(x, y, sourceRect.Width(), sourceRect.Height(), m_clipRect);
  if (visible.IsEmpty()) return TDrawOutcome::Done;
  // visible lies within (x, y, x + width, y + height), so these differences fit, and so do
  // the sums, which stay inside sourceRect.
  const TRect part{sourceRect.Left + (visible.Left - x), sourceRect.Top + (visible.Top - y),
                   sourceRect.Left + (visible.Right - x), sourceRect.Top + (visible.Bottom - y)};
  const uint32_t flags =
      (transparent ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY) | DDBLTFAST_WAIT;
  return HandleResult(
      m_ddSurface->BltFast(visible.Left, visible.Top, source.m_ddSurface, &part, flags),
      kDrawFailedText);
}

// Positions are 64-bit so that no offset can wrap them. An empty source has nothing to tile.
void TDGCSurface::TileDraw(int32_t x, int32_t y, const TDGCSurface& source, bool transparent) {
  const int64_t width = source.m_width, height = source.m_height;
  if (width <= 0 || height <= 0) return;
  const int64_t rowEnd = int64_t(m_clipRect.Bottom) + height;
  const int64_t columnEnd = int64_t(m_clipRect.Right) + width;
  const int64_t firstColumn =
      FirstReachingTile(int64_t(m_clipRect.Left) + x, m_clipRect.Left, width);
  for (int64_t row = FirstReachingTile(int64_t(m_clipRect.Top) + y, m_clipRect.Top, height);
       row < rowEnd && row <= INT32_MAX; row += height)
    for (int64_t column = firstColumn; column < columnEnd && column <= INT32_MAX; column += width)
      if (DrawClipped(int32_t(column), int32_t(row), source, source.m_bounds, transparent) ==
          TDrawOutcome::LossReported)
        return;
}

}  // namespace quorvane

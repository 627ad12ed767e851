/// @file
/// TDGCSurface: the engine's handle on one display surface (the primary, its back buffer, or an
/// off-screen surface holding a picture): its size, pitch, clip rectangle, transparent colour,
/// text canvas and lost-memory callback, and the erasing and drawing between surfaces.
#pragma once

#include <cstdint>
#include <memory>

#include "quorvane/engine/surface/surface_canvas.h"
#include "quorvane/platform/display/driver_codes.h"
#include "quorvane/platform/display/driver_objects.h"
#include "quorvane/platform/framework/classes.h"
#include "quorvane/platform/framework/events.h"
#include "quorvane/platform/system/rect.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {

/// What a surface raises when the driver refuses to make it or to draw on it; the message is
/// the surface's fixed text for the operation.
QUORVANE_EXCEPTION(EDGCSurface, platform::Exception);

/// The engine's handle on one display surface: the primary, its back buffer, or an off-screen
/// surface holding a picture. It draws other surfaces onto itself (plain or colour-keyed,
/// cut to its clip rectangle, once or tiled), erases, locks its pixels and carries a text
/// canvas. It owns its driver surface (except a back buffer's, which the primary's flipping
/// chain owns) and its canvas. Pixels are 8-bit palette indexes.
class TDGCSurface : public platform::TObject {
 public:
  QUORVANE_CLASS_NAME(TDGCSurface)

  /// An off-screen surface of width x height pixels made by dd. Raises EDGCSurface "Could not
  /// create memory srface (W, H)" for a negative size or when the driver refuses; a
  /// constructor that fails leaves nothing behind.
  static std::unique_ptr<TDGCSurface> CreateOffscreen(platform::IDirectDraw* dd, int32_t width,
                                                      int32_t height);
  /// The primary with one back buffer in its flipping chain; its size and pitch are the
  /// display mode's. Raises EDGCSurface "CreateSurface failed" or "Get DisplayMode Failed".
  static std::unique_ptr<TDGCSurface> CreatePrimary(platform::IDirectDraw* dd);
  /// The back buffer of primary. It is part of the primary's flipping chain: this object never
  /// releases it and must not outlive the primary. Raises EDGCSurface "Failed to get
  /// background surface".
  static std::unique_ptr<TDGCSurface> CreateBackBuffer(const TDGCSurface& primary);

  /// Frees the canvas (giving back a device context it holds), then releases the driver
  /// surface unless it is attached to a primary.
  ~TDGCSurface() override;
  TDGCSurface(const TDGCSurface&) = delete;             ///< Not copyable: it owns its surface.
  TDGCSurface& operator=(const TDGCSurface&) = delete;  ///< Not copyable: it owns its surface.

  /// The whole surface locked for its pixels: pixel (x, y) is at the result + y * Pitch + x.
  /// nullptr when the driver refuses (nothing is raised). Each Lock needs one Unlock: hold the
  /// lock through a TLockedSurface (surface_scopes.h), which gives it back however a scope ends.
  uint8_t* Lock();
  /// Unlocks after a successful Lock; does nothing otherwise.
  void Unlock();
  /// Makes index this surface's source colour key for transparent draws; EDGCSurface
  /// "SetColorKey failed" when the driver refuses.
  void SetTransparentColor(uint8_t index);

  /// Fills the whole surface with colour; ClipRect plays no part. Lost display memory goes to
  /// OnSurfaceLost when it is set; otherwise, and on any other refusal, raises EDGCSurface
  /// "Erase (Blt) Failed".
  void Erase(uint8_t colour);
  /// Copies source with its top-left pixel at (x, y), cut to ClipRect; transparent skips the
  /// source's transparent-colour pixels. Any position is allowed: what falls outside is not
  /// drawn. Lost display memory goes to OnSurfaceLost when it is set; otherwise, and on any
  /// other refusal (the source's canvas holding a device context, say), raises EDGCSurface
  /// "Draw (BltFast) Failed". The same as the draw of source's BoundsRect below.
  void Draw(int32_t x, int32_t y, const TDGCSurface& source, bool transparent);
  /// Copies the part sourceRect of source (a cell of a sprite sheet, say) with its top-left
  /// pixel at (x, y), cut to ClipRect like the whole draw above, and fails like it.
  ///
  /// sourceRect is in source's coordinates and must lie inside source.BoundsRect(): EDGCSurface
  /// "Draw: inverted source rectangle" when its Right is less than its Left or its Bottom less
  /// than its Top, "Draw: source rectangle outside the source" when it is not inside; neither
  /// draws anything. A sourceRect of no width or height is nothing to draw, as is one whose
  /// place falls outside ClipRect, whatever (x, y) is.
  void Draw(int32_t x, int32_t y, const TDGCSurface& source, const platform::TRect& sourceRect,
            bool transparent);
  /// Covers ClipRect with copies of source, the tiling offset by (x, y) from ClipRect's top-left
  /// corner, row by row from the top. Ends at the first tile whose draw reports lost memory:
  /// the owner's restore may have replaced the source by then. An empty source draws nothing.
  /// Raises as Draw.
  void TileDraw(int32_t x, int32_t y, const TDGCSurface& source, bool transparent);
  /// Fills rect, cut to ClipRect, with colour. A rect of no width or height, or one outside
  /// ClipRect, fills nothing; any coordinates are allowed. EDGCSurface "FillRect: inverted
  /// rectangle" when its Right is less than its Left or its Bottom less than its Top. Lost
  /// display memory goes to OnSurfaceLost when it is set; otherwise, and on any other refusal,
  /// raises EDGCSurface "FillRect (Blt) Failed".
  void FillRect(const platform::TRect& rect, uint8_t colour);
  /// Sets the pixels of the line from (x1, y1) to (x2, y2), both ends included, that lie inside
  /// ClipRect to colour: one pixel for each column of a line at least as wide as it is high
  /// (each row otherwise), in the row (column) nearest the exact line; of two as near, the one
  /// nearer the end with the larger column (row). So the same pixels whichever end comes
  /// first. Any coordinates are allowed, and only the part inside ClipRect costs time. Writes
  /// through a lock of the whole surface, taken only when some of the line is inside: lost
  /// display memory goes to OnSurfaceLost when it is set; otherwise, and when the surface will
  /// not lock (it is locked already, or its canvas holds a device context), raises EDGCSurface
  /// "DrawLine (Lock) Failed".
  void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t colour);

  /// The driver surface, owned by this object (by the primary for a back buffer).
  platform::IDirectDrawSurface* DDSurface() const { return m_ddSurface; }
  /// The text canvas on this surface, owned by it and made the first time it is asked for (an
  /// image's surface seldom has text drawn on it); release it before blits and flips
  /// (TScopedCanvas does).
  TDGCCanvas* Canvas();
  /// Canvas, to look at.
  const TDGCCanvas* Canvas() const;
  /// The colour index SetTransparentColor last made the colour key (0 until then).
  uint8_t TransparentColor() const { return m_transparentColor; }
  /// Width in pixels.
  int32_t Width() const { return m_width; }
  /// Height in pixels.
  int32_t Height() const { return m_height; }
  /// Bytes from one row's start to the next in locked memory, at least Width; 0 when the
  /// driver gave no description of the surface.
  int32_t Pitch() const { return m_pitch; }
  /// The whole surface: (0, 0, Width, Height).
  const platform::TRect& BoundsRect() const { return m_bounds; }
  /// What Draw, TileDraw, FillRect and DrawLine may change: the whole surface unless
  /// SetClipRect made it less; Erase and the canvas keep to the whole surface.
  const platform::TRect& ClipRect() const { return m_clipRect; }
  /// Makes rect, cut to the surface, the ClipRect: a view above a status bar, say, that
  /// drawing must not leave. A rect that does not overlap the surface leaves it empty,
  /// (0, 0, 0, 0), and nothing is drawn until the next SetClipRect or ResetClipRect. EDGCSurface
  /// "SetClipRect: inverted rectangle" when its Right is less than its Left or its Bottom less than
  /// its Top; ClipRect is then unchanged.
  void SetClipRect(const platform::TRect& rect);
  /// Makes the whole surface the ClipRect again, as it is when the surface is made.
  void ResetClipRect() { m_clipRect = m_bounds; }
  /// Whether the driver surface belongs to a primary's flipping chain (a back buffer).
  bool Attached() const { return m_attached; }

  /// Called with this surface as sender when an erase or draw onto it finds the display
  /// memory lost; the operation then returns without raising. Empty: the loss raises. The
  /// screen sets it on every surface it makes, to restore them all.
  platform::TNotifyEvent OnSurfaceLost;

 private:
  enum class TDrawOutcome { Done, LossReported };

  TDGCSurface() = default;
  /// Width, height, bounds and clip rectangle.
  void SetSize(int32_t width, int32_t height);
  /// The upper half of the blit: clips, makes one BltFast, allocates nothing. sourceRect lies
  /// inside source and is not inverted.
  TDrawOutcome DrawClipped(int32_t x, int32_t y, const TDGCSurface& source,
                           const platform::TRect& sourceRect, bool transparent);
  /// One colour-fill Blt of area, which lies inside the surface.
  void ColourFill(const platform::TRect& area, uint8_t colour, const char* failureText);
  /// Done on DD_OK; a loss goes to OnSurfaceLost when set; anything else raises failureText.
  TDrawOutcome HandleResult(platform::TDDResult result, const char* failureText);

  platform::IDirectDrawSurface* m_ddSurface = nullptr;
  mutable std::unique_ptr<TDGCCanvas> m_canvas;  // made by Canvas() when first asked for
  uint8_t m_transparentColor = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
  int32_t m_pitch = 0;
  platform::TRect m_bounds;
  platform::TRect m_clipRect;
  bool m_attached = false;
  uint8_t* m_lockedPixels = nullptr;
};

}  // namespace quorvane

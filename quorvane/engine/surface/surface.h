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
  /// "Draw (BltFast) Failed".
  void Draw(int32_t x, int32_t y, const TDGCSurface& source, bool transparent);
  /// Covers ClipRect with copies of source, the tiling offset by (x, y) from ClipRect's top-left
  /// corner, row by row from the top. Ends at the first tile whose draw reports lost memory:
  /// the owner's restore may have replaced the source by then. An empty source draws nothing.
  /// Raises as Draw.
  void TileDraw(int32_t x, int32_t y, const TDGCSurface& source, bool transparent);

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
  /// What Draw and TileDraw may change: the whole surface.
  const platform::TRect& ClipRect() const { return m_clipRect; }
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
  /// The upper half of the blit: clips, makes one BltFast, allocates nothing.
  TDrawOutcome DrawClipped(int32_t x, int32_t y, const TDGCSurface& source, bool transparent);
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

/// @file
/// TDGCCanvas: a canvas on a display surface.
#pragma once

#include "quorvane/platform/display/driver_objects.h"
#include "quorvane/platform/framework/canvas.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {

/// What a surface canvas raises when it is made without a surface.
QUORVANE_EXCEPTION(EDGCCanvas, platform::Exception);

/// A canvas on a display surface. It borrows the surface's device context the first time a
/// drawing operation needs one and gives it back on Release or destruction. While the context
/// is out the surface is busy: blits to or from it and flips fail, so callers draw text after
/// their blits and Release before the flip: through a TScopedCanvas (surface_scopes.h), whose
/// scope ends before the flip.
class TDGCCanvas : public platform::TCanvas {
 public:
  QUORVANE_CLASS_NAME(TDGCCanvas)

  /// Takes no device context yet. The surface stays its owner's: the canvas neither counts nor
  /// releases it. A nil surface raises EDGCCanvas "Cannot create canvas for NIL surface".
  explicit TDGCCanvas(platform::IDirectDrawSurface* surface);
  /// Gives back the device context, if one is held.
  ~TDGCCanvas() override;

  /// Gives the device context back, if one is held; font and brush settings stay. A refusal
  /// of the driver is not reported: the canvas holds no context afterwards either way.
  void Release();

 protected:
  /// Borrows the surface's device context (GetDC). A refusal is not examined: the canvas then
  /// holds none, and the operation that asked raises "Canvas does not allow drawing".
  void CreateHandle() override;

 private:
  platform::IDirectDrawSurface* m_surface;
  platform::TDeviceContext* m_dc = nullptr;
};

}  // namespace quorvane

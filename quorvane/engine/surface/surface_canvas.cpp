// The surface canvas's borrowing and giving back of the surface's device context.
#include "quorvane/engine/surface/surface_canvas.h"

#include "quorvane/platform/display/display_driver.h"

namespace quorvane {

namespace {
constexpr const char* kNilSurfaceText = "Cannot create canvas for NIL surface";
}

TDGCCanvas::TDGCCanvas(platform::IDirectDrawSurface* surface) : m_surface(surface) {
  if (!m_surface) throw EDGCCanvas(kNilSurfaceText);
}

TDGCCanvas::~TDGCCanvas() { Release(); }

void TDGCCanvas::CreateHandle() {
  if (m_dc) return;
  m_surface->GetDC(&m_dc);
  SetHandle(m_dc);
}

// A failing ReleaseDC is not reported; the canvas holds nothing afterwards either way.
void TDGCCanvas::Release() {
  if (!m_dc) return;
  SetHandle(nullptr);
  m_surface->ReleaseDC(m_dc);
  m_dc = nullptr;
}

}  // namespace quorvane

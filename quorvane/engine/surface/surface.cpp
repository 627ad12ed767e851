// The surface's constructors, destructor, locking and transparent colour.
#include "quorvane/engine/surface/surface.h"

#include <cstdio>
#include <string>

#include "quorvane/platform/display/display_driver.h"

namespace quorvane {

namespace {

constexpr const char* kOffscreenFailedFormat = "Could not create memory srface (%d, %d)";
constexpr const char* kPrimaryFailedText = "CreateSurface failed";
constexpr const char* kDisplayModeFailedText = "Get DisplayMode Failed";
constexpr const char* kBackBufferFailedText = "Failed to get background surface";
constexpr const char* kColorKeyFailedText = "SetColorKey failed";

std::string OffscreenFailedText(int32_t width, int32_t height) {
  char text[64];
  std::snprintf(text, sizeof text, kOffscreenFailedFormat, int(width), int(height));
  return text;
}

}  // namespace

// Each constructor fills a fresh object held by a unique_ptr: when a step raises, the
// destructor frees what the earlier steps took.
std::unique_ptr<TDGCSurface> TDGCSurface::CreateOffscreen(IDirectDraw* dd, int32_t width,
                                                          int32_t height) {
  std::unique_ptr<TDGCSurface> surface(new TDGCSurface);
  DDSURFACEDESC desc;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.dwHeight = uint32_t(height);
  desc.dwWidth = uint32_t(width);
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  if (width < 0 || height < 0 || dd->CreateSurface(&desc, &surface->m_ddSurface) != DD_OK)
    throw EDGCSurface(OffscreenFailedText(width, height));
  surface->SetSize(width, height);
  surface->MakeCanvas();
  if (surface->m_ddSurface->GetSurfaceDesc(&desc) == DD_OK) surface->m_pitch = desc.lPitch;
  return surface;
}

std::unique_ptr<TDGCSurface> TDGCSurface::CreatePrimary(IDirectDraw* dd) {
  std::unique_ptr<TDGCSurface> surface(new TDGCSurface);
  DDSURFACEDESC desc;
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  desc.dwBackBufferCount = 1;
  if (dd->CreateSurface(&desc, &surface->m_ddSurface) != DD_OK)
    throw EDGCSurface(kPrimaryFailedText);
  surface->MakeCanvas();
  if (dd->GetDisplayMode(&desc) != DD_OK) throw EDGCSurface(kDisplayModeFailedText);
  surface->SetSize(int32_t(desc.dwWidth), int32_t(desc.dwHeight));
  surface->m_pitch = desc.lPitch;
  return surface;
}

std::unique_ptr<TDGCSurface> TDGCSurface::CreateBackBuffer(const TDGCSurface& primary) {
  std::unique_ptr<TDGCSurface> surface(new TDGCSurface);
  surface->m_attached = true;
  const DDSCAPS caps{.dwCaps = DDSCAPS_BACKBUFFER};
  if (primary.m_ddSurface->GetAttachedSurface(caps, &surface->m_ddSurface) != DD_OK)
    throw EDGCSurface(kBackBufferFailedText);
  surface->MakeCanvas();
  surface->SetSize(primary.m_width, primary.m_height);
  surface->m_pitch = primary.m_pitch;
  return surface;
}

TDGCSurface::~TDGCSurface() {
  m_canvas.reset();
  if (m_ddSurface && !m_attached) m_ddSurface->Release();
}

void TDGCSurface::SetSize(int32_t width, int32_t height) {
  m_width = width;
  m_height = height;
  m_bounds = {0, 0, width, height};
  m_clipRect = m_bounds;
}

void TDGCSurface::MakeCanvas() { m_canvas = std::make_unique<TDGCCanvas>(m_ddSurface); }

uint8_t* TDGCSurface::Lock() {
  DDSURFACEDESC desc;
  const TDDResult result = m_ddSurface->Lock(&m_bounds, &desc, DDLOCK_WAIT);
  m_lockedPixels = result == DD_OK ? static_cast<uint8_t*>(desc.lpSurface) : nullptr;
  return m_lockedPixels;
}

void TDGCSurface::Unlock() {
  if (!m_lockedPixels) return;
  m_ddSurface->Unlock(m_lockedPixels);
  m_lockedPixels = nullptr;
}

void TDGCSurface::SetTransparentColor(uint8_t index) {
  m_transparentColor = index;
  const DDCOLORKEY key{.dwColorSpaceLowValue = index, .dwColorSpaceHighValue = index};
  if (m_ddSurface->SetColorKey(DDCKEY_SRCBLT, &key) != DD_OK)
    throw EDGCSurface(kColorKeyFailedText);
}

}  // namespace quorvane

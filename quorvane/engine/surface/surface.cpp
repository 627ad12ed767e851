// The surface's constructors, destructor, locking and transparent colour.
#include "quorvane/engine/surface/surface.h"

#include <cstdio>
#include <string>
#include <utility>

#include "quorvane/platform/display/display_driver.h"

namespace quorvane {

namespace {

constexpr const char* kOffscreenFailedFormat = "Could not create memory srface (%d, %d)";
constexpr const char* kPrimaryFailedText = "CreateSurface failed";
// Why an off-screen surface could not be made, where the driver says it is memory.
constexpr const char* kMemoryRefusedDetail = "the system refused the memory for it";
constexpr const char* kDisplayModeFailedText = "Get DisplayMode Failed";
constexpr const char* kBackBufferFailedText = "Failed to get background surface";
constexpr const char* kColorKeyFailedText = "SetColorKey failed";

std::string OffscreenFailedText(int32_t width, int32_t height) {
  // The longest text fits: 32 characters up to the bracket, two numbers of at most 11 characters
  // such as -2147483648, three more of punctuation and the ending zero make 58 of the 64 bytes.
  char text[64];
  std::snprintf(text, sizeof text, kOffscreenFailedFormat, int(width), int(height));
  return text;
}

}  // namespace

// Each constructor fills a fresh object held by a unique_ptr: when a step raises, the
// destructor frees what the earlier steps took.
std::unique_ptr<TDGCSurface> TDGCSurface::CreateOffscreen(IDirectDraw* dd, int32_t width,
                                                          int32_t height) {
  // The constructor is private, so make_unique could not reach it.
  std::unique_ptr<TDGCSurface> surface(new TDGCSurface);
  DDSURFACEDESC desc;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.dwHeight = uint32_t(height);
  desc.dwWidth = uint32_t(width);
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  // The sizes were cast to unsigned above, where -1 becomes 4294967295, so a negative size is
  // turned into a refusal before the driver sees it. A size of zero is left to the driver to
  // judge.
  const TDDResult result = width < 0 || height < 0
                               ? DDERR_INVALIDPARAMS
                               : dd->CreateSurface(&desc, &surface->m_ddSurface);
  if (result != DD_OK) {
    EDGCSurface failure(OffscreenFailedText(width, height));
    if (result == DDERR_OUTOFMEMORY) failure.SetDetail(kMemoryRefusedDetail);
    throw failure;
  }
  surface->SetSize(width, height);
  // A refused description is not an error here: the pitch stays 0, and CopyRows then raises for an
  // image at least one pixel wide instead of writing its rows over each other.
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
  // The same desc is filled again, now with the display mode, since the creation request named no
  // size. If this raises, the destructor releases the primary just made.
  if (dd->GetDisplayMode(&desc) != DD_OK) throw EDGCSurface(kDisplayModeFailedText);
  surface->SetSize(int32_t(desc.dwWidth), int32_t(desc.dwHeight));
  surface->m_pitch = desc.lPitch;
  return surface;
}

std::unique_ptr<TDGCSurface> TDGCSurface::CreateBackBuffer(const TDGCSurface& primary) {
  std::unique_ptr<TDGCSurface> surface(new TDGCSurface);
  // Set before the driver is asked, so that no way out of this function lets the destructor
  // release a surface the primary's chain owns.
  surface->m_attached = true;
  const DDSCAPS caps{.dwCaps = DDSCAPS_BACKBUFFER};
  if (primary.m_ddSurface->GetAttachedSurface(caps, &surface->m_ddSurface) != DD_OK)
    throw EDGCSurface(kBackBufferFailedText);
  surface->SetSize(primary.m_width, primary.m_height);
  surface->m_pitch = primary.m_pitch;
  return surface;
}

TDGCSurface::~TDGCSurface() {
  // The canvas goes first because it may hold a device context of the driver surface, which must
  // be given back while that surface still exists.
  m_canvas.reset();
  if (m_ddSurface && !m_attached) m_ddSurface->Release();
}

void TDGCSurface::SetSize(int32_t width, int32_t height) {
  m_width = width;
  m_height = height;
  m_bounds = {0, 0, width, height};
  m_clipRect = m_bounds;
}

TDGCCanvas* TDGCSurface::Canvas() { return const_cast<TDGCCanvas*>(std::as_const(*this).Canvas()); }

const TDGCCanvas* TDGCSurface::Canvas() const {
  if (!m_canvas) m_canvas = std::make_unique<TDGCCanvas>(m_ddSurface);
  return m_canvas.get();
}

uint8_t* TDGCSurface::Lock() {
  DDSURFACEDESC desc;
  const TDDResult result = m_ddSurface->Lock(&m_bounds, &desc, DDLOCK_WAIT);
  m_lockedPixels = result == DD_OK ? static_cast<uint8_t*>(desc.lpSurface) : nullptr;
  return m_lockedPixels;
}

void TDGCSurface::Unlock() {
  // The pointer doubles as the locked flag: it is null after a refused Lock or an earlier Unlock,
  // so a second call does nothing.
  if (!m_lockedPixels) return;
  m_ddSurface->Unlock(m_lockedPixels);
  m_lockedPixels = nullptr;
}

void TDGCSurface::SetTransparentColor(uint8_t index) {
  m_transparentColor = index;
  // Low and high are the same, so the key is a range of one index: with 0, only pixels of value 0
  // are skipped.
  const DDCOLORKEY key{.dwColorSpaceLowValue = index, .dwColorSpaceHighValue = index};
  if (m_ddSurface->SetColorKey(DDCKEY_SRCBLT, &key) != DD_OK)
    throw EDGCSurface(kColorKeyFailedText);
}

}  // namespace quorvane

// The device object of the software driver and DirectDrawCreate.
#include "quorvane/platform/display/soft_direct_draw.h"

#include "quorvane/platform/display/display_services.h"
#include "quorvane/platform/display/soft_palette.h"
#include "quorvane/platform/display/soft_surface.h"

namespace quorvane {
// Creates the software display device and carries out its operations, each entering the probe and
// returning a forced result before arguments are checked. The device, its surfaces and its
// palettes share one TDisplayState, which holds the exclusive flag, the mode's size and the
// primary surface. A full-screen caller asks for the exclusive level, sets a mode and then creates
// the primary, in that order, because the primary takes its size from the mode at creation.
inline namespace platform {
namespace {

// Takes 64 bits so that a uint32_t side keeps its value: 4294967295 stays above the limit instead
// of turning into -1. A side that passes also fits the int32_t casts made afterwards.
bool ValidSide(int64_t side) { return side >= 1 && side <= MaxSurfaceSide; }

// A new surface with zeroed pixels, or nullptr when memory is short.
TSoftSurface* NewSurface(const std::shared_ptr<TDisplayState>& state, uint32_t caps, int32_t width,
                         int32_t height) {
  TPixelBuffer pixels;
  // The pitch is the width rounded up to 64, so 100 pixels take 128 bytes a row. Allocating before
  // the surface is made means a failure leaves no object to undo.
  if (!pixels.Allocate(SurfacePitch(width), height)) return nullptr;
  return new TSoftSurface(state, caps, width, height, std::move(pixels));
}

}  // namespace

// Every operation with an out parameter clears it first, so a failure never leaves a stale
// object there. The device takes the installed display services' output and probe here, once.
TDDResult DirectDrawCreate(IDirectDraw** directDraw) {
  if (directDraw) *directDraw = nullptr;
  TDisplayServices& services = DisplayServices();
  TDriverProbe& probe = services.DriverProbe();
  // The probe is entered directly, as there is no display state yet to go through.
  if (TDDResult forced = probe.Enter(TDriverOperation::DirectDrawCreate)) return forced;
  if (!directDraw) return DDERR_INVALIDPARAMS;
  *directDraw = new TSoftDirectDraw(services.DisplayOutput(), probe);
  return DD_OK;
}

TSoftDirectDraw::TSoftDirectDraw(TDisplayOutput& output, TDriverProbe& probe)
    : TRefCounted(std::make_shared<TDisplayState>(output, probe)) {}

// Giving the device back gives the display mode back, as the platform's driver does.
TSoftDirectDraw::~TSoftDirectDraw() { EndDisplayMode(); }

TDDResult TSoftDirectDraw::SetCooperativeLevel(uintptr_t window, uint32_t flags) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::SetCooperativeLevel)) return forced;
  const bool exclusive = flags & DDSCL_EXCLUSIVE;
  // The two flags must come together or not at all; a window is required only for the exclusive
  // level.
  if (exclusive != bool(flags & DDSCL_FULLSCREEN)) return DDERR_INVALIDPARAMS;
  if (exclusive && window == 0) return DDERR_INVALIDPARAMS;
  m_state->Exclusive = exclusive;
  return DD_OK;
}

TDDResult TSoftDirectDraw::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::SetDisplayMode)) return forced;
  if (!m_state->Exclusive) return DDERR_NOEXCLUSIVEMODE;
  if (bitsPerPixel != 8 || !ValidSide(width) || !ValidSide(height)) return DDERR_INVALIDMODE;
  m_state->Width = int32_t(width);
  m_state->Height = int32_t(height);
  m_state->ModeSet = true;
  m_state->Output.SetDisplayMode(m_state->Width, m_state->Height);
  return DD_OK;
}

TDDResult TSoftDirectDraw::RestoreDisplayMode() {
  if (TDDResult forced = m_state->Enter(TDriverOperation::RestoreDisplayMode)) return forced;
  EndDisplayMode();
  return DD_OK;
}

void TSoftDirectDraw::EndDisplayMode() {
  // Does nothing when no mode is set, so RestoreDisplayMode followed by the destructor restores
  // the output once.
  if (!m_state->ModeSet) return;
  m_state->ModeSet = false;
  // The size a new TDisplayState starts with; a primary created before the next SetDisplayMode
  // gets it.
  m_state->Width = 640;
  m_state->Height = 480;
  m_state->Output.RestoreDisplayMode();
}

TDDResult TSoftDirectDraw::FlipToGDISurface() {
  if (TDDResult forced = m_state->Enter(TDriverOperation::FlipToGDISurface)) return forced;
  // Without a primary there is nothing to bring back, which counts as success.
  return m_state->Primary ? m_state->Primary->FlipToGDISurface() : DD_OK;
}

TDDResult TSoftDirectDraw::CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface) {
  if (surface) *surface = nullptr;
  if (TDDResult forced = m_state->Enter(TDriverOperation::CreateSurface)) return forced;
  if (!desc || !surface || !(desc->dwFlags & DDSD_CAPS)) return DDERR_INVALIDPARAMS;
  if (desc->ddsCaps.dwCaps & DDSCAPS_PRIMARYSURFACE) return CreatePrimary(*desc, surface);
  return CreateOffscreen(*desc, surface);
}

// The primary takes the display mode's size. With DDSCAPS_FLIP it gets one back buffer, the
// only flipping chain this driver makes, and needs exclusive mode.
TDDResult TSoftDirectDraw::CreatePrimary(const DDSURFACEDESC& desc, IDirectDrawSurface** surface) {
  if (m_state->Primary) return DDERR_PRIMARYSURFACEALREADYEXISTS;
  const uint32_t caps = desc.ddsCaps.dwCaps;
  const bool flipping = caps & DDSCAPS_FLIP;
  if (flipping) {
    if (!(caps & DDSCAPS_COMPLEX) || !(desc.dwFlags & DDSD_BACKBUFFERCOUNT))
      return DDERR_INVALIDPARAMS;
    if (desc.dwBackBufferCount != 1) return DDERR_UNSUPPORTED;
    if (!m_state->Exclusive) return DDERR_NOEXCLUSIVEMODE;
  }
  TSoftSurface* primary =
      NewSurface(m_state, caps | DDSCAPS_FRONTBUFFER, m_state->Width, m_state->Height);
  if (!primary) return DDERR_OUTOFMEMORY;
  if (flipping) {
    // Built from the caller's caps, not the front buffer's, so the DDSCAPS_FRONTBUFFER added above
    // does not carry over.
    TSoftSurface* back = NewSurface(m_state, (caps & ~DDSCAPS_PRIMARYSURFACE) | DDSCAPS_BACKBUFFER,
                                    m_state->Width, m_state->Height);
    if (!back) {
      // m_state->Primary is set only once the whole chain exists, so it is not left pointing to
      // the front buffer released here.
      primary->Release();
      return DDERR_OUTOFMEMORY;
    }
    primary->AttachBackBuffer(back);
  }
  m_state->Primary = primary;
  *surface = primary;
  return DD_OK;
}

TDDResult TSoftDirectDraw::CreateOffscreen(const DDSURFACEDESC& desc,
                                           IDirectDrawSurface** surface) {
  // Comparing with the full mask demands both flags: DDSD_WIDTH alone is refused, while a plain
  // nonzero test would let it through.
  if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
    return DDERR_INVALIDPARAMS;
  if (!ValidSide(desc.dwWidth) || !ValidSide(desc.dwHeight)) return DDERR_INVALIDPARAMS;
  TSoftSurface* created = NewSurface(m_state, desc.ddsCaps.dwCaps | DDSCAPS_OFFSCREENPLAIN,
                                     int32_t(desc.dwWidth), int32_t(desc.dwHeight));
  if (!created) return DDERR_OUTOFMEMORY;
  *surface = created;
  return DD_OK;
}

TDDResult TSoftDirectDraw::GetDisplayMode(DDSURFACEDESC* desc) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::GetDisplayMode)) return forced;
  if (!desc) return DDERR_INVALIDPARAMS;
  // Replaces the caller's flags with those of the fields filled in here. At a width of 800 the
  // pitch is 832, so rows cannot be stepped by width.
  desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH;
  desc->dwWidth = uint32_t(m_state->Width);
  desc->dwHeight = uint32_t(m_state->Height);
  desc->lPitch = SurfacePitch(m_state->Width);
  return DD_OK;
}

// Every palette of this driver has 256 entries, all settable (DDPCAPS_ALLOW256 or not).
TDDResult TSoftDirectDraw::CreatePalette(uint32_t flags, const TPaletteEntry* entries,
                                         IDirectDrawPalette** palette) {
  if (palette) *palette = nullptr;
  if (TDDResult forced = m_state->Enter(TDriverOperation::CreatePalette)) return forced;
  if (!palette || !(flags & DDPCAPS_8BIT) || !entries) return DDERR_INVALIDPARAMS;
  *palette = new TSoftPalette(m_state, entries);
  return DD_OK;
}

TDDResult TSoftDirectDraw::WaitForVerticalBlank(uint32_t flags) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::WaitForVerticalBlank)) return forced;
  // Either flag alone is accepted and waits the same way; both combined are refused.
  if (flags != DDWAITVB_BLOCKBEGIN && flags != DDWAITVB_BLOCKEND) return DDERR_INVALIDPARAMS;
  m_state->Output.WaitForVerticalBlank();
  m_state->Record(TDisplayEventKind::VerticalBlank);
  return DD_OK;
}

}  // namespace platform
}  // namespace quorvane

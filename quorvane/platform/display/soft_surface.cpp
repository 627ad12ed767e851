// Surface operations of the software driver. Each checks its arguments and the surface's
// state (lost, busy) and hands plain pointers and sizes to the blit loops.
#include "quorvane/platform/display/soft_surface.h"

#include <vector>

#include "quorvane/platform/display/blit_loops.h"
#include "quorvane/platform/display/soft_palette.h"
#include "quorvane/platform/system/assertion.h"

namespace quorvane {
// Fills, copies, locks and flips 8-bit surfaces that share one display state. Driver calls go
// through m_state->Enter first, and a nonzero result from it ends the call before the surface is
// touched. Code that may alter pixels or the colour key calls Changed, which makes the opaque
// spans stale; keyed copies rely on that when they choose between spans and the plain keyed loop.
// Flipping swaps the pixel buffers of primary and back buffer, not the surface objects, so
// callers' pointers keep their roles.
inline namespace platform {

// The device lists its surfaces, so that its probe can take all their memory away.
TSoftSurface::TSoftSurface(std::shared_ptr<TDisplayState> state, uint32_t caps, int32_t width,
                           int32_t height, TPixelBuffer pixels)
    : TRefCounted(std::move(state)), m_caps(caps), m_width(width), m_height(height),
      m_pitch(SurfacePitch(width)), m_pixels(std::move(pixels)) {
  m_state->AddSurface(this);
}

TSoftSurface::~TSoftSurface() {
  // Leaves the state's list first, so the state no longer finds this surface while its palette and
  // back buffer are being let go.
  m_state->RemoveSurface(this);
  if (m_palette) m_palette->DropReference();
  // The primary owns its back buffer and deletes it directly, whatever the back buffer's reference
  // count.
  delete m_backBuffer;
  if (m_state->Primary == this) m_state->Primary = nullptr;
}

void TSoftSurface::AttachBackBuffer(TSoftSurface* backBuffer) {
  m_backBuffer = backBuffer;
  // The link back makes LivesWithItsOwner true for the back buffer and lets its Restore reach the
  // whole chain.
  backBuffer->m_primary = this;
}

TDDResult TSoftSurface::CheckUsable(const TSoftSurface* other) const {
  // Loss is tested before busyness, so a surface that is both lost and locked reports
  // DDERR_SURFACELOST. The other surface may be null when only this one takes part.
  if (m_lost || (other && other->m_lost)) return DDERR_SURFACELOST;
  if (Busy() || (other && other->Busy())) return DDERR_SURFACEBUSY;
  return DD_OK;
}

TDDResult TSoftSurface::GetAttachedSurface(const DDSCAPS& caps, IDirectDrawSurface** surface) {
  // Cleared before Enter, so the caller holds null after a forced failure too.
  if (surface) *surface = nullptr;
  if (TDDResult forced = m_state->Enter(TDriverOperation::GetAttachedSurface)) return forced;
  if (!surface) return DDERR_INVALIDPARAMS;
  if (!m_backBuffer || !(caps.dwCaps & DDSCAPS_BACKBUFFER)) return DDERR_NOTFOUND;
  *surface = m_backBuffer;
  return DD_OK;
}

TDDResult TSoftSurface::GetSurfaceDesc(DDSURFACEDESC* desc) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::GetSurfaceDesc)) return forced;
  if (!desc) return DDERR_INVALIDPARAMS;
  desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH;
  desc->dwWidth = uint32_t(m_width);
  desc->dwHeight = uint32_t(m_height);
  desc->lPitch = m_pitch;
  desc->ddsCaps.dwCaps = m_caps;
  return DD_OK;
}

// The driver has one thread: a busy surface stays busy however long Lock waits, so it fails
// with DDERR_SURFACEBUSY, DDLOCK_WAIT or not.
TDDResult TSoftSurface::Lock(const TRect* rect, DDSURFACEDESC* desc, uint32_t flags) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::Lock)) return forced;
  // No rectangle means the whole surface. The area is checked against the bounds before the
  // surface's state, so a bad rectangle is reported even on a lost surface.
  const TRect area = rect ? *rect : Bounds();
  if (!desc) return DDERR_INVALIDPARAMS;
  if (!Bounds().Contains(area)) return DDERR_INVALIDRECT;
  if (TDDResult result = CheckUsable(nullptr)) return result;
  m_locked = true;
  // Marking the change here is enough for writes made until Unlock: the surface is busy meanwhile,
  // so CheckUsable turns away a keyed blit that could rebuild the spans too early.
  Changed();
  desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH;
  desc->dwWidth = uint32_t(area.Width());
  desc->dwHeight = uint32_t(area.Height());
  desc->lPitch = m_pitch;
  // Points at the area's top left pixel, while lPitch stays that of the whole surface. With width
  // 100 the pitch is 128, so an area starting at (10, 2) begins at byte 2 * 128 + 10 = 266.
  desc->lpSurface = PixelAt(area.Left, area.Top);
  return DD_OK;
}

TDDResult TSoftSurface::Unlock(void*) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::Unlock)) return forced;
  // There is no check for loss, so a surface lost while locked can still be unlocked and stops
  // being busy.
  if (!m_locked) return DDERR_NOTLOCKED;
  m_locked = false;
  return DD_OK;
}

TDDResult TSoftSurface::SetColorKey(uint32_t flags, const DDCOLORKEY* key) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::SetColorKey)) return forced;
  if (flags != DDCKEY_SRCBLT) return DDERR_UNSUPPORTED;
  // The spans were found for the old key, so they go stale even though no pixel changes.
  Changed();
  // A null key removes the colour key; keyed blits from this surface then fail with
  // DDERR_NOCOLORKEY.
  if (!key) {
    m_key.reset();
    return DD_OK;
  }
  if (key->dwColorSpaceLowValue > 255) return DDERR_INVALIDPARAMS;
  // A key is one palette index, not a range: 5 to 5 is taken, 5 to 7 is not.
  if (key->dwColorSpaceHighValue != key->dwColorSpaceLowValue) return DDERR_UNSUPPORTED;
  m_key = uint8_t(key->dwColorSpaceLowValue);
  return DD_OK;
}

TDDResult TSoftSurface::Blt(const TRect* destRect, IDirectDrawSurface* source,
                            const TRect* sourceRect, uint32_t flags, const DDBLTFX* fx) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::Blt)) return forced;
  // Only colour fills are done here; surface to surface copies go through BltFast.
  if (!(flags & DDBLT_COLORFILL) || source) return DDERR_UNSUPPORTED;
  if (!fx) return DDERR_INVALIDPARAMS;
  const TRect area = destRect ? *destRect : Bounds();
  if (!Bounds().Contains(area)) return DDERR_INVALIDRECT;
  if (TDDResult result = CheckUsable(nullptr)) return result;
  // An empty area succeeds without touching a pixel, so spans already found stay valid.
  if (area.IsEmpty()) return DD_OK;
  Changed();
  // The fill colour is cut to its low byte, a palette index: 0x105 fills with 5.
  BlitLoops().Fill({.Dest = PixelAt(area.Left, area.Top),
                    .DestPitch = m_pitch,
                    .Width = area.Width(),
                    .Height = area.Height(),
                    .Colour = uint8_t(fx->dwFillColor)});
  return DD_OK;
}

TDDResult TSoftSurface::BltFast(int32_t x, int32_t y, IDirectDrawSurface* source,
                                const TRect* sourceRect, uint32_t flags) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::BltFast)) return forced;
  if (!source) return DDERR_INVALIDPARAMS;
  // A destination key is a known flag the driver does not support, so it gets its own error ahead
  // of the test for unknown flags.
  if (flags & DDBLTFAST_DESTCOLORKEY) return DDERR_UNSUPPORTED;
  if (flags & ~(DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT)) return DDERR_INVALIDPARAMS;
  // The cast holds only for surfaces made by this driver; a source of another class must not get
  // here.
  auto& from = static_cast<TSoftSurface&>(*source);
  const TRect area = sourceRect ? *sourceRect : from.Bounds();
  QUORVANE_ASSERT(from.Bounds().Contains(area),
                  "BltFast: the source rectangle must lie inside the source surface; "
                  "clip it to (0, 0, Width, Height) before the call");
  // Only position moves, not size: a 32 pixel wide source placed at x = 620 would end at 652 and
  // fails on a surface 640 wide.
  QUORVANE_ASSERT(
      Bounds().Contains(area.MovedTo(x, y)),
      "BltFast does not clip: the copied rectangle must land inside the destination; "
      "trim the source rectangle and move (x, y) to the destination's clip rectangle first");
  const bool keyed = flags & DDBLTFAST_SRCCOLORKEY;
  // The key belongs to the source surface; a key set on the destination plays no part.
  if (keyed && !from.m_key) return DDERR_NOCOLORKEY;
  if (TDDResult result = CheckUsable(&from)) return result;
  if (area.IsEmpty()) return DD_OK;
  // The destination's spans go stale, not the source's, so repeated blits from an unchanged sprite
  // keep its spans.
  Changed();
  CopyRect(x, y, from, area, keyed);
  return DD_OK;
}

// Finding the spans costs about a pass over the pixels, so a surface that changes between
// every keyed blit never pays it: the spans are found at the second keyed blit after a change.
bool TSoftSurface::UseKeySpans() {
  if (!m_spansValid) {
    // The first keyed blit after a change raises the count to 1 and uses the keyed loop; the
    // second raises it to 2 and builds the spans, which then serve until Changed resets both
    // fields.
    if (++m_keyedBlitsSinceChange < 2) return false;
    m_spans.Build(m_pixels.Pixels.get(), m_pitch, m_width, m_height, m_key.value_or(0));
    m_spansValid = true;
  }
  // Valid spans can still be turned down here, and the caller then falls back to the keyed loop.
  return m_spans.WorthUsing();
}

// The lower part gets buffers that do not overlap; a copy within one surface goes through a
// copy of its source rectangle. A keyed copy goes by the source's opaque spans when the loops
// copy by spans, the spans are long, and the copied columns hold them whole or the loops cut
// spans; else through the keyed loop.
void TSoftSurface::CopyRect(int32_t x, int32_t y, TSoftSurface& source, const TRect& sourceRect,
                            bool keyed) {
  const TBlitLoops& loops = BlitLoops();
  // The order of the tests matters: UseKeySpans counts a blit only when the loops have a span
  // copy, and CoveredBy may look at m_spans only after UseKeySpans has found them current.
  if (keyed && &source != this && loops.SpanCopy && source.UseKeySpans() &&
      (loops.SpanCopyCuts || source.m_spans.CoveredBy(sourceRect.Left, sourceRect.Right))) {
    loops.SpanCopy({.Dest = PixelAt(x, y),
                    .DestPitch = m_pitch,
                    .Left = sourceRect.Left,
                    .Width = sourceRect.Width(),
                    .Height = sourceRect.Height(),
                    .FirstRow = sourceRect.Top,
                    .Spans = &source.m_spans});
    return;
  }
  TBlitInfo info{.Source = source.PixelAt(sourceRect.Left, sourceRect.Top),
                 .SourcePitch = source.m_pitch,
                 .Dest = PixelAt(x, y),
                 .DestPitch = m_pitch,
                 .Width = sourceRect.Width(),
                 .Height = sourceRect.Height(),
                 .Key = source.m_key.value_or(0)};
  // Declared outside the branch because info.Source points into it until the final copy has run.
  std::vector<uint8_t> staging;
  if (&source == this) {
    // Rows are packed without padding, so the pitch equals the width: a 10 by 4 area takes 40
    // bytes. This first copy is unkeyed; the key is applied on the way back.
    staging.resize(size_t(info.Width) * size_t(info.Height));
    loops.Copy({.Source = info.Source,
                .SourcePitch = info.SourcePitch,
                .Dest = staging.data(),
                .DestPitch = info.Width,
                .Width = info.Width,
                .Height = info.Height});
    info.Source = staging.data();
    info.SourcePitch = info.Width;
  }
  if (keyed)
    loops.KeyedCopy(info);
  else
    loops.Copy(info);
}

TDDResult TSoftSurface::GetDC(TDeviceContext** dc) {
  if (dc) *dc = nullptr;
  if (TDDResult forced = m_state->Enter(TDriverOperation::GetDC)) return forced;
  if (!dc) return DDERR_INVALIDPARAMS;
  if (m_lost) return DDERR_SURFACELOST;
  // The busy cases are told apart here instead of through CheckUsable, because a context already
  // out has its own error code.
  if (m_dcOut) return DDERR_DCALREADYCREATED;
  if (m_locked) return DDERR_SURFACEBUSY;
  if (!m_dc) m_dc = std::make_unique<TDeviceContext>();
  *m_dc = TDeviceContext{PixelAt(0, 0), m_pitch, m_width, m_height, m_state->DisplayPalette()};
  m_dcOut = true;
  // Drawing through the context may change pixels until ReleaseDC; the surface is busy until then,
  // so the spans cannot be rebuilt in between.
  Changed();
  *dc = m_dc.get();
  return DD_OK;
}

TDDResult TSoftSurface::ReleaseDC(TDeviceContext* dc) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::ReleaseDC)) return forced;
  // Only the context this surface handed out, and only while it is out, can be given back. The
  // object is emptied and kept for the next GetDC.
  if (!m_dcOut || dc != m_dc.get()) return DDERR_INVALIDPARAMS;
  m_dcOut = false;
  *m_dc = TDeviceContext{};
  return DD_OK;
}

TDDResult TSoftSurface::ExchangeBuffers() {
  // Callers make sure there is a back buffer. Both surfaces must be free, since a lock or device
  // context holds a pointer into a buffer that would change sides.
  if (TDDResult result = CheckUsable(m_backBuffer)) return result;
  std::swap(m_pixels, m_backBuffer->m_pixels);
  // Colour keys stay with their surfaces while the pixels move, so the spans of both are stale.
  Changed();
  m_backBuffer->Changed();
  // One flip puts the desktop's buffer behind, a second brings it back to the front.
  m_desktopBufferInFront = !m_desktopBufferInFront;
  return DD_OK;
}

TDDResult TSoftSurface::Flip(IDirectDrawSurface* target, uint32_t flags) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::Flip)) return forced;
  if (!m_backBuffer) return DDERR_NOTFLIPPABLE;
  if (target && target != m_backBuffer) return DDERR_INVALIDPARAMS;
  // A failed exchange returns before the event is recorded, so only completed flips are logged and
  // shown.
  if (TDDResult result = ExchangeBuffers()) return result;
  m_state->Record(TDisplayEventKind::Flip);
  m_state->Present();
  return DD_OK;
}

const TPalette* TSoftSurface::PaletteEntries() const {
  return m_palette ? &m_palette->Entries() : nullptr;
}

void TSoftSurface::ShowFrontBuffer(TDisplayOutput& output, const TPalette& palette) const {
  // A lost surface shows nothing; the output is not called at all.
  if (!m_lost) output.Present(m_pixels.Pixels.get(), m_width, m_height, m_pitch, palette);
}

TDDResult TSoftSurface::FlipToGDISurface() {
  // Without a back buffer, or after an even number of exchanges, the desktop's buffer is already
  // in front and nothing is redrawn.
  if (!m_backBuffer || m_desktopBufferInFront) return DD_OK;
  if (TDDResult result = ExchangeBuffers()) return result;
  m_state->Present();
  return DD_OK;
}

// A primary restores its back buffer with it and the other way round. The display mode must
// be the one the primary was made in. The contents stay whatever they were.
TDDResult TSoftSurface::Restore() {
  if (TDDResult forced = m_state->Enter(TDriverOperation::Restore)) return forced;
  // A back buffer starts from its owner; a primary or a surface outside a chain starts from
  // itself.
  TSoftSurface* chain = m_primary ? m_primary : this;
  // The size test applies to primaries only, so other surfaces can be restored in any mode.
  if ((chain->m_caps & DDSCAPS_PRIMARYSURFACE) &&
      (chain->m_width != m_state->Width || chain->m_height != m_state->Height))
    return DDERR_WRONGMODE;
  chain->m_lost = false;
  chain->Changed();
  if (chain->m_backBuffer) {
    chain->m_backBuffer->m_lost = false;
    chain->m_backBuffer->Changed();
  }
  return DD_OK;
}

TDDResult TSoftSurface::SetPalette(IDirectDrawPalette* palette) {
  if (TDDResult forced = m_state->Enter(TDriverOperation::SetPalette)) return forced;
  auto* next = static_cast<TSoftPalette*>(palette);
  // The new reference is taken before the old one is dropped; setting the same palette again could
  // otherwise destroy it in between. Null just detaches the current palette.
  if (next) next->AddReference();
  if (m_palette) m_palette->DropReference();
  m_palette = next;
  // Only the primary's palette affects the screen, so attaching one elsewhere records and redraws
  // nothing.
  if (m_state->Primary == this) {
    m_state->Record(TDisplayEventKind::PaletteSet);
    m_state->Present();
  }
  return DD_OK;
}

}  // namespace platform
}  // namespace quorvane

// The software driver's surface: a byte buffer of palette indexes with a pitch of the width
// rounded up to 64. A primary made with a back buffer owns it; the two form a flipping chain
// whose Flip exchanges their buffers. A surface is busy while locked or while a device context
// is out, and its memory can be lost (TDisplayState::LoseSurfaces) until Restore.
#pragma once

#include <memory>
#include <optional>

#include "quorvane/platform/display/key_spans.h"
#include "quorvane/platform/display/soft_objects.h"

namespace quorvane {
inline namespace platform {

class TSoftPalette;

class TSoftSurface final : public TRefCounted<IDirectDrawSurface>, public TListedSurface {
 public:
  // pixels must hold SurfacePitch(width) * height bytes.
  TSoftSurface(std::shared_ptr<TDisplayState> state, uint32_t caps, int32_t width, int32_t height,
               TPixelBuffer pixels);

  TDDResult GetAttachedSurface(const DDSCAPS& caps, IDirectDrawSurface** surface) override;
  TDDResult GetSurfaceDesc(DDSURFACEDESC* desc) override;
  TDDResult Lock(const TRect* rect, DDSURFACEDESC* desc, uint32_t flags) override;
  TDDResult Unlock(void* pixels) override;
  TDDResult SetColorKey(uint32_t flags, const DDCOLORKEY* key) override;
  TDDResult Blt(const TRect* destRect, IDirectDrawSurface* source, const TRect* sourceRect,
                uint32_t flags, const DDBLTFX* fx) override;
  TDDResult BltFast(int32_t x, int32_t y, IDirectDrawSurface* source, const TRect* sourceRect,
                    uint32_t flags) override;
  TDDResult GetDC(TDeviceContext** dc) override;
  TDDResult ReleaseDC(TDeviceContext* dc) override;
  TDDResult Flip(IDirectDrawSurface* target, uint32_t flags) override;
  TDDResult Restore() override;
  TDDResult SetPalette(IDirectDrawPalette* palette) override;

  // Makes this primary's back buffer; the primary owns it.
  void AttachBackBuffer(TSoftSurface* backBuffer);
  // What the display state asks (TListedSurface). FlipToGDISurface shows the buffer the
  // desktop draws on, if a flip left the other in front.
  void Lose() override { m_lost = true; }
  const TPalette* PaletteEntries() const override;
  void ShowFrontBuffer(TDisplayOutput& output, const TPalette& palette) const override;
  TDDResult FlipToGDISurface() override;

 private:
  ~TSoftSurface() override;
  bool LivesWithItsOwner() const override { return m_primary != nullptr; }

  TRect Bounds() const { return {0, 0, m_width, m_height}; }
  bool Busy() const { return m_locked || m_dcOut; }
  uint8_t* PixelAt(int32_t x, int32_t y) {
    return m_pixels.Pixels.get() + intptr_t(y) * m_pitch + x;
  }
  TDDResult CheckUsable(const TSoftSurface* other) const;
  TDDResult ExchangeBuffers();
  // The pixels or the key changed: the opaque spans must be found again.
  void Changed() {
    m_spansValid = false;
    m_keyedBlitsSinceChange = 0;
  }
  bool UseKeySpans();
  void CopyRect(int32_t x, int32_t y, TSoftSurface& source, const TRect& sourceRect, bool keyed);

  uint32_t m_caps;
  int32_t m_width;
  int32_t m_height;
  int32_t m_pitch;
  TPixelBuffer m_pixels;
  std::optional<uint8_t> m_key;
  TKeySpans m_spans;
  bool m_spansValid = false;
  int m_keyedBlitsSinceChange = 0;
  bool m_lost = false;
  bool m_locked = false;
  bool m_dcOut = false;
  std::unique_ptr<TDeviceContext> m_dc;  // made at the first GetDC: most surfaces never need one
  TSoftPalette* m_palette = nullptr;     // holds one driver reference
  TSoftSurface* m_backBuffer = nullptr;  // primary only; owned
  TSoftSurface* m_primary = nullptr;     // back buffer only; its owner
  // Primary only: the buffer the desktop draws on, the first front buffer, is in front
  // (FlipToGDISurface brings it back).
  bool m_desktopBufferInFront = true;
};

}  // namespace platform
}  // namespace quorvane

// The software driver's device object: cooperative level, display mode, and the factory of
// surfaces and palettes.
#pragma once

#include "quorvane/platform/display/soft_objects.h"

namespace quorvane {
inline namespace platform {

class TSoftDirectDraw final : public TRefCounted<IDirectDraw> {
 public:
  // Shows its picture on output and enters probe first in every operation, for its lifetime.
  TSoftDirectDraw(TDisplayOutput& output, TDriverProbe& probe);

  TDDResult SetCooperativeLevel(uintptr_t window, uint32_t flags) override;
  TDDResult SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel) override;
  TDDResult RestoreDisplayMode() override;
  TDDResult FlipToGDISurface() override;
  TDDResult CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface) override;
  TDDResult GetDisplayMode(DDSURFACEDESC* desc) override;
  TDDResult CreatePalette(uint32_t flags, const TPaletteEntry* entries,
                          IDirectDrawPalette** palette) override;
  TDDResult WaitForVerticalBlank(uint32_t flags) override;

 private:
  ~TSoftDirectDraw() override;

  TDDResult CreatePrimary(const DDSURFACEDESC& desc, IDirectDrawSurface** surface);
  TDDResult CreateOffscreen(const DDSURFACEDESC& desc, IDirectDrawSurface** surface);
  void EndDisplayMode();
};

}  // namespace platform
}  // namespace quorvane

/// @file
/// The display driver interface the engine draws through: a device object, surfaces and
/// palettes with the operations and result codes of the platform's first-generation driver,
/// written as plain C++ abstract classes. DirectDrawCreate makes the software driver.
#pragma once

#include <cstdint>

#include "platform/display/device_context.h"
#include "platform/display/driver_codes.h"
#include "platform/system/palette_entry.h"
#include "platform/system/rect.h"

namespace platform {

struct DDSCAPS {
  uint32_t dwCaps = 0;
};

/// What a surface is asked to be (CreateSurface) or reports itself to be (GetSurfaceDesc,
/// GetDisplayMode, Lock). Only the fields the engine uses.
struct DDSURFACEDESC {
  uint32_t dwSize = sizeof(DDSURFACEDESC);
  uint32_t dwFlags = 0;
  uint32_t dwHeight = 0;
  uint32_t dwWidth = 0;
  int32_t lPitch = 0;
  uint32_t dwBackBufferCount = 0;
  void* lpSurface = nullptr;
  DDSCAPS ddsCaps;
};

struct DDCOLORKEY {
  uint32_t dwColorSpaceLowValue = 0;
  uint32_t dwColorSpaceHighValue = 0;
};

struct DDBLTFX {
  uint32_t dwSize = sizeof(DDBLTFX);
  uint32_t dwFillColor = 0;
};

/// Every driver object is given back with Release; the last Release destroys it. ObjectId
/// names the object for the driver probe's counts (ids are never reused).
class IDriverObject {
 public:
  virtual uint32_t Release() = 0;
  virtual uint32_t ObjectId() const = 0;

 protected:
  virtual ~IDriverObject() = default;
};

class IDirectDrawPalette : public IDriverObject {
 public:
  virtual TDDResult GetEntries(uint32_t flags, uint32_t start, uint32_t count,
                               TPaletteEntry* entries) = 0;
  virtual TDDResult SetEntries(uint32_t flags, uint32_t start, uint32_t count,
                               const TPaletteEntry* entries) = 0;
};

class IDirectDrawSurface : public IDriverObject {
 public:
  /// The back buffer of a primary (DDSCAPS_BACKBUFFER). It belongs to the primary's flipping
  /// chain: the caller gets no reference of its own and need not release it.
  virtual TDDResult GetAttachedSurface(const DDSCAPS& caps, IDirectDrawSurface** surface) = 0;
  virtual TDDResult GetSurfaceDesc(DDSURFACEDESC* desc) = 0;
  /// rect nullptr locks the whole surface; desc->lpSurface gets the rectangle's first pixel.
  virtual TDDResult Lock(const TRect* rect, DDSURFACEDESC* desc, uint32_t flags) = 0;
  virtual TDDResult Unlock(void* pixels) = 0;
  /// flags DDCKEY_SRCBLT; key nullptr removes the source colour key.
  virtual TDDResult SetColorKey(uint32_t flags, const DDCOLORKEY* key) = 0;
  /// Only the colour fill (DDBLT_COLORFILL): destRect nullptr is the whole surface.
  virtual TDDResult Blt(const TRect* destRect, IDirectDrawSurface* source, const TRect* sourceRect,
                        uint32_t flags, const DDBLTFX* fx) = 0;
  /// Does not clip: sourceRect (nullptr: the whole source) and its image at (x, y) must lie
  /// inside their surfaces; the driver stops the program otherwise.
  virtual TDDResult BltFast(int32_t x, int32_t y, IDirectDrawSurface* source,
                            const TRect* sourceRect, uint32_t flags) = 0;
  virtual TDDResult GetDC(TDeviceContext** dc) = 0;
  virtual TDDResult ReleaseDC(TDeviceContext* dc) = 0;
  /// On the primary: exchanges the front and back buffer (target nullptr: the attached one).
  virtual TDDResult Flip(IDirectDrawSurface* target, uint32_t flags) = 0;
  virtual TDDResult Restore() = 0;
  virtual TDDResult SetPalette(IDirectDrawPalette* palette) = 0;
};

class IDirectDraw : public IDriverObject {
 public:
  virtual TDDResult SetCooperativeLevel(uintptr_t window, uint32_t flags) = 0;
  virtual TDDResult SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel) = 0;
  virtual TDDResult RestoreDisplayMode() = 0;
  virtual TDDResult FlipToGDISurface() = 0;
  virtual TDDResult CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface) = 0;
  virtual TDDResult GetDisplayMode(DDSURFACEDESC* desc) = 0;
  /// entries: 256 entries, the palette's first colours.
  virtual TDDResult CreatePalette(uint32_t flags, const TPaletteEntry* entries,
                                  IDirectDrawPalette** palette) = 0;
  virtual TDDResult WaitForVerticalBlank(uint32_t flags) = 0;
};

/// A device object for the default display, on the software driver.
TDDResult DirectDrawCreate(IDirectDraw** directDraw);

}  // namespace platform

/// @file
/// The display driver interface the engine draws through: a device object, surfaces and
/// palettes with the operations and result codes of the platform's first-generation driver,
/// written as plain C++ abstract classes. DirectDrawCreate makes the software driver.
#pragma once

#include <cstdint>

#include "quorvane/platform/display/device_context.h"
#include "quorvane/platform/display/driver_codes.h"
#include "quorvane/platform/system/palette_entry.h"
#include "quorvane/platform/system/rect.h"

namespace quorvane {
inline namespace platform {

/// A surface's capabilities.
struct DDSCAPS {
  uint32_t dwCaps = 0;  ///< DDSCAPS_ bits
};

/// What a surface is asked to be (CreateSurface) or reports itself to be (GetSurfaceDesc,
/// GetDisplayMode, Lock). Only the fields the engine uses.
struct DDSURFACEDESC {
  uint32_t dwSize = sizeof(DDSURFACEDESC);  ///< the structure's size
  uint32_t dwFlags = 0;                     ///< DDSD_ bits: which fields are valid
  uint32_t dwHeight = 0;                    ///< rows
  uint32_t dwWidth = 0;                     ///< pixels per row
  int32_t lPitch = 0;                       ///< bytes from one row's start to the next
  uint32_t dwBackBufferCount = 0;           ///< back buffers in a primary's flipping chain
  void* lpSurface = nullptr;                ///< the locked pixels (Lock)
  DDSCAPS ddsCaps;                          ///< what the surface is
};

/// A colour key: source pixels from Low to High (one index for 8-bit surfaces) are skipped.
struct DDCOLORKEY {
  uint32_t dwColorSpaceLowValue = 0;   ///< the lowest key index
  uint32_t dwColorSpaceHighValue = 0;  ///< the highest key index
};

/// Blt's effects: the colour of a fill.
struct DDBLTFX {
  uint32_t dwSize = sizeof(DDBLTFX);  ///< the structure's size
  uint32_t dwFillColor = 0;           ///< the index a DDBLT_COLORFILL writes
};

/// Every driver object is given back with Release; the last Release destroys it. ObjectId
/// names the object for the driver probe's counts (ids are never reused).
class IDriverObject {
 public:
  /// Gives back one reference and returns how many remain; at 0 the object is destroyed.
  virtual uint32_t Release() = 0;
  /// The object's id for the driver probe.
  virtual uint32_t ObjectId() const = 0;

 protected:
  virtual ~IDriverObject() = default;
};

/// A palette of 256 entries; attached to the primary, it is the display's.
class IDirectDrawPalette : public IDriverObject {
 public:
  /// Copies count entries from start into entries.
  virtual TDDResult GetEntries(uint32_t flags, uint32_t start, uint32_t count,
                               TPaletteEntry* entries) = 0;
  /// Sets count entries from start; the display shows the change at once when attached.
  virtual TDDResult SetEntries(uint32_t flags, uint32_t start, uint32_t count,
                               const TPaletteEntry* entries) = 0;
};

/// A surface of 8-bit pixels: the primary (with its back buffer) or an off-screen one.
class IDirectDrawSurface : public IDriverObject {
 public:
  /// The back buffer of a primary (DDSCAPS_BACKBUFFER). It belongs to the primary's flipping
  /// chain: the caller gets no reference of its own and need not release it.
  virtual TDDResult GetAttachedSurface(const DDSCAPS& caps, IDirectDrawSurface** surface) = 0;
  /// Fills desc with the surface's size, pitch and capabilities.
  virtual TDDResult GetSurfaceDesc(DDSURFACEDESC* desc) = 0;
  /// rect nullptr locks the whole surface; desc->lpSurface gets the rectangle's first pixel.
  virtual TDDResult Lock(const TRect* rect, DDSURFACEDESC* desc, uint32_t flags) = 0;
  /// Ends the lock Lock took; pixels is what it gave.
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
  /// Hands out the surface's device context; the surface is busy until ReleaseDC.
  virtual TDDResult GetDC(TDeviceContext** dc) = 0;
  /// Takes the device context back.
  virtual TDDResult ReleaseDC(TDeviceContext* dc) = 0;
  /// On the primary: exchanges the front and back buffer (target nullptr: the attached one).
  virtual TDDResult Flip(IDirectDrawSurface* target, uint32_t flags) = 0;
  /// Gives lost memory back to the surface (its content is undefined until drawn again).
  virtual TDDResult Restore() = 0;
  /// Attaches palette to the surface; on the primary it becomes the display's.
  virtual TDDResult SetPalette(IDirectDrawPalette* palette) = 0;
};

/// The device object: the display's mode, its surfaces and palettes.
class IDirectDraw : public IDriverObject {
 public:
  /// Takes the display for window (DDSCL_ flags).
  virtual TDDResult SetCooperativeLevel(uintptr_t window, uint32_t flags) = 0;
  /// Sets the display's mode.
  virtual TDDResult SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel) = 0;
  /// Gives the desktop's mode back.
  virtual TDDResult RestoreDisplayMode() = 0;
  /// Shows the desktop's buffer in front.
  virtual TDDResult FlipToGDISurface() = 0;
  /// Makes a surface as desc asks: the primary with its back buffer, or an off-screen one.
  virtual TDDResult CreateSurface(const DDSURFACEDESC* desc, IDirectDrawSurface** surface) = 0;
  /// Fills desc with the display mode's size and pitch.
  virtual TDDResult GetDisplayMode(DDSURFACEDESC* desc) = 0;
  /// entries: 256 entries, the palette's first colours.
  virtual TDDResult CreatePalette(uint32_t flags, const TPaletteEntry* entries,
                                  IDirectDrawPalette** palette) = 0;
  /// Returns at the start (DDWAITVB_BLOCKBEGIN) or end of the next vertical blank.
  virtual TDDResult WaitForVerticalBlank(uint32_t flags) = 0;
};

/// A device object for the default display, on the software driver.
TDDResult DirectDrawCreate(IDirectDraw** directDraw);

}  // namespace platform
}  // namespace quorvane

/// @file
/// Result codes and flag values of the display driver operations. The numbers are those of the
/// published driver interface, so scripts and traces can quote them as the platform does.
#pragma once

#include <cstdint>

namespace platform {

/// Every driver operation returns one of these; 0 is success, anything else failure.
using TDDResult = uint32_t;

inline constexpr TDDResult DD_OK = 0;
inline constexpr TDDResult DDERR_GENERIC = 0x80000008;
inline constexpr TDDResult DDERR_UNSUPPORTED = 0x80004001;
inline constexpr TDDResult DDERR_OUTOFMEMORY = 0x8007000E;
inline constexpr TDDResult DDERR_INVALIDPARAMS = 0x80070057;
inline constexpr TDDResult DDERR_INVALIDMODE = 0x88760078;
inline constexpr TDDResult DDERR_INVALIDOBJECT = 0x88760082;
inline constexpr TDDResult DDERR_INVALIDRECT = 0x88760096;
inline constexpr TDDResult DDERR_NOCOLORKEY = 0x887600D7;
inline constexpr TDDResult DDERR_NOEXCLUSIVEMODE = 0x887600E1;
inline constexpr TDDResult DDERR_NOTFOUND = 0x887600FF;
inline constexpr TDDResult DDERR_SURFACELOST = 0x887601C2;
inline constexpr TDDResult DDERR_SURFACEBUSY = 0x887601CC;
inline constexpr TDDResult DDERR_PRIMARYSURFACEALREADYEXISTS = 0x88760234;
inline constexpr TDDResult DDERR_NOTFLIPPABLE = 0x88760246;
inline constexpr TDDResult DDERR_NOTLOCKED = 0x88760248;
inline constexpr TDDResult DDERR_WRONGMODE = 0x8876024B;
inline constexpr TDDResult DDERR_DCALREADYCREATED = 0x8876026C;

/// SetCooperativeLevel
inline constexpr uint32_t DDSCL_FULLSCREEN = 0x1;
inline constexpr uint32_t DDSCL_ALLOWREBOOT = 0x2;
inline constexpr uint32_t DDSCL_NORMAL = 0x8;
inline constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;
inline constexpr uint32_t DDSCL_ALLOWMODEX = 0x40;

/// DDSURFACEDESC::dwFlags: which fields are valid
inline constexpr uint32_t DDSD_CAPS = 0x1;
inline constexpr uint32_t DDSD_HEIGHT = 0x2;
inline constexpr uint32_t DDSD_WIDTH = 0x4;
inline constexpr uint32_t DDSD_PITCH = 0x8;
inline constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x20;

/// DDSCAPS::dwCaps
inline constexpr uint32_t DDSCAPS_BACKBUFFER = 0x4;
inline constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
inline constexpr uint32_t DDSCAPS_FLIP = 0x10;
inline constexpr uint32_t DDSCAPS_FRONTBUFFER = 0x20;
inline constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
inline constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;

/// Lock, Flip, Blt, BltFast
inline constexpr uint32_t DDLOCK_WAIT = 0x1;
inline constexpr uint32_t DDFLIP_WAIT = 0x1;
inline constexpr uint32_t DDBLT_COLORFILL = 0x400;
inline constexpr uint32_t DDBLT_WAIT = 0x1000000;
inline constexpr uint32_t DDBLTFAST_NOCOLORKEY = 0x0;
inline constexpr uint32_t DDBLTFAST_SRCCOLORKEY = 0x1;
inline constexpr uint32_t DDBLTFAST_DESTCOLORKEY = 0x2;
inline constexpr uint32_t DDBLTFAST_WAIT = 0x10;

/// SetColorKey
inline constexpr uint32_t DDCKEY_SRCBLT = 0x8;

/// CreatePalette
inline constexpr uint32_t DDPCAPS_8BIT = 0x4;
inline constexpr uint32_t DDPCAPS_ALLOW256 = 0x40;

/// WaitForVerticalBlank
inline constexpr uint32_t DDWAITVB_BLOCKBEGIN = 0x1;
inline constexpr uint32_t DDWAITVB_BLOCKEND = 0x4;

}  // namespace platform

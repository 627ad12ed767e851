/// @file
/// Result codes and flag values of the display driver operations. The numbers are those of the
/// published driver interface, so scripts and traces can quote them as the platform does.
#pragma once

#include <cstdint>

namespace quorvane {
inline namespace platform {

/// Every driver operation returns one of these; 0 is success, anything else failure.
using TDDResult = uint32_t;

/// Success.
inline constexpr TDDResult DD_OK = 0;
/// A failure with no more specific code.
inline constexpr TDDResult DDERR_GENERIC = 0x80000008;
/// The operation or flags are not supported.
inline constexpr TDDResult DDERR_UNSUPPORTED = 0x80004001;
/// No memory for the object.
inline constexpr TDDResult DDERR_OUTOFMEMORY = 0x8007000E;
/// An argument is out of range or missing.
inline constexpr TDDResult DDERR_INVALIDPARAMS = 0x80070057;
/// The display mode is not one the driver can set.
inline constexpr TDDResult DDERR_INVALIDMODE = 0x88760078;
/// The object is not a valid driver object.
inline constexpr TDDResult DDERR_INVALIDOBJECT = 0x88760082;
/// A rectangle lies outside its surface.
inline constexpr TDDResult DDERR_INVALIDRECT = 0x88760096;
/// The surface has no colour key.
inline constexpr TDDResult DDERR_NOCOLORKEY = 0x887600D7;
/// The operation needs exclusive mode.
inline constexpr TDDResult DDERR_NOEXCLUSIVEMODE = 0x887600E1;
/// The attached surface asked for does not exist.
inline constexpr TDDResult DDERR_NOTFOUND = 0x887600FF;
/// The surface's memory was lost: Restore it, then draw again.
inline constexpr TDDResult DDERR_SURFACELOST = 0x887601C2;
/// The surface is locked or its device context is out.
inline constexpr TDDResult DDERR_SURFACEBUSY = 0x887601CC;
/// The device already has a primary.
inline constexpr TDDResult DDERR_PRIMARYSURFACEALREADYEXISTS = 0x88760234;
/// The surface is not the primary of a flipping chain.
inline constexpr TDDResult DDERR_NOTFLIPPABLE = 0x88760246;
/// Unlock without a lock.
inline constexpr TDDResult DDERR_NOTLOCKED = 0x88760248;
/// The surface was made in another display mode.
inline constexpr TDDResult DDERR_WRONGMODE = 0x8876024B;
/// The surface's device context is already out.
inline constexpr TDDResult DDERR_DCALREADYCREATED = 0x8876026C;

/// SetCooperativeLevel's flags.
///@{
inline constexpr uint32_t DDSCL_FULLSCREEN = 0x1;
inline constexpr uint32_t DDSCL_ALLOWREBOOT = 0x2;
inline constexpr uint32_t DDSCL_NORMAL = 0x8;
inline constexpr uint32_t DDSCL_EXCLUSIVE = 0x10;
inline constexpr uint32_t DDSCL_ALLOWMODEX = 0x40;
///@}

/// DDSURFACEDESC::dwFlags: which fields are valid.
///@{
inline constexpr uint32_t DDSD_CAPS = 0x1;
inline constexpr uint32_t DDSD_HEIGHT = 0x2;
inline constexpr uint32_t DDSD_WIDTH = 0x4;
inline constexpr uint32_t DDSD_PITCH = 0x8;
inline constexpr uint32_t DDSD_BACKBUFFERCOUNT = 0x20;
///@}

/// DDSCAPS::dwCaps: what a surface is.
///@{
inline constexpr uint32_t DDSCAPS_BACKBUFFER = 0x4;
inline constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
inline constexpr uint32_t DDSCAPS_FLIP = 0x10;
inline constexpr uint32_t DDSCAPS_FRONTBUFFER = 0x20;
inline constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x40;
inline constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x200;
///@}

/// The flags of Lock, Flip, Blt and BltFast.
///@{
inline constexpr uint32_t DDLOCK_WAIT = 0x1;
inline constexpr uint32_t DDFLIP_WAIT = 0x1;
inline constexpr uint32_t DDBLT_COLORFILL = 0x400;
inline constexpr uint32_t DDBLT_WAIT = 0x1000000;
inline constexpr uint32_t DDBLTFAST_NOCOLORKEY = 0x0;
inline constexpr uint32_t DDBLTFAST_SRCCOLORKEY = 0x1;
inline constexpr uint32_t DDBLTFAST_DESTCOLORKEY = 0x2;
inline constexpr uint32_t DDBLTFAST_WAIT = 0x10;
///@}

/// SetColorKey's flags.
inline constexpr uint32_t DDCKEY_SRCBLT = 0x8;

/// CreatePalette's flags.
///@{
inline constexpr uint32_t DDPCAPS_8BIT = 0x4;
inline constexpr uint32_t DDPCAPS_ALLOW256 = 0x40;
///@}

/// WaitForVerticalBlank's flags.
///@{
inline constexpr uint32_t DDWAITVB_BLOCKBEGIN = 0x1;
inline constexpr uint32_t DDWAITVB_BLOCKEND = 0x4;
///@}

}  // namespace platform
}  // namespace quorvane

/// @file
/// The display driver's objects by name only, for headers that hold or pass them: the engine's
/// classes keep pointers to them, and only the code that calls the driver includes
/// display_driver.h.
#pragma once

namespace quorvane {
inline namespace platform {

class IDirectDraw;
class IDirectDrawPalette;
class IDirectDrawSurface;

}  // namespace platform
}  // namespace quorvane

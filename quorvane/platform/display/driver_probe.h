/// @file
/// The driver's hook for tests and scripts: every operation asks the device's probe first
/// (which may make it fail with a given result), every Release is reported, and the events that
/// change what the display shows are recorded. A device takes its probe from the display
/// services when it is made (display_services.h). The headless backend's probe serves tests
/// and quorvane-replay; any other backend's null probe leaves the driver unobserved.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "quorvane/platform/display/driver_codes.h"
#include "quorvane/platform/system/palette_entry.h"

namespace quorvane {
inline namespace platform {

/// The display driver's operations, by their names in the driver interface.
enum class TDriverOperation : uint8_t {
  DirectDrawCreate,
  SetCooperativeLevel,
  SetDisplayMode,
  RestoreDisplayMode,
  FlipToGDISurface,
  CreateSurface,
  GetAttachedSurface,
  GetSurfaceDesc,
  GetDisplayMode,
  Lock,
  Unlock,
  SetColorKey,
  Blt,
  BltFast,
  GetDC,
  ReleaseDC,
  Flip,
  Restore,
  CreatePalette,
  SetPalette,
  GetEntries,
  SetEntries,
  WaitForVerticalBlank,
};
/// How many operations there are.
inline constexpr int DriverOperationCount = int(TDriverOperation::WaitForVerticalBlank) + 1;

/// The operation's name as the driver interface spells it ("BltFast").
std::string_view DriverOperationName(TDriverOperation operation);
/// The operation named name ("BltFast"), if there is one; the match is exact.
std::optional<TDriverOperation> FindDriverOperation(std::string_view name);

/// What changed the display: the display's palette got new entries (SetEntries on it, or
/// SetPalette making a palette the display's), a vertical-blank wait, a flip.
enum class TDisplayEventKind : uint8_t { PaletteSet, VerticalBlank, Flip };

/// A device as its probe sees it: one whose surfaces the probe may take away.
class TProbedDevice {
 public:
  /// Every surface of the device loses its memory: the next erase, blit, lock, device context
  /// or flip on it fails with DDERR_SURFACELOST until Restore.
  virtual void LoseSurfaces() = 0;

 protected:
  ~TProbedDevice() = default;
};

/// What a display driver asks before and tells after each operation: the hook through which
/// the headless backend injects faults and keeps records. The backend owns it.
class TDriverProbe {
 public:
  /// A probe is owned by its backend and outlives the devices made with it.
  virtual ~TDriverProbe() = default;
  /// A device made with this probe, from when it is made to when the last of its objects is
  /// gone; a probe that loses surfaces keeps it meanwhile.
  virtual void Attach(TProbedDevice& device) {}
  /// The device's last object is gone: the probe lets go of it.
  virtual void Detach(TProbedDevice& device) {}
  /// Called first by every operation; anything but DD_OK is returned by the operation at once,
  /// with no effect.
  virtual TDDResult Enter(TDriverOperation operation) = 0;
  /// A driver object's Release was called; objectId tells the objects apart.
  virtual void Released(uint32_t objectId) = 0;
  /// palette is the display's palette after the event.
  virtual void Record(TDisplayEventKind kind, const TPalette& palette) = 0;
};

}  // namespace platform
}  // namespace quorvane

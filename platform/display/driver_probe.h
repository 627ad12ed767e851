// The driver's hook for tests and scripts: every operation asks the backend's probe first
// (which may make it fail with a given result), every Release is reported, and the events that
// change what the display shows are recorded. The headless backend's probe serves tests and
// quorvane-replay; any other backend's null probe leaves the driver unobserved.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/display/driver_codes.h"
#include "platform/system/palette_entry.h"

namespace platform {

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
inline constexpr int DriverOperationCount = int(TDriverOperation::WaitForVerticalBlank) + 1;

// The operation's name as the driver interface spells it ("BltFast").
std::string_view DriverOperationName(TDriverOperation operation);
std::optional<TDriverOperation> FindDriverOperation(std::string_view name);

// What changed the display: the display's palette got new entries (SetEntries on it, or
// SetPalette making a palette the display's), a vertical-blank wait, a flip.
enum class TDisplayEventKind : uint8_t { PaletteSet, VerticalBlank, Flip };

class TDriverProbe {
 public:
  virtual ~TDriverProbe() = default;
  // Called first by every operation; anything but DD_OK is returned by the operation at once,
  // with no effect.
  virtual TDDResult Enter(TDriverOperation operation) = 0;
  virtual void Released(uint32_t objectId) = 0;
  // palette is the display's palette after the event.
  virtual void Record(TDisplayEventKind kind, const TPalette& palette) = 0;
};

// Every surface of every device loses its memory: the next erase, blit, lock, device context
// or flip on it fails with DDERR_SURFACELOST until Restore.
void LoseAllSurfaces();

// For the driver's own use: the installed backend's probe.
TDDResult ProbeEnter(TDriverOperation operation);
void ProbeReleased(uint32_t objectId);
void ProbeRecord(TDisplayEventKind kind, const TPalette& palette);

}  // namespace platform

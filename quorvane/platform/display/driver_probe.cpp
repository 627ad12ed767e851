// The driver operations' names.
#include "quorvane/platform/display/driver_probe.h"

#include <array>

namespace quorvane {
// Translates driver operations to their names and back through a single table indexed by the
// operation's numeric value. One direction is a checked index, the other a linear search whose
// position is cast back to the enum, so both depend on the table keeping the enum's order.
inline namespace platform {
namespace {

// Must list the names in the order of TDriverOperation: Lock has value 9, so "Lock" stands at
// index 9. The size comes from the enum's last operation, so a surplus name does not compile, but
// a missing one compiles and leaves an empty name at the end.
constexpr std::array<std::string_view, DriverOperationCount> kNames = {"DirectDrawCreate",
                                                                       "SetCooperativeLevel",
                                                                       "SetDisplayMode",
                                                                       "RestoreDisplayMode",
                                                                       "FlipToGDISurface",
                                                                       "CreateSurface",
                                                                       "GetAttachedSurface",
                                                                       "GetSurfaceDesc",
                                                                       "GetDisplayMode",
                                                                       "Lock",
                                                                       "Unlock",
                                                                       "SetColorKey",
                                                                       "Blt",
                                                                       "BltFast",
                                                                       "GetDC",
                                                                       "ReleaseDC",
                                                                       "Flip",
                                                                       "Restore",
                                                                       "CreatePalette",
                                                                       "SetPalette",
                                                                       "GetEntries",
                                                                       "SetEntries",
                                                                       "WaitForVerticalBlank"};

}  // namespace

std::string_view DriverOperationName(TDriverOperation operation) {
  // A value outside the enum makes at() throw instead of reading past the table. The view returned
  // points at a string literal and stays valid for the whole run.
  return kNames.at(size_t(operation));
}

std::optional<TDriverOperation> FindDriverOperation(std::string_view name) {
  // "BltFast" is found at index 13 and returned as TDriverOperation(13); "bltfast" matches
  // nothing.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return TDriverOperation(i);
  return std::nullopt;
}

}  // namespace platform
}  // namespace quorvane

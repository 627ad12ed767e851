// Operation names, and the driver's calls into the installed backend's probe.
#include "platform/display/driver_probe.h"

#include <array>

#include "platform/framework/backend.h"

namespace platform {
namespace {

// Indexed by the numeric value of TDriverOperation, so the order must match the enum: BltFast is
// 13 and so is its name's index. A name left out at the end would compile and leave an empty
// entry.
constexpr std::array<std::string_view, DriverOperationCount> kNames = {
    "DirectDrawCreate", "SetCooperativeLevel", "SetDisplayMode", "RestoreDisplayMode",
    "FlipToGDISurface", "CreateSurface",       "GetAttachedSurface", "GetSurfaceDesc",
    "GetDisplayMode",   "Lock",                "Unlock",             "SetColorKey",
    "Blt",              "BltFast",             "GetDC",              "ReleaseDC",
    "Flip",             "Restore",             "CreatePalette",      "SetPalette",
    "GetEntries",       "SetEntries",          "WaitForVerticalBlank"};

}  // namespace

std::string_view DriverOperationName(TDriverOperation operation) {
  // at() throws std::out_of_range for a number cast from outside the enum.
  return kNames.at(size_t(operation));
}

// The inverse of DriverOperationName: the index of an exact, case-sensitive match becomes the enum
// value.
std::optional<TDriverOperation> FindDriverOperation(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return TDriverOperation(i);
  return std::nullopt;
}

// Looks the backend up on every call, so a newly installed one takes effect from the next
// operation.
TDDResult ProbeEnter(TDriverOperation operation) {
  return Backend().DriverProbe().Enter(operation);
}

void ProbeReleased(uint32_t objectId) { Backend().DriverProbe().Released(objectId); }

void ProbeRecord(TDisplayEventKind kind, const TPalette& palette) {
  Backend().DriverProbe().Record(kind, palette);
}

}  // namespace platform

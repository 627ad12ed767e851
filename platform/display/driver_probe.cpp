// Operation names and the installed probe.
#include "platform/display/driver_probe.h"

#include <array>
#include <atomic>

namespace platform {
namespace {

constexpr std::array<std::string_view, DriverOperationCount> kNames = {
    "DirectDrawCreate", "SetCooperativeLevel", "SetDisplayMode", "RestoreDisplayMode",
    "FlipToGDISurface", "CreateSurface",       "GetAttachedSurface", "GetSurfaceDesc",
    "GetDisplayMode",   "Lock",                "Unlock",             "SetColorKey",
    "Blt",              "BltFast",             "GetDC",              "ReleaseDC",
    "Flip",             "Restore",             "CreatePalette",      "SetPalette",
    "GetEntries",       "SetEntries",          "WaitForVerticalBlank"};

std::atomic<TDriverProbe*> g_probe{nullptr};

}  // namespace

std::string_view DriverOperationName(TDriverOperation operation) {
  return kNames.at(size_t(operation));
}

std::optional<TDriverOperation> FindDriverOperation(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return TDriverOperation(i);
  return std::nullopt;
}

void SetDriverProbe(TDriverProbe* probe) { g_probe = probe; }

TDDResult ProbeEnter(TDriverOperation operation) {
  TDriverProbe* probe = g_probe;
  return probe ? probe->Enter(operation) : DD_OK;
}

void ProbeReleased(uint32_t objectId) {
  if (TDriverProbe* probe = g_probe) probe->Released(objectId);
}

void ProbeRecord(TDisplayEventKind kind, const TPalette& palette) {
  if (TDriverProbe* probe = g_probe) probe->Record(kind, palette);
}

}  // namespace platform

// The headless driver probe: injected faults, counts and the record of display events.
#include "quorvane/platform/backend/headless/headless_probe.h"

#include <algorithm>

#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
// Sits between the display driver and a test: the driver announces its calls, releases and display
// changes, while the test plants faults and reads the record back. One mutex guards all of it, and
// the reading methods return copies, which later driver activity cannot change.
inline namespace platform {
namespace {

constexpr const char* kUnknownOperation = "Unknown display driver operation \"%s\"";

}  // namespace

void THeadlessProbe::FailNext(TDriverOperation operation, TDDResult code, int count) {
  std::lock_guard lock(m_mutex);
  // Replaces any fault still pending for the operation rather than adding to it; a count of 0 or
  // less cancels it.
  m_faults[size_t(operation)] = {.Code = code, .Remaining = std::max(count, 0)};
}

void THeadlessProbe::FailNext(std::string_view operationName, TDDResult code, int count) {
  const std::optional<TDriverOperation> operation = FindDriverOperation(operationName);
  if (!operation) throw EConvertError(FormatText(kUnknownOperation, {operationName}));
  // No lock is held here, because the overload takes the same non-recursive mutex.
  FailNext(*operation, code, count);
}

void THeadlessProbe::Attach(TProbedDevice& device) {
  std::lock_guard lock(m_mutex);
  m_devices.push_back(&device);
}

void THeadlessProbe::Detach(TProbedDevice& device) {
  std::lock_guard lock(m_mutex);
  std::erase(m_devices, &device);
}

void THeadlessProbe::LoseSurfaces() {
  std::lock_guard lock(m_mutex);
  // The lock keeps devices from detaching during the loop, so a device must not call back into the
  // probe from here.
  for (TProbedDevice* device : m_devices) device->LoseSurfaces();
}

int64_t THeadlessProbe::Calls(TDriverOperation operation) const {
  std::lock_guard lock(m_mutex);
  return m_calls[size_t(operation)];
}

int THeadlessProbe::Releases(uint32_t objectId) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_releases.find(objectId);
  return found == m_releases.end() ? 0 : found->second;
}

std::vector<TDisplayEvent> THeadlessProbe::Events() const {
  std::lock_guard lock(m_mutex);
  std::vector<TDisplayEvent> events;
  events.reserve(m_events.size());
  for (const TRecordedEvent& event : m_events) events.push_back({event.Kind, *event.Palette});
  return events;
}

std::vector<TPalette> THeadlessProbe::PaletteSettings() const {
  std::lock_guard lock(m_mutex);
  std::vector<TPalette> settings;
  for (const TRecordedEvent& event : m_events)
    if (event.Kind == TDisplayEventKind::PaletteSet) settings.push_back(*event.Palette);
  return settings;
}

int64_t THeadlessProbe::Flips() const {
  std::lock_guard lock(m_mutex);
  return m_flips;
}

// Pending faults and attached devices stay as they are.
void THeadlessProbe::ClearRecord() {
  std::lock_guard lock(m_mutex);
  m_events.clear();
  m_flips = 0;
  m_calls.fill(0);
  m_releases.clear();
}

TDDResult THeadlessProbe::Enter(TDriverOperation operation) {
  std::lock_guard lock(m_mutex);
  // Counted before the fault is looked at, so failed calls count too: after FailNext with a count
  // of 2, three calls give two failures, one DD_OK and three more in Calls.
  ++m_calls[size_t(operation)];
  TFault& fault = m_faults[size_t(operation)];
  if (fault.Remaining == 0) return DD_OK;
  --fault.Remaining;
  return fault.Code;
}

void THeadlessProbe::Released(uint32_t objectId) {
  std::lock_guard lock(m_mutex);
  ++m_releases[objectId];
  // The map is ordered by id, so the first entry is the lowest; a late release of an id below all
  // those kept is dropped at once.
  if (m_releases.size() > kReleasedObjects) m_releases.erase(m_releases.begin());
}

void THeadlessProbe::Record(TDisplayEventKind kind, const TPalette& palette) {
  std::lock_guard lock(m_mutex);
  // Only the latest event is compared, so palettes A, B, A are stored three times.
  const bool samePalette = !m_events.empty() && *m_events.back().Palette == palette;
  m_events.push_back({.Kind = kind,
                      .Palette = samePalette ? m_events.back().Palette
                                             : std::make_shared<const TPalette>(palette)});
  if (m_events.size() > kEventWindow) m_events.pop_front();
  // Counted apart from the window: 3000 flips leave 1024 events, but Flips returns 3000.
  if (kind == TDisplayEventKind::Flip) ++m_flips;
}

}  // namespace platform
}  // namespace quorvane

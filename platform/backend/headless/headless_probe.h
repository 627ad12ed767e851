/// @file
/// The headless backend's driver probe: faults injected by operation, lost surface memory,
/// Release counts per object, call counts per operation and a record of palette settings,
/// vertical blanks and flips. quorvane-replay's `fail` and `lose` commands and the tests use it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/display/driver_probe.h"

namespace platform {

/// One recorded change of what the display shows.
struct TDisplayEvent {
  TDisplayEventKind Kind;  ///< a palette setting, a vertical blank or a flip
  TPalette Palette;        ///< the display's palette after the event
};

/// The headless backend's driver probe: injects faults into the display driver and records
/// what it did. Safe to use from any thread.
class THeadlessProbe final : public TDriverProbe {
 public:
  /// The next count calls of the operation return code.
  void FailNext(TDriverOperation operation, TDDResult code, int count = 1);
  /// The same by the operation's name; raises EConvertError for an unknown name.
  void FailNext(std::string_view operationName, TDDResult code, int count = 1);
  /// Every surface of every device made with this probe loses its memory.
  void LoseSurfaces();

  /// How often the operation was called since the record was last cleared.
  int Calls(TDriverOperation operation) const;
  /// How often Release was called on the driver object objectId.
  int Releases(uint32_t objectId) const;
  /// Every palette setting, vertical blank and flip recorded, in order.
  std::vector<TDisplayEvent> Events() const;
  /// The palettes of the PaletteSet events, and the number of Flip events, in the record.
  std::vector<TPalette> PaletteSettings() const;
  /// The number of Flip events in the record.
  int Flips() const;
  /// Forgets the calls, Releases and events recorded so far.
  void ClearRecord();

  void Attach(TProbedDevice& device) override;
  void Detach(TProbedDevice& device) override;
  TDDResult Enter(TDriverOperation operation) override;
  void Released(uint32_t objectId) override;
  void Record(TDisplayEventKind kind, const TPalette& palette) override;

 private:
  struct TFault {
    TDDResult Code = DD_OK;
    int Remaining = 0;
  };
  /// Events share their palette with the one before while it is the same, so that a long run
  /// of flips (a replay of hours) costs a few bytes a frame rather than a palette each.
  struct TRecordedEvent {
    TDisplayEventKind Kind;
    std::shared_ptr<const TPalette> Palette;
  };

  mutable std::mutex m_mutex;
  std::array<TFault, DriverOperationCount> m_faults{};
  std::array<int, DriverOperationCount> m_calls{};
  std::unordered_map<uint32_t, int> m_releases;
  std::vector<TRecordedEvent> m_events;
  std::vector<TProbedDevice*> m_devices;
};

}  // namespace platform

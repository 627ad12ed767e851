/// @file
/// The headless backend's driver probe: faults injected by operation, lost surface memory,
/// Release counts per object, call counts per operation and a record of palette settings,
/// vertical blanks and flips. quorvane-replay's `fail` and `lose` commands and the tests use it.
/// What it keeps is bounded (counters, the recent events, the recent objects' Releases), so a
/// replay of hours holds no more than one of a minute.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "quorvane/platform/display/driver_probe.h"

namespace quorvane {
inline namespace platform {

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

  /// How many events Events() keeps: the most recent ones.
  static constexpr size_t kEventWindow = 1024;
  /// How many objects Releases() keeps counts for: those of the highest ids, the newest.
  static constexpr size_t kReleasedObjects = 1024;

  /// How often the operation was called since the record was last cleared.
  int64_t Calls(TDriverOperation operation) const;
  /// How often Release was called on the driver object objectId, while it is among the
  /// kReleasedObjects newest objects released; 0 for an older one.
  int Releases(uint32_t objectId) const;
  /// The palette settings, vertical blanks and flips recorded, in order: the most recent
  /// kEventWindow of them.
  std::vector<TDisplayEvent> Events() const;
  /// The palettes of the PaletteSet events among Events().
  std::vector<TPalette> PaletteSettings() const;
  /// The number of Flip events since the record was last cleared, however many.
  int64_t Flips() const;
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
  /// Events share their palette with the one before while it is the same, so that a window of
  /// flips costs a few bytes a frame rather than a palette each.
  struct TRecordedEvent {
    TDisplayEventKind Kind;
    std::shared_ptr<const TPalette> Palette;
  };

  mutable std::mutex m_mutex;
  std::array<TFault, DriverOperationCount> m_faults{};
  std::array<int64_t, DriverOperationCount> m_calls{};
  std::map<uint32_t, int> m_releases;  ///< by id: the oldest objects go first
  std::deque<TRecordedEvent> m_events;
  int64_t m_flips = 0;
  std::vector<TProbedDevice*> m_devices;
};

}  // namespace platform
}  // namespace quorvane

// The display of the headless backend: keeps the last frame shown (front surface and palette)
// for capture as an indexed PNG, paces vertical blanks on the virtual clock, and is the driver's
// probe: faults injected by operation name, lost surface memory, Release counts per object,
// call counts per operation and a record of palette settings, vertical blanks and flips.
// quorvane-replay's `fail`, `lose` and `shot` commands and the tests use this API.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/display/display_output.h"
#include "platform/display/driver_probe.h"
#include "platform/system/clock.h"

namespace platform {

struct THeadlessFrame {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Pixels;  // Width * Height palette indexes, top row first
  TPalette Palette{};

  uint8_t At(int32_t x, int32_t y) const { return Pixels.at(size_t(y) * size_t(Width) + size_t(x)); }
};

struct TDisplayEvent {
  TDisplayEventKind Kind;
  TPalette Palette;  // the display's palette after the event
};

class THeadlessDisplay final : public TDisplayOutput, public TDriverProbe {
 public:
  // One refresh of the virtual display.
  static constexpr int64_t RefreshesPerSecond = 60;

  explicit THeadlessDisplay(TVirtualClock& clock);

  // Fault injection. The next count calls of the operation return code.
  void FailNext(TDriverOperation operation, TDDResult code, int count = 1);
  // The same by the operation's name; raises EConvertError for an unknown name.
  void FailNext(std::string_view operationName, TDDResult code, int count = 1);
  void LoseSurfaces();

  // Counts and records.
  int Calls(TDriverOperation operation) const;
  int Releases(uint32_t objectId) const;
  std::vector<TDisplayEvent> Events() const;
  std::vector<TPalette> PaletteSettings() const;
  int VerticalBlanks() const;
  int Flips() const;
  void ClearRecord();

  // What the display shows.
  bool ModeSet() const;
  int32_t ModeWidth() const;
  int32_t ModeHeight() const;
  bool HasFrame() const;
  THeadlessFrame Frame() const;
  int Presents() const;
  // The frame as an 8-bit indexed PNG with the display's 256 palette entries. Raises
  // EInvalidOperation before any frame, EFOpenError when the file cannot be written.
  void WriteFrame(const std::string& fileName) const;

  // TDisplayOutput
  void SetDisplayMode(int32_t width, int32_t height) override;
  void RestoreDisplayMode() override;
  void Present(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
               const TPalette& palette) override;
  void WaitForVerticalBlank() override;

  // TDriverProbe
  TDDResult Enter(TDriverOperation operation) override;
  void Released(uint32_t objectId) override;
  void Record(TDisplayEventKind kind, const TPalette& palette) override;

 private:
  struct TFault {
    TDDResult Code = DD_OK;
    int Remaining = 0;
  };

  TVirtualClock& m_clock;
  mutable std::mutex m_mutex;
  std::array<TFault, DriverOperationCount> m_faults{};
  std::array<int, DriverOperationCount> m_calls{};
  std::unordered_map<uint32_t, int> m_releases;
  std::vector<TDisplayEvent> m_events;
  int64_t m_verticalBlanks = 0;
  int m_presents = 0;
  bool m_modeSet = false;
  int32_t m_modeWidth = 0;
  int32_t m_modeHeight = 0;
  bool m_hasFrame = false;
  THeadlessFrame m_frame;
};

}  // namespace platform

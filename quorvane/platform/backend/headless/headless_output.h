/// @file
/// The headless backend's display output: keeps the last frame shown (front surface and
/// palette) for capture as an indexed PNG, and paces vertical blanks on the virtual clock.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "quorvane/platform/display/display_output.h"
#include "quorvane/platform/system/clock.h"

namespace quorvane {
inline namespace platform {

/// A frame the display showed: its pixels and the palette they were shown through.
struct THeadlessFrame {
  int32_t Width = 0;            ///< pixels per row
  int32_t Height = 0;           ///< rows
  std::vector<uint8_t> Pixels;  ///< Width * Height palette indexes, top row first
  TPalette Palette{};           ///< the display's palette when the frame was shown

  /// The palette index of pixel (x, y); raises std::out_of_range outside the frame.
  uint8_t At(int32_t x, int32_t y) const {
    return Pixels.at(size_t(y) * size_t(Width) + size_t(x));
  }
};

/// The display mode the driver last set.
struct THeadlessMode {
  bool Set = false;    ///< whether a mode is set (not given back)
  int32_t Width = 0;   ///< the mode's width in pixels
  int32_t Height = 0;  ///< the mode's height in pixels
};

/// The headless backend's display output: keeps the last frame shown for checks and capture,
/// and paces vertical blanks on the virtual clock. Safe to use from any thread.
class THeadlessOutput final : public TDisplayOutput {
 public:
  /// One refresh of the virtual display.
  static constexpr int64_t RefreshesPerSecond = 60;

  /// An output whose vertical blanks follow clock, which must outlive it.
  explicit THeadlessOutput(TVirtualClock& clock) : m_clock(clock) {}

  /// The display mode the driver last set.
  THeadlessMode Mode() const;
  /// The last frame presented; raises EInvalidOperation before any.
  THeadlessFrame Frame() const;
  /// How many frames were presented.
  int Presents() const;
  /// How many vertical blanks were waited for.
  int VerticalBlanks() const;
  /// The frame as an 8-bit indexed PNG with the display's 256 palette entries. Raises
  /// EInvalidOperation before any frame, EFOpenError when the file cannot be written.
  void WriteFrame(const std::string& fileName) const;

  void SetDisplayMode(int32_t width, int32_t height) override;
  void RestoreDisplayMode() override;
  void Present(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
               const TPalette& palette) override;
  void WaitForVerticalBlank() override;

 private:
  TVirtualClock& m_clock;
  mutable std::mutex m_mutex;
  THeadlessMode m_mode;
  int64_t m_verticalBlanks = 0;
  int m_presents = 0;
  THeadlessFrame m_frame;
};

}  // namespace platform
}  // namespace quorvane

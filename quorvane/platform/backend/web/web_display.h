// The display output on the page: the front surface goes through the palette into a 32-bit
// frame (the desktop's palette lookup at 1x), which the page's refresh callback copies to the
// canvas; the canvas is scaled by CSS at a whole factor, pixelated. The page's refreshes
// (requestAnimationFrame) are the vertical blanks: a present returns at the refresh that shows
// it, as page-flipping hardware does, so frames come at the page's refresh rate. A page that
// does not refresh (a hidden tab, where the game is paused anyway) paces presents at 20 a
// second instead.
//
// Present and WaitForVerticalBlank run on the game's thread; Refresh and TakeFrame on the
// page's. No lock is held between calls: a take swaps the newest frame into a buffer of the
// page's own, so the page reads it unlocked while the game presents into the other.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "quorvane/platform/display/display_output.h"

namespace quorvane {
inline namespace platform {

class TWebDisplay final : public TDisplayOutput {
 public:
  TWebDisplay() = default;
  TWebDisplay(const TWebDisplay&) = delete;
  TWebDisplay& operator=(const TWebDisplay&) = delete;

  void SetDisplayMode(int32_t width, int32_t height) override {}
  void RestoreDisplayMode() override {}
  void Present(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
               const TPalette& palette) override;
  void WaitForVerticalBlank() override;

  // The page's side. A refresh has begun: the blank that presents and waits are waiting for.
  void Refresh();
  // The newest frame, in the canvas's byte order (red, green, blue, alpha), when the page has
  // not taken it yet; nullptr otherwise. A frame taken stays unchanged, and valid, until the
  // page's next TakeFrame.
  const uint8_t* TakeFrame(int32_t& width, int32_t& height);
  // The size of the newest frame, 0 x 0 before any: what the pointer can point at.
  void FrameSize(int32_t& width, int32_t& height);

 private:
  // Waits until the page's refresh count passes seen, or the fallback period has passed.
  void WaitForRefreshAfter(uint64_t seen);

  std::mutex m_mutex;
  std::condition_variable m_refreshed;
  uint64_t m_refreshes = 0;           // the page's refreshes so far
  std::vector<uint32_t> m_frame;      // the newest present, the game's to write
  std::vector<uint32_t> m_pageFrame;  // the frame last taken, the page's to read
  int32_t m_width = 0, m_height = 0;
  uint64_t m_frameSerial = 0, m_takenSerial = 0;
  bool m_atRefresh = false;  // a present has just returned at a refresh; no wait since
};

}  // namespace platform
}  // namespace quorvane

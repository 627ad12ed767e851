// The web display output: palette lookup into the shared frame, refresh-paced presents.
#include "quorvane/platform/backend/web/web_display.h"

#include <chrono>

#include "quorvane/platform/display/palette_scaler.h"

namespace quorvane {
inline namespace platform {
namespace {

// Without a refresh from the page for this long, a blank is assumed: long enough that a late
// refresh of a visible page is never taken over.
constexpr std::chrono::milliseconds kFallbackPeriod{50};

// The canvas takes red, green, blue and alpha bytes in that order: little-endian words.
TPaletteLookup CanvasLookup(const TPalette& palette) {
  TPaletteLookup lookup;
  for (size_t i = 0; i < lookup.size(); ++i)
    lookup[i] = 0xFF000000u | uint32_t(palette[i].peBlue) << 16 |
                uint32_t(palette[i].peGreen) << 8 | palette[i].peRed;
  return lookup;
}

}  // namespace

void TWebDisplay::Present(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                          const TPalette& palette) {
  const TPaletteLookup lookup = CanvasLookup(palette);
  std::unique_lock lock(m_mutex);
  m_frame.resize(size_t(width) * size_t(height));
  ScaleThroughPalette({.Pixels = pixels, .Width = width, .Height = height, .Pitch = pitch}, lookup,
                      {.Pixels = m_frame.data(), .Pitch = width * 4, .Factor = 1});
  m_width = width;
  m_height = height;
  ++m_frameSerial;
  const uint64_t seen = m_refreshes;
  lock.unlock();
  WaitForRefreshAfter(seen);
  m_atRefresh = true;
}

// A present that has just returned did so at a refresh: that blank is the one waited for.
void TWebDisplay::WaitForVerticalBlank() {
  if (m_atRefresh) {
    m_atRefresh = false;
    return;
  }
  uint64_t seen;
  {
    const std::lock_guard lock(m_mutex);
    seen = m_refreshes;
  }
  WaitForRefreshAfter(seen);
}

void TWebDisplay::WaitForRefreshAfter(uint64_t seen) {
  std::unique_lock lock(m_mutex);
  m_refreshed.wait_for(lock, kFallbackPeriod, [&] { return m_refreshes != seen; });
}

void TWebDisplay::Refresh() {
  {
    const std::lock_guard lock(m_mutex);
    ++m_refreshes;
  }
  m_refreshed.notify_all();
}

// The swap hands the page the newest frame and the game the page's old buffer, whose pixels
// the page copied at its previous take and no longer reads.
const uint8_t* TWebDisplay::TakeFrame(int32_t& width, int32_t& height) {
  const std::lock_guard lock(m_mutex);
  if (m_takenSerial == m_frameSerial) return nullptr;
  m_takenSerial = m_frameSerial;
  m_frame.swap(m_pageFrame);
  width = m_width;
  height = m_height;
  return reinterpret_cast<const uint8_t*>(m_pageFrame.data());
}

void TWebDisplay::FrameSize(int32_t& width, int32_t& height) {
  const std::lock_guard lock(m_mutex);
  width = m_width;
  height = m_height;
}

}  // namespace platform
}  // namespace quorvane

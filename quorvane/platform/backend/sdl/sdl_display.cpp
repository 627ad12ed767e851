// The SDL display output: the window's mode, presents paced by the display's refresh.
#include "quorvane/platform/backend/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>

#include "quorvane/platform/backend/sdl/sdl_presenter.h"

namespace quorvane {
inline namespace platform {
namespace {

constexpr int64_t kDefaultRefreshRate = 60;

}  // namespace

TSdlDisplay::TSdlDisplay(SDL_Window* window, TClock& clock, bool windowed)
    : m_window(window), m_clock(clock),
      m_windowMode(window, windowed, [this] { m_presenter->Clear(); }),
      m_presenter(MakeSdlPresenter(window)) {}

TSdlDisplay::~TSdlDisplay() = default;

void TSdlDisplay::Clear() { m_presenter->Clear(); }

void TSdlDisplay::SetDisplayMode(int32_t width, int32_t height) {
  m_windowMode.Show(width, height);
}

void TSdlDisplay::RestoreDisplayMode() { m_windowMode.Release(); }

void TSdlDisplay::Present(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                          const TPalette& palette) {
  const bool paced = m_presenter->PacedByRefresh();
  // A present right after a wait for the vertical blank goes out in that blank, as a flip does.
  if (!paced && !m_inBlank) PaceWithoutVsync();
  m_inBlank = false;
  // A refresh-paced presenter returns at the refresh that shows the frame.
  m_shown = m_presenter->Present(
      {.Pixels = pixels, .Width = width, .Height = height, .Pitch = pitch}, palette, m_pictureSize);
  m_shownWidth = width;
  m_shownHeight = height;
  if (paced) m_lastRefresh = m_clock.NowMicroseconds();
  m_atRefresh = true;
}

TPoint TSdlDisplay::PicturePointAt(int32_t x, int32_t y) const {
  int windowWidth = 0, windowHeight = 0;
  SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return {};
  if (m_shown.Place.IsEmpty())
    return {.X = std::clamp(x, 0, windowWidth - 1), .Y = std::clamp(y, 0, windowHeight - 1)};
  // The window's points to the output's pixels, which a high-density screen has more of.
  const auto toOutput = [](int32_t at, int32_t points, int32_t pixels) {
    return static_cast<int32_t>(int64_t(at) * pixels / points);
  };
  return PicturePoint(toOutput(x, windowWidth, m_shown.OutputWidth),
                      toOutput(y, windowHeight, m_shown.OutputHeight), m_shown.Place, m_shownWidth,
                      m_shownHeight);
}

// Without a refresh-paced presenter a present waits for the first refresh after the last one
// that is not already past, on the grid of whole periods from it, so the presenting's own
// time does not add to the period.
void TSdlDisplay::PaceWithoutVsync() {
  const int64_t now = m_clock.NowMicroseconds();
  if (m_lastRefresh < 0) {
    m_lastRefresh = now;
    return;
  }
  const int64_t period = RefreshPeriod();
  const int64_t periods = std::max<int64_t>(1, (now - m_lastRefresh + period - 1) / period);
  m_lastRefresh += periods * period;
  m_clock.SleepUntil(m_lastRefresh);
}

int64_t TSdlDisplay::RefreshPeriod() const {
  SDL_DisplayMode mode;
  const int index = SDL_GetWindowDisplayIndex(m_window);
  int64_t rate = kDefaultRefreshRate;
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0)
    rate = mode.refresh_rate;
  return 1'000'000 / rate;
}

// A present that has just returned did so at a refresh: that blank is the one waited for.
// Otherwise sleep to the next refresh, counted in whole periods from the last one.
void TSdlDisplay::WaitForVerticalBlank() {
  const int64_t period = RefreshPeriod();
  const int64_t now = m_clock.NowMicroseconds();
  if (m_atRefresh && now - m_lastRefresh < period / 4) {
    m_atRefresh = false;
    return;
  }
  if (m_lastRefresh < 0) m_lastRefresh = now;
  const int64_t next = m_lastRefresh + ((now - m_lastRefresh) / period + 1) * period;
  m_clock.SleepUntil(next);
  m_lastRefresh = next;
  m_atRefresh = false;
  m_inBlank = true;
}

}  // namespace platform
}  // namespace quorvane

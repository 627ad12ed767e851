// The display output in the real window: the front surface through the palette, scaled at the
// player's choice of size (the largest whole factor or the largest size, see PlacePicture),
// centred in black, crisp (by a presenter, see sdl_presenter.h). A present waits for the display's
// refresh as page-flipping hardware does, so frames come at the refresh rate; every palette change
// is presented at once.
#pragma once

#include <cstdint>
#include <memory>

#include "quorvane/platform/backend/sdl/sdl_presenter.h"
#include "quorvane/platform/backend/sdl/sdl_window_mode.h"
#include "quorvane/platform/display/display_output.h"
#include "quorvane/platform/display/letterbox.h"
#include "quorvane/platform/system/clock.h"

struct SDL_Window;

namespace quorvane {
inline namespace platform {

class TSdlDisplay final : public TDisplayOutput {
 public:
  // Chooses how the window shows the picture: a GPU renderer waiting for the refresh where
  // there is one, the window's own pixels otherwise.
  TSdlDisplay(SDL_Window* window, TClock& clock, bool windowed = false);
  ~TSdlDisplay() override;
  TSdlDisplay(const TSdlDisplay&) = delete;
  TSdlDisplay& operator=(const TSdlDisplay&) = delete;

  // Full screen at the desktop's resolution, or the whole-factor window; RestoreDisplayMode
  // gives the desktop back.
  void SetDisplayMode(int32_t width, int32_t height) override;
  void RestoreDisplayMode() override;
  void Present(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
               const TPalette& palette) override;
  void WaitForVerticalBlank() override;

  // The window turns black until the first present.
  void Clear();
  // The display's pixel under the window's point (x, y), through the letterbox and the scale
  // of the last present; the point itself, within the window, before any.
  TPoint PicturePointAt(int32_t x, int32_t y) const;
  SDL_Window* Window() const { return m_window; }
  // How big the picture is shown from the next present on.
  void SetPictureSize(TPictureSize size) { m_pictureSize = size; }
  TPictureSize PictureSize() const { return m_pictureSize; }
  TSdlWindowMode& WindowMode() { return m_windowMode; }

 private:
  int64_t RefreshPeriod() const;
  void PaceWithoutVsync();

  SDL_Window* m_window;
  TClock& m_clock;
  TSdlWindowMode m_windowMode;
  std::unique_ptr<TSdlPresenter> m_presenter;
  TShownPicture m_shown;  // where the last present put the picture
  int32_t m_shownWidth = 0, m_shownHeight = 0;
  TPictureSize m_pictureSize = TPictureSize::Best;
  int64_t m_lastRefresh = -1;  // when the last present met a refresh, microseconds
  bool m_atRefresh = false;    // nothing has waited since that present
  bool m_inBlank = false;      // a wait has just slept to a refresh; no present since
};

}  // namespace platform
}  // namespace quorvane

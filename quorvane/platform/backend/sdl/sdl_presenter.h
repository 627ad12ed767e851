// Showing the display's picture in the window, one of two ways chosen when the window's
// display is made. With a GPU, the picture goes through the palette into a 640 x 480 texture
// that the renderer scales, presented at the refresh (no tearing). Without one (a software
// OpenGL such as Mesa's llvmpipe included), the picture goes through the palette straight
// into the window's own pixels at the whole factor, which the window system takes as they
// are: under Xvfb at 2x that took about 0.6 ms a frame against 12 ms through llvmpipe
// (bench/sdl_present.cpp). At a factor that is not whole both show the picture crisp: enlarged
// pixel for pixel by the next whole factor and filtered down linearly, so that only the pixel
// where two of the picture's pixels meet blends.
#pragma once

#include <memory>

#include "quorvane/platform/display/letterbox.h"
#include "quorvane/platform/display/palette_scaler.h"
#include "quorvane/platform/system/palette_entry.h"

struct SDL_Window;

namespace quorvane {
inline namespace platform {

// Where a present put the picture: its rectangle in an output of the given size, in the
// output's pixels (which a high-density screen has more of than the window has points).
struct TShownPicture {
  TRect Place;
  int32_t OutputWidth = 0;
  int32_t OutputHeight = 0;
};

class TSdlPresenter {
 public:
  virtual ~TSdlPresenter() = default;
  // The picture through the palette at the chosen size (see PlacePicture), centred in black;
  // an empty place when nothing could be shown.
  virtual TShownPicture Present(const TScaleSource& picture, const TPalette& palette,
                                TPictureSize size) = 0;
  // The whole window black.
  virtual void Clear() = 0;
  // Whether a present returns at the display's refresh that shows it.
  virtual bool PacedByRefresh() const = 0;
};

// The GPU's way where there is one, the window's pixels otherwise.
std::unique_ptr<TSdlPresenter> MakeSdlPresenter(SDL_Window* window);

}  // namespace platform
}  // namespace quorvane

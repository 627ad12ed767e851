// The game's frame as the benchmarks compose it through the surfaces: the game's pictures
// (assets/images.iml) on the software driver, the backdrop tiled opaque at an offset mid-drift,
// the fighter keyed, the overlay tiled keyed and the frame-rate text on the canvas. Shared by
// surface_frame (Google Benchmark) and frame_timing (a plain harness that builds for the
// browser too).
#pragma once

#include <cstring>
#include <memory>
#include <vector>

#include "game/pictures.h"
#include "quorvane/engine/imagelib/image_set.h"
#include "quorvane/engine/surface/surface.h"
#include "quorvane/engine/surface/surface_scopes.h"
#include "quorvane/platform/display/display_driver.h"
#include "quorvane/platform/framework/graphics.h"

namespace frame_scene {

using namespace quorvane;

constexpr int32_t kScrollX = 37, kScrollY = 91;  // a backdrop offset mid-drift
constexpr int32_t kFighterX = 250, kFighterY = 200;

struct TPictures {
  quorvane::TDGCImages Images;
  int Fighter = 0;  // the first picture of the fighter's size

  TPictures() {
    Images.LoadFromFile(QUORVANE_ASSET_DIR "/images.iml");
    quorvane::ImgHdr hdr;
    for (int i = 0; i < FighterImageCount; ++i) {
      Images.GetImage(i, hdr);
      if (hdr.Width == 135 && hdr.Height == 165) {
        Fighter = i;
        break;
      }
    }
  }
  quorvane::ImgHdr Get(int index) const {
    quorvane::ImgHdr hdr;
    Images.GetImage(index, hdr);
    return hdr;
  }
};

inline const TPictures& Pictures() {
  static const TPictures pictures;
  return pictures;
}

struct TEngineFrame {
  IDirectDraw* Device = nullptr;
  IDirectDrawPalette* Palette = nullptr;
  std::unique_ptr<TDGCSurface> Primary, Back;
  std::vector<std::unique_ptr<TDGCSurface>> Images;

  TEngineFrame() {
    DirectDrawCreate(&Device);
    Device->SetCooperativeLevel(1, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    Device->SetDisplayMode(640, 480, 8);
    Primary = quorvane::TDGCSurface::CreatePrimary(Device);
    Back = quorvane::TDGCSurface::CreateBackBuffer(*Primary);
    Device->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, Pictures().Images.Palette().data(),
                          &Palette);
    Primary->DDSurface()->SetPalette(Palette);
    for (int index : {BackdropImage, Pictures().Fighter, OverlayImage})
      Images.push_back(Surface(index));
  }
  ~TEngineFrame() {
    Images.clear();
    Back.reset();
    Primary.reset();
    Palette->Release();
    Device->Release();
  }
  std::unique_ptr<TDGCSurface> Surface(int index) {
    const quorvane::ImgHdr hdr = Pictures().Get(index);
    auto surface = quorvane::TDGCSurface::CreateOffscreen(Device, hdr.Width, hdr.Height);
    {
      const quorvane::TLockedSurface locked(*surface);
      for (int32_t y = 0; y < hdr.Height; ++y)
        std::memcpy(locked.Pixels() + y * surface->Pitch(),
                    hdr.Bits + y * quorvane::RowStride(hdr.Width), size_t(hdr.Width));
    }
    surface->SetTransparentColor(0);
    return surface;
  }
  void Compose() {
    Back->TileDraw(-kScrollX, -kScrollY, *Images[0], false);
    Back->Draw(kFighterX, kFighterY, *Images[1], true);
    Back->TileDraw(0, 0, *Images[2], true);
    const quorvane::TScopedCanvas canvas(*Back);
    canvas->Font().Color = clBlue;
    canvas->Brush().Color = clYellow;
    canvas->TextOut(0, 0, "60FPS");
  }
};

}  // namespace frame_scene

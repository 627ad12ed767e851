// The software driver observed by the headless backend's probe, an exclusive display mode, and
// helpers that read and write a TDGCSurface's pixels through its own lock. The display's
// set-up is kept here alone so that the tests follow the backend's installation in one place.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "quorvane/engine/surface/surface.h"
#include "quorvane/engine/surface/surface_scopes.h"
#include "quorvane/platform/backend/headless/headless_backend.h"
#include "quorvane/platform/display/display_driver.h"

namespace surface_testing {

using namespace quorvane;

// Width * Height pixels, top row first.
struct TPixels {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint8_t> Values;

  uint8_t& At(int32_t x, int32_t y) { return Values[size_t(y) * size_t(Width) + size_t(x)]; }
  uint8_t At(int32_t x, int32_t y) const { return Values[size_t(y) * size_t(Width) + size_t(x)]; }
};

// A device of the software driver holding an exclusive 640 x 480 x 8 display, which is what
// surfaces are made on; nullptr, with the failure recorded, when the driver refuses. The caller
// releases it.
inline IDirectDraw* OpenExclusiveDisplay() {
  IDirectDraw* dd = nullptr;
  EXPECT_EQ(DirectDrawCreate(&dd), DD_OK);
  if (dd == nullptr) return nullptr;
  if (dd->SetCooperativeLevel(1, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN) != DD_OK ||
      dd->SetDisplayMode(640, 480, 8) != DD_OK) {
    ADD_FAILURE() << "the software driver refused the exclusive 640 x 480 x 8 display";
    dd->Release();
    return nullptr;
  }
  return dd;
}

class SurfaceFixture : public ::testing::Test {
 public:
  void SetUp() override {
    m_dd = OpenExclusiveDisplay();
    ASSERT_NE(m_dd, nullptr);
  }
  void TearDown() override {
    if (m_dd) m_dd->Release();
  }

  std::unique_ptr<TDGCSurface> Offscreen(int32_t width, int32_t height) {
    return quorvane::TDGCSurface::CreateOffscreen(m_dd, width, height);
  }

  static TPixels Read(quorvane::TDGCSurface& surface) {
    TPixels pixels{surface.Width(), surface.Height(), {}};
    const quorvane::TLockedSurface locked(surface);
    const uint8_t* base = locked.Pixels();
    EXPECT_NE(base, nullptr);
    if (!base) return pixels;
    for (int32_t y = 0; y < surface.Height(); ++y)
      pixels.Values.insert(pixels.Values.end(), base + y * surface.Pitch(),
                           base + y * surface.Pitch() + surface.Width());
    return pixels;
  }

  static void Write(quorvane::TDGCSurface& surface, const TPixels& pixels) {
    const quorvane::TLockedSurface locked(surface);
    uint8_t* base = locked.Pixels();
    ASSERT_NE(base, nullptr);
    for (int32_t y = 0; y < surface.Height(); ++y)
      std::copy_n(pixels.Values.begin() + ptrdiff_t(y) * surface.Width(), surface.Width(),
                  base + y * surface.Pitch());
  }

  THeadlessBackend m_backend;
  const TBackendInstallation m_installed{m_backend};
  THeadlessProbe& m_probe = m_backend.DriverProbe();
  IDirectDraw* m_dd = nullptr;
};

}  // namespace surface_testing

// A software driver on the installed headless backend, and helpers to read and write pixels.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "quorvane/platform/backend/headless/headless_backend.h"
#include "quorvane/platform/display/display_driver.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {
namespace testing {

// The cooperative level the screen asks for: exclusive full screen, mode X and Ctrl+Alt+Del
// allowed.
inline constexpr uint32_t kScreenCooperativeFlags =
    DDSCL_ALLOWMODEX | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT | DDSCL_FULLSCREEN;

class DisplayFixture : public ::testing::Test {
 public:
  void SetUp() override { ASSERT_EQ(DirectDrawCreate(&m_directDraw), DD_OK); }

  void TearDown() override {
    for (auto it = m_owned.rbegin(); it != m_owned.rend(); ++it) (*it)->Release();
    if (m_directDraw) m_directDraw->Release();
  }

  // Exclusive 640 x 480 x 8 with a primary and its back buffer, as the screen opens it.
  void OpenDisplay(uint32_t width = 640, uint32_t height = 480) {
    ASSERT_EQ(m_directDraw->SetCooperativeLevel(1, kScreenCooperativeFlags), DD_OK);
    ASSERT_EQ(m_directDraw->SetDisplayMode(width, height, 8), DD_OK);
    DDSURFACEDESC desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    ASSERT_EQ(m_directDraw->CreateSurface(&desc, &m_primary), DD_OK);
    m_owned.push_back(m_primary);
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    ASSERT_EQ(m_primary->GetAttachedSurface(caps, &m_back), DD_OK);
  }

  IDirectDrawSurface* NewOffscreen(uint32_t width, uint32_t height) {
    DDSURFACEDESC desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface* surface = nullptr;
    EXPECT_EQ(m_directDraw->CreateSurface(&desc, &surface), DD_OK);
    if (surface) m_owned.push_back(surface);
    return surface;
  }

  // Gives a surface back before the fixture would.
  void ReleaseOwned(IDirectDrawSurface* surface) {
    std::erase(m_owned, surface);
    surface->Release();
  }

  static TDDResult Fill(IDirectDrawSurface* surface, uint8_t colour, const TRect* rect = nullptr) {
    DDBLTFX fx;
    fx.dwFillColor = colour;
    return surface->Blt(rect, nullptr, rect, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
  }

  // Width * Height pixels, top row first, read through Lock.
  static std::vector<uint8_t> ReadPixels(IDirectDrawSurface* surface) {
    DDSURFACEDESC desc;
    EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT), DD_OK);
    std::vector<uint8_t> pixels;
    if (!desc.lpSurface) return pixels;
    const auto* row = static_cast<const uint8_t*>(desc.lpSurface);
    for (uint32_t y = 0; y < desc.dwHeight; ++y, row += desc.lPitch)
      pixels.insert(pixels.end(), row, row + desc.dwWidth);
    surface->Unlock(desc.lpSurface);
    return pixels;
  }

  // Writes Width * Height pixels, top row first, through Lock.
  static void WritePixels(IDirectDrawSurface* surface, const std::vector<uint8_t>& pixels) {
    DDSURFACEDESC desc;
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT), DD_OK);
    auto* row = static_cast<uint8_t*>(desc.lpSurface);
    for (uint32_t y = 0; y < desc.dwHeight; ++y, row += desc.lPitch)
      std::copy_n(pixels.begin() + y * desc.dwWidth, desc.dwWidth, row);
    surface->Unlock(desc.lpSurface);
  }

  THeadlessBackend m_backend;
  const TBackendInstallation m_installed{m_backend};
  TVirtualClock& m_clock = m_backend.Clock();
  THeadlessOutput& m_output = m_backend.DisplayOutput();
  THeadlessProbe& m_probe = m_backend.DriverProbe();
  IDirectDraw* m_directDraw = nullptr;
  IDirectDrawSurface* m_primary = nullptr;
  IDirectDrawSurface* m_back = nullptr;
  std::vector<IDirectDrawSurface*> m_owned;
};

}  // namespace testing
}  // namespace platform
}  // namespace quorvane

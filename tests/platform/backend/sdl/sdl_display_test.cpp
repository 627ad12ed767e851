// The SDL display output on SDL's dummy video driver (no GPU: the window's own pixels):
// whole-factor nearest-neighbour scaling in black bars, the crisp largest size at the player's
// choice, and the palette lookup.
#include "quorvane/platform/backend/sdl/sdl_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace quorvane {
inline namespace platform {
namespace {

class SdlDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    m_window = SDL_CreateWindow("test", 0, 0, 1300, 1000, 0);
    ASSERT_NE(m_window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (m_window) SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // What the window shows: on the dummy driver, with no GPU, the window's own pixels.
  uint32_t ReadPixel(int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    EXPECT_NE(surface, nullptr) << SDL_GetError();
    uint8_t r = 0, g = 0, b = 0;
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + intptr_t(y) * surface->pitch;
    SDL_GetRGB(reinterpret_cast<const uint32_t*>(row)[x], surface->format, &r, &g, &b);
    return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
  }

  void FillWindow(uint32_t rgb) {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF));
  }

  SDL_Window* m_window = nullptr;
  TVirtualClock m_clock;
};

TEST_F(SdlDisplayTest, PresentShowsThePaletteColoursScaledTwiceAndLetterboxed) {
  TSdlDisplay display(m_window, m_clock);
  TPalette palette{};
  palette[1] = {255, 0, 0, 0};
  palette[2] = {0, 0, 255, 0};
  palette[3] = {10, 200, 30, 0};
  std::vector<uint8_t> pixels(704 * 480, 1);  // pitch 704, as the driver's rounding would give
  pixels[0] = 2;
  pixels[479 * 704 + 639] = 3;
  FillWindow(0xFFFFFF);  // the bars must be painted, not found black
  display.Present(pixels.data(), 640, 480, 704, palette);
  // 1300 x 1000 holds the picture twice: 1280 x 960 at (10, 20).
  EXPECT_EQ(ReadPixel(650, 5), 0x000000u);
  EXPECT_EQ(ReadPixel(650, 995), 0x000000u);
  EXPECT_EQ(ReadPixel(9, 500), 0x000000u);
  EXPECT_EQ(ReadPixel(10, 19), 0x000000u);
  EXPECT_EQ(ReadPixel(10, 20), 0x0000FFu);
  EXPECT_EQ(ReadPixel(11, 21), 0x0000FFu);
  EXPECT_EQ(ReadPixel(12, 20), 0xFF0000u);
  EXPECT_EQ(ReadPixel(1289, 979), 0x0AC81Eu);
  EXPECT_EQ(ReadPixel(1288, 978), 0x0AC81Eu);
  EXPECT_EQ(ReadPixel(1287, 977), 0xFF0000u);
  EXPECT_EQ(ReadPixel(1290, 500), 0x000000u);
}

TEST_F(SdlDisplayTest, AWindowSmallerThanThePictureShowsItScaledDownToFit) {
  SDL_SetWindowSize(m_window, 400, 400);
  TSdlDisplay display(m_window, m_clock);
  TPalette palette{};
  palette[1] = {255, 0, 0, 0};
  std::vector<uint8_t> pixels(640 * 480, 1);
  FillWindow(0xFFFFFF);
  display.Present(pixels.data(), 640, 480, 640, palette);
  // 400 x 300 at (0, 50).
  EXPECT_EQ(ReadPixel(200, 49), 0x000000u);
  EXPECT_EQ(ReadPixel(0, 50), 0xFF0000u);
  EXPECT_EQ(ReadPixel(399, 349), 0xFF0000u);
  EXPECT_EQ(ReadPixel(200, 350), 0x000000u);
}

// A red picture with a blue stripe two pixels wide (columns 321 and 322, whose edges fall inside
// window pixels at 1.97x) in a maximised window on a 1080-line desktop: the picture's rectangle
// at each size, its colours kept inside the source pixels, and along a row only the stripe's
// two edges blended, one window pixel each.
TEST_F(SdlDisplayTest, TheChosenSizeFillsTheWindowCrisply) {
  SDL_SetWindowSize(m_window, 1920, 947);
  TPalette palette{};
  palette[1] = {255, 0, 0, 0};
  palette[2] = {0, 0, 255, 0};
  std::vector<uint8_t> pixels(640 * 480, 1);
  for (int y = 0; y < 480; ++y) pixels[size_t(y) * 640 + 321] = pixels[size_t(y) * 640 + 322] = 2;
  const struct {
    TPictureSize Size;
    int32_t Left, Top, Right, Bottom;  // the picture's rectangle
    int32_t Blended;                   // pixels of a row neither red nor blue
  } cases[] = {
      {TPictureSize::Best, 329, 0, 1591, 947, 2},
      {TPictureSize::Fill, 329, 0, 1591, 947, 2},
      {TPictureSize::Whole, 640, 233, 1280, 713, 0},
  };
  for (const auto& test : cases) {
    TSdlDisplay display(m_window, m_clock);
    display.SetPictureSize(test.Size);
    FillWindow(0xFFFFFF);
    display.Present(pixels.data(), 640, 480, 640, palette);
    const int32_t middle = (test.Top + test.Bottom) / 2;
    EXPECT_EQ(ReadPixel(test.Left - 1, middle), 0x000000u) << int(test.Size);
    EXPECT_EQ(ReadPixel(test.Left, test.Top), 0xFF0000u) << int(test.Size);
    EXPECT_EQ(ReadPixel(test.Right - 1, test.Bottom - 1), 0xFF0000u) << int(test.Size);
    EXPECT_EQ(ReadPixel(test.Right, middle), 0x000000u) << int(test.Size);
    if (test.Top > 0) {
      EXPECT_EQ(ReadPixel(test.Left, test.Top - 1), 0x000000u) << int(test.Size);
    }
    int blended = 0, blue = 0;
    for (int32_t x = test.Left; x < test.Right; ++x) {
      const uint32_t pixel = ReadPixel(x, middle);
      blue += pixel == 0x0000FFu;
      blended += pixel != 0x0000FFu && pixel != 0xFF0000u;
    }
    EXPECT_EQ(blended, test.Blended) << int(test.Size);
    // Two source pixels take 2 x 1.97 window pixels: at least three stay pure blue.
    EXPECT_GE(blue, 2 * (test.Right - test.Left) / 640 - 1) << int(test.Size);
  }
}

TEST_F(SdlDisplayTest, PresentsWithoutVsyncArePacedByTheRefreshOnTheClock) {
  // On the dummy video driver there is no GPU to wait for the refresh.
  TSdlDisplay display(m_window, m_clock);
  std::vector<uint8_t> pixels(64 * 4, 0);
  TPalette palette{};
  display.Present(pixels.data(), 64, 4, 64, palette);
  const int64_t first = m_clock.NowMicroseconds();
  display.Present(pixels.data(), 64, 4, 64, palette);
  const int64_t second = m_clock.NowMicroseconds();
  EXPECT_GE(second - first, 1'000'000 / 240);  // at least one refresh of any display
  display.WaitForVerticalBlank();              // the present just met a refresh
  EXPECT_EQ(m_clock.NowMicroseconds(), second);
  display.WaitForVerticalBlank();
  EXPECT_GT(m_clock.NowMicroseconds(), second);
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

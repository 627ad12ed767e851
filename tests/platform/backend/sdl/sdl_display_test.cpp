// The SDL display output on SDL's dummy video driver (software renderer): letterbox placement,
// whole-factor nearest-neighbour scaling and the palette lookup, read back from the renderer.
#include "platform/backend/sdl/sdl_display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

struct TLetterboxCase {
  int32_t OutputWidth, OutputHeight;
  TRect Expected;
};

TEST(LetterboxRectTest, LargestWholeFactorCentredInBlack) {
  const TLetterboxCase cases[] = {
      {640, 480, {0, 0, 640, 480}},       {1920, 1080, {320, 60, 1600, 1020}},
      {1280, 1024, {0, 32, 1280, 992}},   {2560, 1440, {320, 0, 2240, 1440}},
      {1279, 959, {319, 239, 959, 719}},  {320, 480, {0, 120, 320, 360}},
      {0, 480, {0, 0, 0, 0}},
  };
  for (const TLetterboxCase& test : cases)
    EXPECT_EQ(LetterboxRect(test.OutputWidth, test.OutputHeight, 640, 480), test.Expected)
        << test.OutputWidth << "x" << test.OutputHeight;
}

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

  uint32_t ReadPixel(SDL_Renderer* renderer, int x, int y) {
    uint32_t pixel = 0;
    const SDL_Rect rect{x, y, 1, 1};
    EXPECT_EQ(SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0) << SDL_GetError();
    return pixel & 0xFFFFFF;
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
  display.Present(pixels.data(), 640, 480, 704, palette);
  // 1300 x 1000 holds the picture twice: 1280 x 960 at (10, 20).
  SDL_Renderer* renderer = display.Renderer();
  EXPECT_EQ(ReadPixel(renderer, 9, 500), 0x000000u);
  EXPECT_EQ(ReadPixel(renderer, 10, 19), 0x000000u);
  EXPECT_EQ(ReadPixel(renderer, 10, 20), 0x0000FFu);
  EXPECT_EQ(ReadPixel(renderer, 11, 21), 0x0000FFu);
  EXPECT_EQ(ReadPixel(renderer, 12, 20), 0xFF0000u);
  EXPECT_EQ(ReadPixel(renderer, 1289, 979), 0x0AC81Eu);
  EXPECT_EQ(ReadPixel(renderer, 1288, 978), 0x0AC81Eu);
  EXPECT_EQ(ReadPixel(renderer, 1287, 977), 0xFF0000u);
  EXPECT_EQ(ReadPixel(renderer, 1290, 500), 0x000000u);
}

TEST_F(SdlDisplayTest, PresentsWithoutVsyncArePacedByTheRefreshOnTheClock) {
  // The dummy video driver's renderer is the software one, which presents at once.
  TSdlDisplay display(m_window, m_clock);
  std::vector<uint8_t> pixels(64 * 4, 0);
  TPalette palette{};
  display.Present(pixels.data(), 64, 4, 64, palette);
  const int64_t first = m_clock.NowMicroseconds();
  display.Present(pixels.data(), 64, 4, 64, palette);
  const int64_t second = m_clock.NowMicroseconds();
  EXPECT_GE(second - first, 1'000'000 / 240);  // at least one refresh of any display
  display.WaitForVerticalBlank();               // the present just met a refresh
  EXPECT_EQ(m_clock.NowMicroseconds(), second);
  display.WaitForVerticalBlank();
  EXPECT_GT(m_clock.NowMicroseconds(), second);
}

}  // namespace
}  // namespace platform

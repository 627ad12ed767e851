// The web display's frame exchange: the page takes each new frame once, in the canvas's byte
// order, and reads it without a lock while the game presents into the other buffer.
#include "quorvane/platform/backend/web/web_display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace quorvane {
inline namespace platform {
namespace {

constexpr int32_t kWidth = 64, kHeight = 48, kPitch = 128;

// Every pixel palette index `index`; the bytes past each row's width are another index, which
// must never reach the page.
std::vector<uint8_t> Uniform(uint8_t index) {
  std::vector<uint8_t> pixels(size_t(kPitch) * kHeight, uint8_t(index + 1));
  for (int32_t y = 0; y < kHeight; ++y)
    std::fill_n(pixels.begin() + ptrdiff_t(y) * kPitch, kWidth, index);
  return pixels;
}

TPalette Ramp() {
  TPalette palette{};
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = {.peRed = uint8_t(i), .peGreen = uint8_t(255 - i), .peBlue = uint8_t(i / 2)};
  return palette;
}

// The palette index whose canvas pixel (red, green, blue, opaque) every pixel of the frame is,
// or -1 when the pixels differ or are no entry of Ramp().
int UniformIndex(const uint8_t* frame) {
  const uint8_t first[4] = {frame[0], frame[1], frame[2], frame[3]};
  if (first[1] != uint8_t(255 - first[0]) || first[2] != first[0] / 2 || first[3] != 255) return -1;
  for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i)
    if (std::memcmp(frame + 4 * i, first, 4) != 0) return -1;
  return first[0];
}

void Present(TWebDisplay& display, uint8_t index) {
  display.Present(Uniform(index).data(), kWidth, kHeight, kPitch, Ramp());
}

// Without a page refreshing, each present returns after the display's fallback period.
TEST(WebDisplayTest, EachNewFrameIsTakenOnceInTheCanvasByteOrder) {
  TWebDisplay display;
  int32_t width = 0, height = 0;
  EXPECT_EQ(display.TakeFrame(width, height), nullptr) << "nothing presented yet";
  Present(display, 7);
  const uint8_t* frame = display.TakeFrame(width, height);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
  EXPECT_EQ(UniformIndex(frame), 7);
  EXPECT_EQ(display.TakeFrame(width, height), nullptr) << "the same frame taken twice";
}

TEST(WebDisplayTest, ATakenFrameStaysAsItWasWhileTheGamePresentsTheNext) {
  TWebDisplay display;
  int32_t width = 0, height = 0;
  Present(display, 7);
  const uint8_t* taken = display.TakeFrame(width, height);
  ASSERT_NE(taken, nullptr);
  Present(display, 9);
  EXPECT_EQ(UniformIndex(taken), 7);
  const uint8_t* next = display.TakeFrame(width, height);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(UniformIndex(next), 9);
}

// The game presents frame after frame while the page refreshes and takes them, as the two
// threads of the browser build do: every frame the page reads is whole, and they come in order.
TEST(WebDisplayTest, ThePageReadsWholeFramesInOrderWhileTheGamePresents) {
  TWebDisplay display;
  constexpr int kFrames = 120;
  std::atomic<bool> presenting = true;
  std::thread game([&] {
    for (int i = 1; i <= kFrames; ++i) Present(display, uint8_t(i));
    presenting = false;
  });
  int last = 0, torn = 0, backwards = 0, taken = 0;
  for (bool more = true; more;) {
    more = presenting;  // read before the take, so the last frame is taken too
    display.Refresh();
    int32_t width = 0, height = 0;
    if (const uint8_t* frame = display.TakeFrame(width, height)) {
      ++taken;
      const int index = UniformIndex(frame);
      if (index < 0) ++torn;
      if (index >= 0 && index <= last) ++backwards;
      last = std::max(last, index);
    }
  }
  game.join();
  EXPECT_EQ(torn, 0);
  EXPECT_EQ(backwards, 0);
  EXPECT_EQ(last, kFrames);
  EXPECT_GT(taken, 1);
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

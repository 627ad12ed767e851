// The game's frame as the headless display shows it: the backdrop's drift, the fighter at and
// past the edges, the overlay in front of him, the frame-rate text over everything, and the
// frame counter shared with the timer's worker thread.
#include "game/frame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "game/pictures.h"
#include "quorvane/engine/imagelib/image_format.h"
#include "quorvane/engine/imagelib/image_set.h"
#include "quorvane/platform/framework/canvas.h"
#include "quorvane/platform/system/multimedia_timer.h"
#include "tests/game/form1_fixture.h"

using namespace quorvane;

namespace {

constexpr int32_t kWidth = 640, kHeight = 480;
constexpr uint8_t kYellow = 251, kBlue = 252;

// A library picture's pixel rows, read straight from the image set.
struct TPicture {
  ImgHdr Header;
  uint8_t At(int32_t x, int32_t y) const { return Header.Bits[y * RowStride(Header.Width) + x]; }
  bool Covers(int32_t x, int32_t y) const {
    return x >= 0 && y >= 0 && x < Header.Width && y < Header.Height;
  }
};

TPicture Picture(int32_t index) {
  TPicture picture;
  Form1->DGCImageLib1->Images()->GetImage(index, picture.Header);
  return picture;
}

int32_t Wrap(int32_t value, int32_t size) { return ((value % size) + size) % size; }

// Where the frame comes from, taken before it is composed.
struct TFrameInputs {
  int32_t ScrollX, ScrollY, Sprite, FighterX, FighterY;
};

TFrameInputs CurrentInputs() {
  const TGameState& s = GameState;
  return {.ScrollX = s.ScrollX,
          .ScrollY = s.ScrollY,
          .Sprite = s.Sprite,
          .FighterX = s.X,
          .FighterY = s.Y - s.JumpHeight};
}

// What each pixel of the frame should be, the text aside, and which layer put it there.
enum class TLayer { Backdrop, Fighter, Overlay };
struct TExpectedPixel {
  uint8_t Index;
  TLayer Layer;
  bool OverlayHidesFighter;
};

// The three pictures of a frame, and where they go.
struct TLayers {
  TFrameInputs In;
  TPicture Backdrop = Picture(BackdropImage);
  TPicture Fighter = Picture(In.Sprite);
  TPicture Overlay = Picture(OverlayImage);
};

TExpectedPixel ExpectedPixel(const TLayers& layers, int32_t x, int32_t y) {
  const TPicture& backdrop = layers.Backdrop;
  const TPicture& fighter = layers.Fighter;
  const TPicture& overlay = layers.Overlay;
  TExpectedPixel pixel{.Index = backdrop.At(Wrap(x + layers.In.ScrollX, backdrop.Header.Width),
                                            Wrap(y + layers.In.ScrollY, backdrop.Header.Height)),
                       .Layer = TLayer::Backdrop,
                       .OverlayHidesFighter = false};
  const int32_t fx = x - layers.In.FighterX, fy = y - layers.In.FighterY;
  const bool fighterShows = fighter.Covers(fx, fy) && fighter.At(fx, fy) != 0;
  if (fighterShows) pixel = {fighter.At(fx, fy), TLayer::Fighter, false};
  const uint8_t front = overlay.At(x % overlay.Header.Width, y % overlay.Header.Height);
  if (front != 0) pixel = {front, TLayer::Overlay, fighterShows};
  return pixel;
}

// The box the frame-rate text covers, and its pixels as the platform's canvas writes that
// text blue on yellow in the game's palette.
struct TTextBox {
  int32_t Width, Height;
  std::vector<uint8_t> Pixels;  // Width * Height
};

TTextBox ReferenceText(const std::string& text) {
  std::vector<uint8_t> pixels(size_t(kWidth) * kHeight, 0);
  TDeviceContext dc{.Pixels = pixels.data(),
                    .Pitch = kWidth,
                    .Width = kWidth,
                    .Height = kHeight,
                    .Palette = Form1->DGCImageLib1->Images()->Palette()};
  TCanvas canvas;
  canvas.SetHandle(&dc);
  canvas.Font().Color = clBlue;
  canvas.Brush().Color = clYellow;
  canvas.TextOut(0, 0, text);
  TTextBox box{int32_t(canvas.TextWidth(text)), canvas.TextHeight(text), {}};
  for (int32_t y = 0; y < box.Height; ++y)
    for (int32_t x = 0; x < box.Width; ++x) box.Pixels.push_back(pixels[y * kWidth + x]);
  return box;
}

// The fighter's opaque pixels that landed in a checked frame: seen, or hidden by the overlay.
struct TFrameTally {
  int FighterSeen = 0;
  int FighterHidden = 0;
  int FighterDrawn() const { return FighterSeen + FighterHidden; }
};

// Compares the captured frame with the layers composed by hand from the same inputs, and its
// top-left corner with the frame-rate text.
TFrameTally ExpectFrame(const THeadlessFrame& frame, const TFrameInputs& in,
                        const std::string& text) {
  TFrameTally tally;
  const TLayers layers{.In = in};
  const TTextBox box = ReferenceText(text);
  EXPECT_EQ(frame.Width, kWidth);
  EXPECT_EQ(frame.Height, kHeight);
  int mismatches = 0;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) {
      const bool inBox = x < box.Width && y < box.Height;
      const TExpectedPixel want = ExpectedPixel(layers, x, y);
      const uint8_t expected = inBox ? box.Pixels[y * box.Width + x] : want.Index;
      if (frame.At(x, y) != expected && ++mismatches <= 5)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(frame.At(x, y)) << ", not "
                      << int(expected) << (inBox ? " of the text" : "");
      if (inBox) continue;
      tally.FighterSeen += want.Layer == TLayer::Fighter;
      tally.FighterHidden += want.OverlayHidesFighter;
    }
  EXPECT_EQ(mismatches, 0);
  return tally;
}

class FrameTest : public Form1Test {
 protected:
  // Composes one frame from the current state and checks what the display shows.
  TFrameTally ComposeAndExpect(const std::string& text) {
    const TFrameInputs inputs = CurrentInputs();
    ComposeFrames(1);
    return ExpectFrame(backend.DisplayOutput().Frame(), inputs, text);
  }
};

// With the game's 118 x 174 backdrop the offsets step by 5 and 8 and wrap to 0 after 24 and
// 22 frames, never to the remainder.
TEST_F(FrameTest, TheBackdropDriftsAndWrapsToZero) {
  ShowAndActivate();
  ASSERT_EQ(Picture(BackdropImage).Header.Width, 118);
  ASSERT_EQ(Picture(BackdropImage).Header.Height, 174);
  std::vector<int32_t> xs, ys, expectedXs, expectedYs;
  for (int frame = 1; frame <= 25; ++frame) {
    ComposeFrames(1);
    xs.push_back(GameState.ScrollX);
    ys.push_back(GameState.ScrollY);
    expectedXs.push_back(frame % 24 * 5);
    expectedYs.push_back(frame % 22 * 8);
  }
  EXPECT_EQ(xs, expectedXs);
  EXPECT_EQ(ys, expectedYs);
  EXPECT_EQ(GameState.FrameCount, 25);
}

// A step is a twentieth of the tile, rounded down: a tile under 20 pixels never drifts that
// way, wherever the offset stands.
TEST(AdvanceScroll, StepsATwentiethOfTheTileAndWrapsToZero) {
  struct TCase {
    int32_t TileWidth, TileHeight, StartX, StartY, Frames, EndX, EndY;
  };
  for (const TCase c : {TCase{19, 19, 0, 0, 50, 0, 0}, TCase{19, 174, 7, 0, 22, 7, 0},
                        TCase{118, 1, 0, 0, 23, 115, 0}, TCase{20, 40, 0, 0, 19, 19, 38},
                        TCase{20, 40, 0, 0, 20, 0, 0}, TCase{118, 174, 117, 173, 1, 0, 0}}) {
    GameState.ScrollX = c.StartX;
    GameState.ScrollY = c.StartY;
    for (int i = 0; i < c.Frames; ++i) AdvanceScroll(c.TileWidth, c.TileHeight);
    EXPECT_EQ(GameState.ScrollX, c.EndX) << c.TileWidth << " x " << c.TileHeight;
    EXPECT_EQ(GameState.ScrollY, c.EndY) << c.TileWidth << " x " << c.TileHeight;
  }
  GameState.ScrollX = GameState.ScrollY = 0;
}

// Every pixel: the backdrop from the scroll offsets, the fighter at (X, Y - JumpHeight) keyed,
// the overlay keyed over both; a picture reaching past an edge is cut there, one wholly
// outside is left out, and nothing is reported.
TEST_F(FrameTest, TheFighterStandsBetweenBackdropAndOverlayAndIsCutAtTheEdges) {
  struct TCase {
    const char* Where;
    int16_t Sprite;
    int32_t X, Y, JumpHeight;
    bool Shown;
  };
  ShowAndActivate();
  for (const TCase c :
       {TCase{"in the middle, lifted", 3, 250, 300, 40, true},
        TCase{"lowered", 8, 250, 200, -30, true}, TCase{"past the top-left", 0, -60, -50, 0, true},
        TCase{"past the bottom-right", 6, 580, 300, -100, true},
        TCase{"jumped out at the top", 5, 100, 100, 400, false},
        TCase{"wholly left", 1, -500, 200, 0, false},
        TCase{"at the bottom-right corner", 19, 640, 480, 0, false}}) {
    GameState.Sprite = c.Sprite;
    GameState.X = c.X;
    GameState.Y = c.Y;
    GameState.JumpHeight = c.JumpHeight;
    const TFrameTally tally = ComposeAndExpect("0FPS");
    EXPECT_EQ(tally.FighterDrawn() > 0, c.Shown) << c.Where;
  }
  EXPECT_TRUE(backend.Reports().empty());
}

// Where the overlay is opaque it shows, not the fighter, and the text covers both.
TEST_F(FrameTest, TheOverlayHidesTheFighterAndTheTextCoversEverything) {
  ShowAndActivate();
  GameState.Sprite = 3;
  GameState.X = 250;
  GameState.Y = 250;
  EXPECT_GT(ComposeAndExpect("0FPS").FighterHidden, 0) << "the overlay's opaque parts reach him";
  GameState.X = GameState.Y = 0;
  const TFrameTally corner = ComposeAndExpect("0FPS");
  EXPECT_GT(corner.FighterSeen, 0);
  const THeadlessFrame frame = backend.DisplayOutput().Frame();
  EXPECT_EQ(frame.At(0, 0), kYellow);
  EXPECT_EQ(frame.Palette[kYellow], (TPaletteEntry{255, 255, 0, 0}));
  EXPECT_EQ(frame.Palette[kBlue], (TPaletteEntry{0, 0, 255, 0}));
}

// Until the first sample the figure is 0; each sample then shows the frames of its period.
TEST_F(FrameTest, TheFirstSecondShowsZeroThenEachSampleItsFrameCount) {
  ShowAndActivate();
  for (int frame = 0; frame < 30; ++frame) ComposeAndExpect("0FPS");
  const TTextBox zero = ReferenceText("0FPS");
  int blue = 0, yellow = 0;
  for (uint8_t pixel : zero.Pixels) {
    blue += pixel == kBlue;
    yellow += pixel == kYellow;
  }
  EXPECT_GT(blue, 0);
  EXPECT_GT(yellow, blue) << "blue letters on a yellow box";
  EXPECT_EQ(blue + yellow, int(zero.Pixels.size())) << "nothing but the two colours in the box";

  FirePeriodicTimers(1);
  ComposeAndExpect("30FPS");
  GameState.FrameCount = 1234;
  FirePeriodicTimers(1);
  ComposeAndExpect("1234FPS");
  EXPECT_EQ(GameState.FrameCount, 1);
}

// The worker thread samples while the main thread composes; every frame lands in exactly one
// sample or in the count still open.
TEST_F(FrameTest, SamplingWhileComposingLosesNoFrame) {
  ShowAndActivate();
  std::atomic<bool> stop = false;
  std::atomic<int> samples = 0;
  int64_t sampled = 0;
  std::thread sampler([&] {
    while (!stop) {
      FirePeriodicTimers(1);
      sampled += GameState.FramesPerSecond.load();
      ++samples;
    }
  });
  int composed = 0;
  while (composed < 200 || samples < 20) {
    ComposeFrames(1);
    ++composed;
  }
  stop = true;
  sampler.join();
  EXPECT_EQ(sampled + GameState.FrameCount.load(), composed);
}

}  // namespace

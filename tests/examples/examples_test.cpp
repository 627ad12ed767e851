// The examples run headless (--script), each frame they show checked pixel by pixel against
// what the example must draw.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "examples/paint/paint_layout.h"
#include "examples/sprites/motion.h"
#include "quorvane/platform/files/png_file.h"
#include "quorvane/platform/framework/bitmap_font.h"
#include "tests/support/command_output.h"
#include "tests/support/scratch_folder.h"

using namespace quorvane;
using testing_support::RunCommand;

namespace {

// The display's size in its default mode, which every example opens.
constexpr int32_t ScreenWidth = 640, ScreenHeight = 480;
constexpr TArea DisplayArea = {.Width = ScreenWidth, .Height = ScreenHeight};

class ExamplesTest : public testing::Test {
 protected:
  // Runs program headless on the script's lines; returns its status, and the output on failure.
  int Run(const std::string& program, const std::vector<std::string>& lines) {
    std::ofstream script(scratch.Path("script"));
    for (const std::string& line : lines) script << line << "\n";
    script.close();
    const auto [status, output] =
        RunCommand("cd '" + scratch.Path() + "' && '" + program + "' --script script 2>&1");
    EXPECT_EQ(status, 0) << output;
    printed = output;
    return status;
  }

  TPngImage Shot(const std::string& name) const {
    TPngImage image = ReadPngFile(scratch.Path(name));
    EXPECT_TRUE(image.Indexed);
    EXPECT_EQ(image.Width, ScreenWidth);
    EXPECT_EQ(image.Height, ScreenHeight);
    return image;
  }

  testing_support::TScratchFolder scratch{"examples"};
  std::string printed;  // what the last run printed
};

uint8_t At(const TPngImage& image, int32_t x, int32_t y) {
  return image.Pixels[size_t(y) * size_t(image.Width) + size_t(x)];
}

bool SameColour(const TRgba& a, const TRgba& b) { return a.R == b.R && a.G == b.G && a.B == b.B; }

// A rectangle, Right and Bottom one past its edge.
struct TBox {
  int32_t Left, Top, Right, Bottom;
  bool Holds(int32_t x, int32_t y) const {
    return x >= Left && x < Right && y >= Top && y < Bottom;
  }
};

// Where a line of text written from (left, top) in index text over a box in index under ends:
// one past its box's right edge.
int32_t TextRight(const TPngImage& image, int32_t left, int32_t top, uint8_t text, uint8_t under) {
  int32_t right = left;
  while (right < image.Width && (At(image, right, top) == text || At(image, right, top) == under))
    ++right;
  return right;
}

// Every pixel outside box is expected(x, y); inside it, each is one of the text's two indexes
// and there are at least minText of text; returns how many pixels differ from expected outside.
template <class TExpected>
int CheckFrame(const TPngImage& image, TExpected expected, TBox box, uint8_t text, uint8_t under,
               int minText) {
  int wrong = 0, written = 0;
  for (int32_t y = 0; y < image.Height; ++y)
    for (int32_t x = 0; x < image.Width; ++x) {
      const uint8_t pixel = At(image, x, y);
      if (!box.Holds(x, y)) {
        wrong += pixel != expected(x, y);
      } else {
        EXPECT_TRUE(pixel == text || pixel == under) << x << ", " << y << ": " << int(pixel);
        written += pixel == text;
      }
    }
  EXPECT_GE(written, minText);
  return wrong;
}

TEST_F(ExamplesTest, HelloWritesItsGreetingOnBlueAndEscapeEndsIt) {
  ASSERT_EQ(Run(HELLO, {"show", "activate", "idle 2", "shot hello.png", "down Escape", "idle 5"}),
            0);
  const TPngImage frame = Shot("hello.png");
  // The default palette's blue (252) and yellow (251).
  EXPECT_TRUE(SameColour(frame.Palette[252], {.R = 0, .G = 0, .B = 255}));
  EXPECT_TRUE(SameColour(frame.Palette[251], {.R = 255, .G = 255, .B = 0}));
  const int wrong = CheckFrame(
      frame, [](int32_t, int32_t) { return 252; }, {200, 233, 440, 246}, 251, 252, 100);
  EXPECT_EQ(wrong, 0);
}

TEST_F(ExamplesTest, PalettesCyclesItsRampAndFadesOutAndIn) {
  ASSERT_EQ(
      Run(PALETTES, {"show", "activate", "idle", "shot 1.png", "idle", "shot 2.png", "down Space",
                     "up Space", "shot out.png", "down Space", "up Space", "shot in.png"}),
      0);
  const TPngImage first = Shot("1.png"), second = Shot("2.png");
  const TPngImage out = Shot("out.png"), in = Shot("in.png");
  const auto band = [](int32_t x, int32_t y) { return uint8_t(16 + (x + y) / 8 % 64); };
  for (const TPngImage* frame : {&first, &second, &out, &in}) {
    // The text's box: white on black from (8, 8), one 13-pixel line.
    const int32_t right = TextRight(*frame, 8, 8, 255, 0);
    EXPECT_GT(right, 150);
    EXPECT_EQ(CheckFrame(*frame, band, {8, 8, right, 21}, 255, 0, 100), 0);
  }
  // The pixels stay; the ramp's colours move one entry a frame, and there are 64 of them.
  std::set<std::tuple<int, int, int>> colours;
  for (int i = 0; i < 64; ++i) {
    const TRgba& now = second.Palette[16 + i];
    EXPECT_TRUE(SameColour(now, first.Palette[16 + (i + 1) % 64])) << i;
    colours.insert({now.R, now.G, now.B});
  }
  EXPECT_EQ(colours.size(), 64u);
  // Faded out: every entry black; faded in again: the palette as it was before the fade.
  for (int i = 0; i < 256; ++i) {
    EXPECT_TRUE(SameColour(out.Palette[i], {})) << i;
    EXPECT_TRUE(SameColour(in.Palette[i], second.Palette[i])) << i;
  }
}

// The sprites example's frame number frame as it must look: the tile repeated from the top-left
// corner, then each ball and the ship with their colour key (index 0) left out.
class TSpritesScene {
 public:
  TSpritesScene()
      : m_tile(ReadPngFile(SPRITE_PICTURES "/00-tile.png")),
        m_ball(ReadPngFile(SPRITE_PICTURES "/01-ball.png")),
        m_ship(ReadPngFile(SPRITE_PICTURES "/02-ship.png")) {}

  std::vector<uint8_t> Frame(int frame, TPlace ship) const {
    std::vector<uint8_t> pixels(size_t(ScreenWidth) * ScreenHeight);
    for (int32_t y = 0; y < ScreenHeight; ++y)
      for (int32_t x = 0; x < ScreenWidth; ++x)
        pixels[size_t(y) * ScreenWidth + x] = At(m_tile, x % m_tile.Width, y % m_tile.Height);
    for (int ball = 0; ball < BallCount; ++ball)
      Put(pixels, m_ball, BallPosition(ball, frame, DisplayArea));
    Put(pixels, m_ship, ship);
    return pixels;
  }
  const std::vector<TRgba>& Palette() const { return m_tile.Palette; }

 private:
  static void Put(std::vector<uint8_t>& pixels, const TPngImage& sprite, TPlace at) {
    for (int32_t y = 0; y < sprite.Height; ++y)
      for (int32_t x = 0; x < sprite.Width; ++x)
        if (const uint8_t pixel = At(sprite, x, y); pixel != 0)
          pixels[size_t(at.Y + y) * ScreenWidth + size_t(at.X + x)] = pixel;
  }

  TPngImage m_tile, m_ball, m_ship;
};

TEST_F(ExamplesTest, SpritesBounceOverTheTilesTheShipMovesAndTheFrameRateShows) {
  ASSERT_EQ(Run(SPRITES, {"show", "activate", "idle 3", "shot 1.png", "down Right", "idle 10",
                          "up Right", "shot 2.png", "hires", "idle", "shot 3.png"}),
            0);
  const TSpritesScene scene;
  const TPlace start = ShipStart(DisplayArea);  // the middle of the screen, near its bottom
  EXPECT_EQ(start, (TPlace{.X = 304, .Y = 440}));
  const struct {
    const char* shot;
    int frame;
    TPlace ship;
  } frames[] = {
      {"1.png", 2, start},
      {"2.png", 12, {.X = start.X + 10 * ShipStep, .Y = start.Y}},
      {"3.png", 13, {.X = start.X + 10 * ShipStep, .Y = start.Y}},
  };
  std::vector<std::vector<uint8_t>> boxes;
  for (const auto& f : frames) {
    const TPngImage shot = Shot(f.shot);
    // "N FPS", white on black in the top-left corner.
    const TBox frameRate{0, 0, TextRight(shot, 0, 0, 255, 0), 13};
    EXPECT_GT(frameRate.Right, 20);
    const std::vector<uint8_t> expected = scene.Frame(f.frame, f.ship);
    const int wrong = CheckFrame(
        shot, [&](int32_t x, int32_t y) { return expected[size_t(y) * ScreenWidth + x]; },
        frameRate, 255, 0, 20);
    EXPECT_EQ(wrong, 0) << f.shot;
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(SameColour(shot.Palette[i], scene.Palette()[i])) << i;
    boxes.push_back({});
    for (int32_t y = frameRate.Top; y < frameRate.Bottom; ++y)
      for (int32_t x = frameRate.Left; x < frameRate.Right; ++x)
        boxes.back().push_back(At(shot, x, y));
  }
  // The timer's second went by before the last frame: its count shows instead of 0.
  EXPECT_EQ(boxes[0], boxes[1]);
  EXPECT_NE(boxes[1], boxes[2]);
}

// The paint example's picture as it must look: the panel with the chosen swatch and sticker
// framed and the brush's square, then the marks in order on the paper (lines with a square
// brush, stickers), then the pointer's cell over everything.
class TPaintScene {
 public:
  TPaintScene() : m_pixels(size_t(ScreenWidth) * ScreenHeight, paint::kPaper) {}

  void Panel(int32_t colour, int32_t sticker, int32_t brush) {
    Fill({0, 0, ScreenWidth, paint::kPanelHeight}, paint::kPanel);
    Fill({0, paint::kPanelHeight - 1, ScreenWidth, paint::kPanelHeight}, paint::kEdge);
    for (int32_t i = 0; i < paint::kColourCount; ++i)
      Fill(paint::SwatchRect(i), uint8_t(paint::kFirstColour + i));
    for (int32_t i = 0; i < paint::kStickerCount; ++i)
      Cell(i, paint::StickerRect(i).Left, paint::StickerRect(i).Top, 0);
    Frame(paint::FrameAround(paint::SwatchRect(colour)));
    Frame(paint::FrameAround(paint::StickerRect(sticker)));
    Fill(paint::kBrushWell, paint::kPaper);
    Fill(paint::BrushRect(brush), uint8_t(paint::kFirstColour + colour));
  }
  // A line whose every pixel is on a row, a column or a diagonal, drawn with a square brush.
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour, int32_t brush) {
    const int32_t steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int32_t t = 0; t <= steps; ++t) {
      const int32_t x = x1 + (x2 - x1) * t / std::max(steps, 1);
      const int32_t y = y1 + (y2 - y1) * t / std::max(steps, 1);
      Fill({x, y, x + brush, y + brush}, uint8_t(paint::kFirstColour + colour),
           paint::kPanelHeight);
    }
  }
  void Sticker(int32_t sticker, int32_t x, int32_t y) {
    Cell(sticker, x - paint::kCell / 2, y - paint::kCell / 2, paint::kPanelHeight);
  }
  void Pointer(int32_t x, int32_t y) {
    Cell(paint::kPointerCell, x - paint::kPointerHotSpot, y - paint::kPointerHotSpot, 0);
  }
  uint8_t operator()(int32_t x, int32_t y) const { return m_pixels[size_t(y) * ScreenWidth + x]; }

 private:
  void Put(int32_t x, int32_t y, uint8_t index, int32_t top) {
    if (x >= 0 && x < ScreenWidth && y >= top && y < ScreenHeight)
      m_pixels[size_t(y) * ScreenWidth + x] = index;
  }
  void Fill(TRect rect, uint8_t index, int32_t top = 0) {
    for (int32_t y = rect.Top; y < rect.Bottom; ++y)
      for (int32_t x = rect.Left; x < rect.Right; ++x) Put(x, y, index, top);
  }
  void Frame(TRect rect) {
    Fill({rect.Left, rect.Top, rect.Right, rect.Top + 1}, paint::kEdge);
    Fill({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom}, paint::kEdge);
    Fill({rect.Left, rect.Top, rect.Left + 1, rect.Bottom}, paint::kEdge);
    Fill({rect.Right - 1, rect.Top, rect.Right, rect.Bottom}, paint::kEdge);
  }
  void Cell(int32_t cell, int32_t left, int32_t top, int32_t clipTop) {
    for (int32_t y = 0; y < paint::kCell; ++y)
      for (int32_t x = 0; x < paint::kCell; ++x)
        if (const uint8_t pixel = paint::SheetPixel(cell, x, y); pixel != paint::kClear)
          Put(left + x, top + y, pixel, clipTop);
  }

  std::vector<uint8_t> m_pixels;
};

// The pointer picks a swatch and a sticker, the wheel sizes the brush both ways, the left button
// paints a corner and a diagonal, the right one stamps a sticker that the panel cuts off; a typed
// name with one letter taken back signs the picture. Delete clears the paper.
TEST_F(ExamplesTest, PaintPicksPaintsStampsAndSignsWithThePointerAndTypedText) {
  ASSERT_EQ(Run(PAINT, {"show",          "activate",     "idle 2",         "mouse 183 20",
                        "mousedown",     "mouseup",                        // swatch 5 (blue)
                        "mouse 342 20",  "mousedown",    "mouseup",        // sticker 1 (the heart)
                        "wheel 3",       "wheel -2",                       // the brush: 2, 5, 3
                        "mouse 100 200", "mousedown",    "mouse 300 200",  // a corner, held
                        "mouse 300 400", "mouseup",      "mouse 420 60",   "mousedown right",
                        "mouseup right",  // half a heart
                        "mouse 200 100", "mousedown",    "mouse 250 150",  "mouseup",
                        "wheel 10",  // the largest brush
                        "mouse 631 470", "type Zoë Lee", "down Backspace", "up Backspace",
                        "down Enter",    "up Enter",     "idle",           "shot 1.png",
                        "down Delete",   "up Delete",    "idle",           "shot 2.png"}),
            0);
  EXPECT_NE(printed.find("{\"trace\":\"Signed by Zoë Le\"}"), std::string::npos) << printed;
  TPaintScene painted, cleared;
  for (TPaintScene* scene : {&painted, &cleared}) scene->Panel(5, 1, paint::kLargestBrush);
  painted.Line(100, 200, 100, 200, 5, 3);
  painted.Line(100, 200, 300, 200, 5, 3);
  painted.Line(300, 200, 300, 400, 5, 3);
  painted.Sticker(1, 420, 60);
  painted.Line(200, 100, 200, 100, 5, 3);
  painted.Line(200, 100, 250, 150, 5, 3);
  for (TPaintScene* scene : {&painted, &cleared}) scene->Pointer(631, 470);
  const std::string name = "By Zo? Le_";  // the font's '?' for the letter it lacks
  for (const auto& [shot, scene] : {std::pair{"1.png", &painted}, {"2.png", &cleared}}) {
    const TPngImage frame = Shot(shot);
    const uint8_t under = At(frame, paint::kNameLeft, paint::kNameTop);
    EXPECT_TRUE(SameColour(frame.Palette[under], {})) << "black under the name";
    const TBox box{paint::kNameLeft, paint::kNameTop,
                   paint::kNameLeft + int32_t(FontTextWidth(name)),
                   paint::kNameTop + kFontLineHeight};
    EXPECT_EQ(TextRight(frame, box.Left, box.Top, paint::kEdge, under), box.Right) << shot;
    EXPECT_EQ(CheckFrame(frame, *scene, box, paint::kEdge, under, 30), 0) << shot;
    EXPECT_TRUE(SameColour(frame.Palette[paint::kFirstColour + 5], {.R = 50, .G = 110, .B = 220}));
  }
}

// The ship's hum starts with the display, and the first sounding balls to reach an edge click
// from the screen's right, where they bounce: ball 3 in frame 82, ball 2 in frame 141.
TEST_F(ExamplesTest, SpritesHumAndClickAtTheirBounces) {
  std::ofstream(scratch.Path("script")) << "show\nactivate\nidle 150\n";
  const auto [status, output] =
      RunCommand("cd '" + scratch.Path() + "' && '" SPRITES "' --script script");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(output,
            "{\"sound\":\"play\",\"name\":\"hum\",\"voice\":1,\"volume\":0.5,\"pan\":0,"
            "\"loop\":true}\n"
            "{\"sound\":\"play\",\"name\":\"bounce\",\"voice\":2,\"volume\":0.6,\"pan\":0."
            "915625,\"loop\":false}\n"
            "{\"sound\":\"play\",\"name\":\"bounce\",\"voice\":3,\"volume\":0.6,\"pan\":0."
            "921875,\"loop\":false}\n");
  EXPECT_TRUE(BallBounces(3, 82, DisplayArea) && !BallBounces(3, 81, DisplayArea));
}

}  // namespace

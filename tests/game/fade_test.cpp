// The start-up fade, which holds a black display from the first activation to the first
// frame, and the Escape exit, which fades the last frame out and ends the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/key_history.h"
#include "game/keys.h"
#include "tests/game/form1_fixture.h"

using namespace quorvane;

namespace {

bool Black(const TPaletteEntry& e) { return e.peRed == 0 && e.peGreen == 0 && e.peBlue == 0; }

bool AllBlack(const TPalette& palette) {
  return std::all_of(palette.begin(), palette.end(), Black);
}

bool SameColours(const TPalette& a, const TPalette& b) {
  return std::equal(a.begin(), a.end(), b.begin(),
                    [](const TPaletteEntry& x, const TPaletteEntry& y) {
                      return x.peRed == y.peRed && x.peGreen == y.peGreen && x.peBlue == y.peBlue;
                    });
}

bool NoBrighterThan(const TPalette& later, const TPalette& earlier) {
  for (size_t i = 0; i < later.size(); ++i)
    if (later[i].peRed > earlier[i].peRed || later[i].peGreen > earlier[i].peGreen ||
        later[i].peBlue > earlier[i].peBlue)
      return false;
  return true;
}

using FadeTest = Form1Test;

// Opening the display erases both surfaces to index 0, which is black in the game's palette,
// so whatever palette the fades set meanwhile, the display stays black until the first frame.
TEST_F(FadeTest, FromActivationToTheFirstFrameTheDisplayStaysBlack) {
  ShowAndActivate();
  EXPECT_EQ(backend.DisplayOutput().VerticalBlanks(), 103);
  EXPECT_EQ(GameState.FrameCount, 0) << "no frame before the loop goes idle";
  const THeadlessFrame blank = backend.DisplayOutput().Frame();
  EXPECT_TRUE(
      std::all_of(blank.Pixels.begin(), blank.Pixels.end(), [](uint8_t p) { return p == 0; }));
  const std::vector<TDisplayEvent> events = backend.DriverProbe().Events();
  int paletteSettings = 0, allBlack = 0;
  for (const TDisplayEvent& event : events) {
    EXPECT_TRUE(Black(event.Palette[0]));
    if (event.Kind != TDisplayEventKind::PaletteSet) continue;
    ++paletteSettings;
    allBlack += AllBlack(event.Palette);
  }
  // Opening's default palette and the library's, two passes to black, 101 back, and the
  // library's once more.
  EXPECT_EQ(paletteSettings, 2 + 2 + 101 + 1);
  EXPECT_EQ(allBlack, 2) << "the end of the fade out and the start of the fade in";

  ComposeFrames(1);
  EXPECT_EQ(backend.DisplayOutput().VerticalBlanks(), 103) << "composing waits for no refresh";
  const THeadlessFrame first = backend.DisplayOutput().Frame();
  EXPECT_TRUE(SameColours(first.Palette, Form1->DGCImageLib1->Images()->Palette()));
  EXPECT_TRUE(std::any_of(first.Pixels.begin(), first.Pixels.end(),
                          [&](uint8_t p) { return !Black(first.Palette[p]); }));
}

// Escape mid-jump: the frame on the display fades to black over 101 refreshes with no frame
// composed or flipped, the loop ends, and the press is still recorded.
TEST_F(FadeTest, EscapeFadesTheLastFrameOutAndEndsTheLoop) {
  ShowAndActivate();
  backend.Push({TBackendEvent::KeyDown, VK_END});
  for (int step = 0; step < 4; ++step) {
    Application->PostTimerTicks();
    Application->ProcessMessages();
    ComposeFrames(1);
  }
  ASSERT_EQ(GameState.Action, acJump);
  ASSERT_GT(GameState.JumpHeight, 0);
  const THeadlessFrame last = backend.DisplayOutput().Frame();
  const int32_t frames = GameState.FrameCount;
  const int blanks = backend.DisplayOutput().VerticalBlanks();
  backend.DriverProbe().ClearRecord();

  backend.Push({TBackendEvent::KeyDown, VK_ESCAPE});
  Application->Run();

  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(backend.DisplayOutput().VerticalBlanks(), blanks + 101);
  EXPECT_EQ(backend.DriverProbe().Flips(), 0);
  EXPECT_EQ(GameState.FrameCount, frames);
  const THeadlessFrame faded = backend.DisplayOutput().Frame();
  EXPECT_EQ(faded.Pixels, last.Pixels) << "the last frame is what fades";
  const std::vector<TPalette> settings = backend.DriverProbe().PaletteSettings();
  ASSERT_EQ(settings.size(), 101u);
  EXPECT_FALSE(AllBlack(settings.front()));
  EXPECT_TRUE(NoBrighterThan(settings.front(), last.Palette));
  for (size_t i = 1; i < settings.size(); ++i)
    EXPECT_TRUE(NoBrighterThan(settings[i], settings[i - 1])) << "pass " << i;
  EXPECT_TRUE(AllBlack(settings.back()));
  EXPECT_EQ(faded.Palette, settings.back());
  EXPECT_EQ(KeyHistoryAt(0), VK_ESCAPE);
}

// Without a palette the fade fails before Close: the failure is reported and the loop goes on.
TEST_F(FadeTest, EscapeWithoutAPaletteIsReportedAndTheGameGoesOn) {
  Form1->Show();
  backend.Push({TBackendEvent::KeyDown, VK_ESCAPE});
  Application->ProcessMessages();
  EXPECT_FALSE(Application->Terminated());
  ASSERT_EQ(backend.Reports().size(), 1u);
  EXPECT_NE(backend.Reports()[0].find("No palette set"), std::string::npos) << backend.Reports()[0];
  ShowAndActivate();
  ComposeFrames(1);
  EXPECT_EQ(GameState.FrameCount, 1) << "the game runs on";
}

}  // namespace

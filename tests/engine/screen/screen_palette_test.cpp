// The screen's palette: the default palette from the program-wide generator, loading, the
// fades and every failing driver call.
#include <gmock/gmock.h>

#include "quorvane/engine/screen/palette_random.h"
#include "tests/engine/screen/screen_fixture.h"

using namespace quorvane;

namespace {

// A palette whose every component is known: entry i = (i, 255 - i, 200, flags 7).
TPalette KnownPalette() {
  TPalette palette{};
  // Flags of 7 let a test tell kept flags from cleared ones, and the opposite runs of red and
  // green show up swapped components.
  for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), 200, 7};
  return palette;
}

// Multiplies before dividing and drops the fraction: 255 * 1 / 2 gives 127. The flags come from
// the caller because fading out keeps the display's flags while fading in writes 0.
TPaletteEntry Scaled(const TPaletteEntry& e, int n, int steps, uint8_t flags) {
  return {uint8_t(e.peRed * n / steps), uint8_t(e.peGreen * n / steps),
          uint8_t(e.peBlue * n / steps), flags};
}

class ScreenPaletteTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    // The generator's state is shared by the whole program, so without this reset the colours
    // would depend on which tests ran before. It must come before the display is opened, which
    // draws from it.
    SetPaletteRandomState(0);  // a run's first default palette
  }
  // An open display showing KnownPalette, with the record cleared.
  void OpenWithKnownPalette() {
    // LoadPalette needs an open display, and the record is cleared last so that neither the
    // default palette nor this one is counted.
    screen->OpenDisplay();
    screen->LoadPalette(KnownPalette());
    probe().ClearRecord();
  }
};

TEST_F(ScreenPaletteTest, TheFirstDefaultPaletteOfARun) {
  screen->OpenDisplay();
  const std::vector<TPalette> settings = probe().PaletteSettings();
  ASSERT_EQ(settings.size(), 1u);
  const TPalette& p = settings[0];
  // Three draws make one entry. From state 0 the first step gives state 1 and the value 0; the
  // second gives state 134775814, and 134775814 * 255 / 2^32 drops to 8.
  EXPECT_EQ(p[10], (TPaletteEntry{0, 8, 219, 0}));
  EXPECT_EQ(p[11], (TPaletteEntry{51, 69, 171, 0}));
  EXPECT_EQ(p[12], (TPaletteEntry{81, 41, 94, 0}));
  for (int i = 10; i <= 245; ++i) {
    // A draw scales a 32-bit state by 255 and keeps the upper half, so 254 is the largest value it
    // can give.
    EXPECT_LE(std::max({p[i].peRed, p[i].peGreen, p[i].peBlue}), 254) << i;
    EXPECT_EQ(p[i].peFlags, 0) << i;
  }
  EXPECT_EQ(p[0], (TPaletteEntry{0, 0, 0, 0}))
      << "the system palette's static colours at both ends";
  EXPECT_EQ(p[255], (TPaletteEntry{255, 255, 255, 0}));
  EXPECT_EQ(screen->PaletteCopy(), p);
}

TEST_F(ScreenPaletteTest, ASecondDefaultPaletteContinuesTheSequence) {
  screen->OpenDisplay();
  const TPalette first = screen->PaletteCopy();
  screen->CloseDisplay();
  EXPECT_FALSE(screen->HasPalette());
  EXPECT_EQ(screen->PaletteCopy(), first) << "the copy outlives the closing";
  screen->OpenDisplay();
  const TPalette second = screen->PaletteCopy();
  EXPECT_NE(second, first);
  // The generator's 709th to 711th draws, by its definition.
  uint32_t state = 0;
  auto draw = [&] {
    // The multiplication wraps at 32 bits, which is part of the sequence; the scaling below needs
    // 64 bits so that its upper half is not lost.
    state = state * 134775813u + 1u;
    return uint8_t((uint64_t{state} * 255) >> 32);
  };
  // Skips the 708 draws of the first palette, three for each of the entries 10 to 245.
  for (int i = 0; i < 3 * 236; ++i) draw();
  // A braced list is evaluated from left to right, so the three draws are sure to land in red,
  // green and blue in that order.
  EXPECT_EQ(second[10], (TPaletteEntry{draw(), draw(), draw(), 0}));
}

TEST_F(ScreenPaletteTest, FadeToBlackOfOneStepShowsTheCopyThenBlack) {
  OpenWithKnownPalette();
  screen->FadeToBlack(1);
  const std::vector<TPalette> settings = probe().PaletteSettings();
  // A fade of N steps shows N + 1 palettes, here n = 1 and n = 0, and waits for one vertical blank
  // before each.
  ASSERT_EQ(settings.size(), 2u);
  EXPECT_EQ(settings[0], KnownPalette()) << "flags as the display reported them";
  for (const TPaletteEntry& e : settings[1]) EXPECT_EQ(e, (TPaletteEntry{0, 0, 0, 7}));
  EXPECT_EQ(output().VerticalBlanks(), 2);
  EXPECT_EQ(screen->PaletteCopy(), KnownPalette()) << "a fade never changes the copy";
}

TEST_F(ScreenPaletteTest, FadeFromBlackOfTwoStepsShowsBlackHalfAndTheCopy) {
  OpenWithKnownPalette();
  screen->FadeFromBlack(2);
  const std::vector<TPalette> settings = probe().PaletteSettings();
  ASSERT_EQ(settings.size(), 3u);
  EXPECT_EQ(settings[0][255], (TPaletteEntry{0, 0, 0, 0}));
  // Entry 255 is (255, 0, 200), and at n = 1 of 2 each component is halved.
  EXPECT_EQ(settings[1][255], (TPaletteEntry{127, 0, 100, 0})) << "255 gives 127";
  for (int i = 0; i < 256; ++i) EXPECT_EQ(settings[2][i], Scaled(KnownPalette()[i], 1, 1, 0)) << i;
}

TEST_F(ScreenPaletteTest, AHundredStepsPassThroughEveryScaledPalette) {
  OpenWithKnownPalette();
  screen->FadeToBlack(100);
  screen->FadeFromBlack(100);
  const std::vector<TPalette> settings = probe().PaletteSettings();
  ASSERT_EQ(settings.size(), 202u);
  // Fading out starts at n = 100, so setting k holds n = 100 - k, and 200 * 33 / 100 = 66. The
  // fade in begins at setting 101 with n = 0.
  EXPECT_EQ(settings[100 - 33][0].peBlue, 66) << "200 at n = 33 of 100, fading out";
  EXPECT_EQ(settings[101 + 33][0].peBlue, 66) << "and fading in";
  EXPECT_EQ(settings[100][0], (TPaletteEntry{0, 0, 0, 7}));
  EXPECT_EQ(settings.back()[40], Scaled(KnownPalette()[40], 1, 1, 0))
      << "the copy's colours come back, flags 0";
  EXPECT_EQ(output().VerticalBlanks(), 202);
}

TEST_F(ScreenPaletteTest, NegativeStepsShowNothing) {
  OpenWithKnownPalette();
  screen->FadeToBlack(-1);
  EXPECT_EQ(probe().Calls(TDriverOperation::GetEntries), 1) << "the entries are still read";
  screen->FadeFromBlack(-5);
  // The count stays at 1 because fading in works from the screen's copy and does not read the
  // display's entries.
  EXPECT_EQ(probe().Calls(TDriverOperation::GetEntries), 1);
  EXPECT_TRUE(probe().PaletteSettings().empty());
  EXPECT_EQ(output().VerticalBlanks(), 0);
}

TEST_F(ScreenPaletteTest, StepCountsAFadeCannotScaleByAreRefused) {
  OpenWithKnownPalette();
  // Zero steps would divide by zero. The upper limit keeps 255 * steps inside an int32_t: 8421504
  // gives 2147483520, while one step more gives 2147483775, past 2147483647.
  for (int32_t steps : {0, 8'421'505, INT32_MAX}) {
    ExpectFailure([&] { screen->FadeToBlack(steps); }, "EDGCScreen",
                  "A fade takes from 1 to 8421504 steps, not " + std::to_string(steps));
    ExpectFailure([&] { screen->FadeFromBlack(steps); }, "EDGCScreen",
                  "A fade takes from 1 to 8421504 steps, not " + std::to_string(steps));
  }
  EXPECT_TRUE(probe().PaletteSettings().empty());
}

TEST_F(ScreenPaletteTest, FadesNeedAPalette) {
  // The display is not opened in this test. The fades report the missing palette, while the two
  // calls below report the closed display.
  ExpectFailure([&] { screen->FadeToBlack(1); }, "EDGCScreen", "No palette set");
  ExpectFailure([&] { screen->FadeFromBlack(1); }, "EDGCScreen", "No palette set");
  ExpectFailure([&] { screen->WaitForVerticalBlank(); }, "EDGCScreen", "The display is not open");
  ExpectFailure([&] { screen->LoadPalette(KnownPalette()); }, "EDGCScreen",
                "The display is not open");
}

TEST_F(ScreenPaletteTest, AFailingSetEntriesIsRaisedAfterTheCopyTookTheEntries) {
  screen->OpenDisplay();
  probe().FailNext(TDriverOperation::SetEntries, DDERR_GENERIC);
  ExpectFailure([&] { screen->LoadPalette(KnownPalette()); }, "EDGCScreen", "SetEntries Failed");
  // The copy is updated before the driver is called, so after a failure it holds colours that the
  // display does not show.
  EXPECT_EQ(screen->PaletteCopy(), KnownPalette());
}

TEST_F(ScreenPaletteTest, AFailingCreatePaletteIsTriedAgainByTheNextLoad) {
  probe().FailNext(TDriverOperation::CreatePalette, DDERR_OUTOFMEMORY);
  ExpectFailure([&] { screen->OpenDisplay(); }, "EDGCScreen", "CreatePalette Failed");
  EXPECT_FALSE(screen->HasPalette());
  // The display stays open although OpenDisplay raised, so this load is accepted and creates the
  // missing palette itself.
  screen->LoadPalette(KnownPalette());
  EXPECT_EQ(probe().PaletteSettings().back(), KnownPalette());
}

TEST_F(ScreenPaletteTest, APaletteThatCouldNotBeAttachedNeverReachesTheDisplay) {
  probe().FailNext(TDriverOperation::SetPalette, DDERR_GENERIC);
  ExpectFailure([&] { screen->OpenDisplay(); }, "EDGCScreen", "SetPalette Failed");
  EXPECT_TRUE(screen->HasPalette());
  // The palette object exists, so the load raises nothing, but without the attachment its entries
  // are not shown.
  screen->LoadPalette(KnownPalette());
  EXPECT_TRUE(probe().PaletteSettings().empty());
}

TEST_F(ScreenPaletteTest, AFailingVerticalBlankEndsTheFadeAtItsLastSetting) {
  OpenWithKnownPalette();
  // Each pass waits first and sets its entries afterwards, so a failure of the first wait leaves
  // the display's palette untouched.
  probe().FailNext(TDriverOperation::WaitForVerticalBlank, DDERR_GENERIC);
  ExpectFailure([&] { screen->FadeToBlack(10); }, "EDGCScreen", "WaitForVericalBlankError");
  EXPECT_TRUE(probe().PaletteSettings().empty()) << "the first pass never set its entries";
  EXPECT_EQ(output().Frame().Palette, KnownPalette());
  // The fade used up the first failure, so another is needed for the direct call.
  probe().FailNext(TDriverOperation::WaitForVerticalBlank, DDERR_GENERIC);
  ExpectFailure([&] { screen->WaitForVerticalBlank(); }, "EDGCScreen", "WaitForVericalBlankError");
}

}  // namespace

// The headless backend's output and probe: the frame a flip shows, its PNG with the exact
// palette, vertical blanks on the virtual clock, and the order of recorded events.
#include "quorvane/platform/backend/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "quorvane/platform/files/png_file.h"
#include "tests/platform/display/display_fixture.h"
#include "tests/support/scratch_folder.h"

namespace quorvane {
// Checks what the headless display shows and records when it is driven through DirectDraw calls.
// The fixture's tests draw on the back buffer, flip, and read the result from m_output, the
// virtual time from m_clock and the event log from m_probe. OpenDisplay has to come before any use
// of the primary or back surface, while vertical blanks need only m_directDraw. The probe's limits
// are tested on a probe of its own, without a display.
inline namespace platform {
namespace testing {
namespace {

using HeadlessBackendTest = DisplayFixture;

// Gives each channel 256 different values, so a shifted entry or swapped channels cannot pass for
// the right palette. The red product wraps at 256: entry 37 is red 259 - 256 = 3, green 218, blue
// 127.
TPalette TestPalette() {
  TPalette entries{};
  for (int i = 0; i < 256; ++i)
    entries[i] = {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i ^ 0x5A), 0};
  return entries;
}

TEST_F(HeadlessBackendTest, AFlippedBackBufferIsTheFrameAndItsPngHasTheExactPalette) {
  OpenDisplay();
  const TPalette entries = TestPalette();
  IDirectDrawPalette* palette = nullptr;
  ASSERT_EQ(m_directDraw->CreatePalette(0x44, entries.data(), &palette), DD_OK);
  ASSERT_EQ(m_primary->SetPalette(palette), DD_OK);
  ASSERT_EQ(Fill(m_back, 252), DD_OK);
  // Right and bottom are exclusive: the rectangle covers x 600 to 639 and y 440 to 479, which is
  // why (599, 479) below still has the first fill's 252.
  const TRect corner{600, 440, 640, 480};
  ASSERT_EQ(Fill(m_back, 251, &corner), DD_OK);
  EXPECT_EQ(m_output.Frame().At(0, 0), 0);  // not shown before the flip
  ASSERT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);

  const THeadlessFrame frame = m_output.Frame();
  ASSERT_EQ(frame.Width, 640);
  ASSERT_EQ(frame.Height, 480);
  EXPECT_EQ(frame.At(0, 0), 252);
  EXPECT_EQ(frame.At(599, 479), 252);
  EXPECT_EQ(frame.At(600, 440), 251);
  EXPECT_EQ(frame.At(639, 479), 251);
  EXPECT_EQ(frame.Palette, entries);

  const testing_support::TScratchFolder scratch;
  const std::string fileName = scratch.Path("frame.png");
  m_output.WriteFrame(fileName);
  const TPngImage image = ReadPngFile(fileName);
  EXPECT_EQ(image.Width, 640);
  EXPECT_EQ(image.Height, 480);
  EXPECT_TRUE(image.Indexed) << "8-bit palette indexes";
  // Every entry as the display has it, opaque: a screenshot shows index 0 as its colour.
  std::vector<TRgba> opaque;
  for (const TPaletteEntry& e : entries) opaque.push_back({e.peRed, e.peGreen, e.peBlue, 255});
  EXPECT_EQ(image.Palette, opaque);
  EXPECT_EQ(image.Pixels, frame.Pixels);
  // CreatePalette gave the test a reference of its own, to be given back once the palette is no
  // longer used.
  palette->Release();
}

TEST_F(HeadlessBackendTest, WritingAFrameFailsWithAReasonBeforeAnyFrameOrIntoNoFile) {
  EXPECT_THROW(m_output.WriteFrame("never.png"), EInvalidOperation);
  OpenDisplay();
  // Without a frame shown, the next call could fail for the lack of one and not for the folder.
  ASSERT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_THROW(m_output.WriteFrame("/nonexistent-folder/frame.png"), EFOpenError);
}

// A sixtieth is 16,666.67 microseconds, so the fraction must not be dropped at each blank: 60
// steps of 16,666 would give only 999,960. The 61st blank falls at 1,016,666.67, cut to whole
// microseconds.
TEST_F(HeadlessBackendTest, VerticalBlanksAdvanceTheClockBySixtiethsOfASecond) {
  for (int i = 0; i < 60; ++i)
    ASSERT_EQ(m_directDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN), DD_OK);
  EXPECT_EQ(m_clock.NowMicroseconds(), 1'000'000);
  EXPECT_EQ(m_output.VerticalBlanks(), 60);
  ASSERT_EQ(m_directDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN), DD_OK);
  EXPECT_EQ(m_clock.NowMicroseconds(), 1'016'666);
  EXPECT_EQ(m_directDraw->WaitForVerticalBlank(2), DDERR_INVALIDPARAMS);
}

// A run of hours keeps what one of a minute keeps: counters that count every event, the most
// recent events in order, and the Releases of the newest objects.
TEST(HeadlessProbeTest, ItsRecordsStayBoundedHoweverLongARunLasts) {
  constexpr size_t window = THeadlessProbe::kEventWindow;
  THeadlessProbe probe;
  // Each frame records two events, so the window overflows about six times. With a window of 4
  // there would be 17 frames, and the last four events would belong to frames 15 and 16, the
  // oldest being 17 - 4 / 2 = 15. The red value carries the frame number modulo 256.
  const int64_t frames = 3 * int64_t(window) + 5;
  for (int64_t i = 0; i < frames; ++i) {
    TPalette palette{};
    palette[0].peRed = uint8_t(i);
    probe.Record(TDisplayEventKind::PaletteSet, palette);
    probe.Record(TDisplayEventKind::Flip, palette);
    ASSERT_EQ(probe.Enter(TDriverOperation::Flip), DD_OK);
  }
  const std::vector<TDisplayEvent> events = probe.Events();
  ASSERT_EQ(events.size(), window);
  // The window's oldest event is the PaletteSet of frame frames - window / 2, its newest the
  // last Flip.
  EXPECT_EQ(events.front().Kind, TDisplayEventKind::PaletteSet);
  EXPECT_EQ(events.front().Palette[0].peRed, uint8_t(frames - int64_t(window) / 2));
  EXPECT_EQ(events.back().Kind, TDisplayEventKind::Flip);
  EXPECT_EQ(events.back().Palette[0].peRed, uint8_t(frames - 1));
  EXPECT_EQ(probe.PaletteSettings().size(), window / 2);
  EXPECT_EQ(probe.Flips(), frames);
  EXPECT_EQ(probe.Calls(TDriverOperation::Flip), frames);

  constexpr uint32_t kept = THeadlessProbe::kReleasedObjects;
  // Ten objects more than are kept push out ids 1 to 10. The second release of the newest id adds
  // to its count without pushing out id 11.
  for (uint32_t id = 1; id <= kept + 10; ++id) probe.Released(id);
  probe.Released(kept + 10);
  EXPECT_EQ(probe.Releases(10), 0) << "among the oldest, forgotten";
  EXPECT_EQ(probe.Releases(11), 1) << "the oldest kept";
  EXPECT_EQ(probe.Releases(kept + 10), 2);

  probe.ClearRecord();
  EXPECT_TRUE(probe.Events().empty());
  EXPECT_EQ(probe.Flips(), 0);
  EXPECT_EQ(probe.Calls(TDriverOperation::Flip), 0);
  EXPECT_EQ(probe.Releases(kept + 10), 0);
}

TEST_F(HeadlessBackendTest, EventsAreRecordedInOrderWithTheDisplaysPalette) {
  OpenDisplay();
  const TPalette entries = TestPalette();
  IDirectDrawPalette* palette = nullptr;
  ASSERT_EQ(m_directDraw->CreatePalette(0x44, entries.data(), &palette), DD_OK);
  ASSERT_EQ(m_primary->SetPalette(palette), DD_OK);
  const TPalette black{};
  ASSERT_EQ(m_directDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN), DD_OK);
  ASSERT_EQ(palette->SetEntries(0, 0, 256, black.data()), DD_OK);
  ASSERT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // SetEntries on the palette in use is logged as a PaletteSet too, and each event keeps the
  // colours of its own moment: the first still has the test palette after the display went black.
  const std::vector<TDisplayEvent> events = m_probe.Events();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].Kind, TDisplayEventKind::PaletteSet);
  EXPECT_EQ(events[0].Palette, entries);
  EXPECT_EQ(events[1].Kind, TDisplayEventKind::VerticalBlank);
  EXPECT_EQ(events[2].Kind, TDisplayEventKind::PaletteSet);
  EXPECT_EQ(events[2].Palette, black);
  EXPECT_EQ(events[3].Kind, TDisplayEventKind::Flip);
  m_probe.ClearRecord();
  EXPECT_TRUE(m_probe.Events().empty());
  palette->Release();
}

TEST_F(HeadlessBackendTest, ALostPrimaryShowsNothingNew) {
  OpenDisplay();
  ASSERT_EQ(Fill(m_back, 8), DD_OK);
  ASSERT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // Counted after the good flip, so the refused one must add nothing and leave the frame of 8s
  // showing.
  const int presents = m_output.Presents();
  m_probe.LoseSurfaces();
  EXPECT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
  EXPECT_EQ(m_output.Presents(), presents);
  EXPECT_EQ(m_output.Frame().At(0, 0), 8);
}

}  // namespace
}  // namespace testing
}  // namespace platform
}  // namespace quorvane

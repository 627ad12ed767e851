// Erase, Draw and TileDraw against a naive reference that clips pixel by pixel: every pixel of
// the destination is compared, inside and outside what a draw should touch. Lost memory goes
// to OnSurfaceLost once per operation; other failures raise.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/engine/surface/draw_reference.h"

using namespace quorvane;

namespace surface_testing {
namespace {

using DrawTest = DrawFixture;

// One placement of a Width x Height source with its top-left pixel at (X, Y) on the 640 x 480
// destination, and the number of driver copies it should cost.
struct TDrawCase {
  const char* Name;
  int32_t X, Y, Width, Height;
  bool Transparent;
  int BltFastCalls;  // 0 when nothing of the source lies inside ClipRect
};

// Each case is judged twice: by how often the driver was asked to copy, and by every pixel of the
// result. For the corner case at (600, 450), 640 - 600 = 40 columns and 480 - 450 = 30 rows remain
// of the 64 x 64 source, and they go over in one BltFast.
TEST_F(DrawTest, DrawCopiesExactlyThePartInsideClipRect) {
  const TDrawCase cases[] = {
      {"left edge cuts columns 0 to 9", -10, 0, 64, 64, false, 1},
      {"bottom-right corner cuts to 40 x 30", 600, 450, 64, 64, false, 1},
      {"ending exactly on the right and bottom edges is whole", 576, 416, 64, 64, false, 1},
      {"touching the left edge draws nothing", -64, 0, 64, 64, false, 0},
      {"starting on the right edge draws nothing", 640, 0, 64, 64, false, 0},
      {"overhanging both sides of both axes", -30, -10, 700, 500, false, 1},
      {"overhanging both sides horizontally", -5, 100, 660, 20, true, 1},
      {"transparent inside", 100, 100, 64, 64, true, 1},
      {"transparent cut at the top", 300, -40, 64, 64, true, 1},
      {"far outside", -2000000000, 2000000000, 64, 64, false, 0},
      {"near the largest position", 2147483600, 0, 64, 64, true, 0},
  };
  for (const TDrawCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts from a surface full of the marker, so pixels of the case before cannot
    // pass for this one's.
    m_dest->Erase(kMarker);
    m_probe.ClearRecord();
    auto source = Source(c.Width, c.Height);
    // The count is read once the source exists, so the difference below holds Draw's calls alone.
    const int bltFastBefore = m_probe.Calls(TDriverOperation::BltFast);
    m_dest->Draw(c.X, c.Y, *source, c.Transparent);
    EXPECT_EQ(m_probe.Calls(TDriverOperation::BltFast) - bltFastBefore, c.BltFastCalls);
    TPixels expected = MarkedScreen();
    // The reference takes its pixels from a fresh Pattern of the same size and default seed, not
    // from the source surface, so damage to the source would show as a difference too.
    ReferenceDraw(expected, m_dest->ClipRect(), c.X, c.Y, Pattern(c.Width, c.Height),
                  c.Transparent);
    EXPECT_EQ(FirstDifference(expected, Read(*m_dest)), "");
  }
}

// With the source at (3, 4), its pixel (0, 0), the key, lands on (3, 4) and its pixel (1, 0), of
// value 1 + (13 + 1) % 250 = 15, lands on (4, 4).
TEST_F(DrawTest, TransparencyFollowsTheSourcesTransparentColor) {
  auto source = Source(16, 16);
  for (bool transparent : {false, true}) {
    m_dest->Erase(kMarker);
    m_dest->Draw(3, 4, *source, transparent);
    const TPixels screen = Read(*m_dest);
    EXPECT_EQ(screen.At(3, 4), transparent ? kMarker : kKey);  // source (0, 0) holds the key
    EXPECT_EQ(screen.At(4, 4), Pattern(16, 16).At(1, 0));
  }
  // Moving the key to 15 reverses the two pixels: (4, 4) is now skipped and keeps the marker,
  // while the 0 at (3, 4) is copied like any other value.
  source->SetTransparentColor(Pattern(16, 16).At(1, 0));
  m_dest->Erase(kMarker);
  m_dest->Draw(3, 4, *source, true);
  EXPECT_EQ(Read(*m_dest).At(4, 4), kMarker);
  EXPECT_EQ(Read(*m_dest).At(3, 4), kKey);
}

// A tiling offset and the driver copies expected, written as columns times rows of the tiles that
// reach the clip rectangle.
struct TTileCase {
  int32_t X, Y;
  int BltFastCalls;
};

TEST_F(DrawTest, TileDrawCoversClipRectFromItsOffset) {
  // (0, 0): columns 0 .. 576 and rows 0 .. 448 reach the driver, the row at 448 cut to 32
  // rows; (-10, -20) covers everything; (5, 0) leaves columns 0 to 4 as they were.
  const TTileCase cases[] = {{0, 0, 10 * 8},      {-10, -20, 11 * 8}, {5, 0, 10 * 8},
                             {-64, -128, 10 * 8}, {-70, 0, 11 * 8},   {700, 0, 0}};
  auto source = Source(64, 64);
  for (bool transparent : {false, true})
    for (const TTileCase& c : cases) {
      SCOPED_TRACE("TileDraw(" + std::to_string(c.X) + ", " + std::to_string(c.Y) + ")" +
                   (transparent ? " transparent" : ""));
      m_dest->Erase(kMarker);
      const int bltFastBefore = m_probe.Calls(TDriverOperation::BltFast);
      m_dest->TileDraw(c.X, c.Y, *source, transparent);
      // Tiles wholly outside must cost no call. From x = -70 the first tile ends at -6 and is left
      // out; those starting at -6, 58 and so on to 634 make 11 columns. From (-64, -128) only the
      // tiles starting at 0 or later count, 10 columns by 8 rows.
      EXPECT_EQ(m_probe.Calls(TDriverOperation::BltFast) - bltFastBefore, c.BltFastCalls);
      TPixels expected = MarkedScreen();
      ReferenceTile(expected, m_dest->ClipRect(), c.X, c.Y, Pattern(64, 64), transparent);
      const TPixels actual = Read(*m_dest);
      EXPECT_EQ(FirstDifference(expected, actual), "");
      // A positive offset is where the tiling starts; it does not wrap round to fill the columns
      // before it.
      if (c.X == 5) {
        EXPECT_EQ(actual.At(4, 0), kMarker);
      }
      // The first tile starts at (-10, -20), so the surface's corner shows source pixel (10, 20),
      // which is 1 + (130 + 580 + 1) % 250 = 212.
      if (c.X == -10 && !transparent) {
        EXPECT_EQ(actual.At(0, 0), Pattern(64, 64).At(10, 20));
      }
    }
}

// Comparing whole vectors also checks the size: the 3 x 2 surface must read back as exactly 6
// values.
TEST_F(DrawTest, EraseFillsTheWholeSurface) {
  m_dest->Erase(5);
  EXPECT_EQ(Read(*m_dest).Values, std::vector<uint8_t>(640 * 480, 5));
  auto small = Offscreen(3, 2);
  small->Erase(200);
  EXPECT_EQ(Read(*small).Values, std::vector<uint8_t>(6, 200));
}

// Many destinations (so many clip rectangles), sources, positions and both kinds of draw.
TEST_F(DrawTest, RandomDrawsAndTilingsMatchTheReference) {
  // The fixed seed repeats the same rounds on each run with the same standard library, so a
  // reported round can be reached again. Adding, removing or reordering picks changes all that
  // follow.
  std::mt19937 random(20240611);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  int differences = 0;
  for (int round = 0; round < 300 && differences == 0; ++round) {
    const int32_t dw = pick(1, 150), dh = pick(1, 120), sw = pick(1, 70), sh = pick(1, 70);
    auto dest = Offscreen(dw, dh);
    auto source = Source(sw, sh, uint32_t(round));
    dest->Erase(kMarker);
    TPixels expected{dw, dh, std::vector<uint8_t>(size_t(dw) * size_t(dh), kMarker)};
    // The four draws pile up on one destination and on one expected picture, so a later draw must
    // also cover or spare the earlier ones correctly.
    for (int draw = 0; draw < 4; ++draw) {
      const bool tile = pick(0, 3) == 0, transparent = pick(0, 1);
      // The range reaches past both sides, so some draws miss entirely: with sw = 70 and dw = 150,
      // x runs from -140 to 220.
      const int32_t x = pick(-2 * sw, dw + sw), y = pick(-2 * sh, dh + sh);
      if (tile) {
        dest->TileDraw(x, y, *source, transparent);
        ReferenceTile(expected, dest->ClipRect(), x, y, Pattern(sw, sh, uint32_t(round)),
                      transparent);
      } else {
        dest->Draw(x, y, *source, transparent);
        ReferenceDraw(expected, dest->ClipRect(), x, y, Pattern(sw, sh, uint32_t(round)),
                      transparent);
      }
    }
    const std::string difference = FirstDifference(expected, Read(*dest));
    EXPECT_EQ(difference, "") << "round " << round << ": " << dw << " x " << dh << " onto, source "
                              << sw << " x " << sh;
    // Adds 1 for a failed round, which ends the outer loop, so only the first failure is reported.
    differences += !difference.empty();
  }
}

// ---- lost memory and failures ----

struct TOperation {
  const char* Name;
  // The driver call that the failure test makes fail. Run has to reach it, so its coordinates must
  // leave something inside the destination.
  TDriverOperation Driver;
  const char* FailureText;
  std::function<void(TDGCSurface& dest, TDGCSurface& source)> Run;
};

// Built on the first call and kept until the program ends, so both tests that walk the list can
// hold references into it.
const std::vector<TOperation>& Operations() {
  static const std::vector<TOperation> operations = {
      {"Erase", TDriverOperation::Blt, "Erase (Blt) Failed",
       [](TDGCSurface& dest, TDGCSurface&) { dest.Erase(3); }},
      {"Draw", TDriverOperation::BltFast, "Draw (BltFast) Failed",
       [](TDGCSurface& dest, TDGCSurface& source) { dest.Draw(10, 10, source, true); }},
      {"TileDraw", TDriverOperation::BltFast, "Draw (BltFast) Failed",
       [](TDGCSurface& dest, TDGCSurface& source) { dest.TileDraw(-3, 0, source, false); }},
      {"Draw of a part", TDriverOperation::BltFast, "Draw (BltFast) Failed",
       [](TDGCSurface& dest, TDGCSurface& source) {
         dest.Draw(-5, 7, source, TRect{10, 20, 40, 30}, false);
       }},
      {"FillRect", TDriverOperation::Blt, "FillRect (Blt) Failed",
       [](TDGCSurface& dest, TDGCSurface&) {
         dest.FillRect({-3, 5, 20, 9}, 4);
       }},
      {"DrawLine", TDriverOperation::Lock, "DrawLine (Lock) Failed",
       [](TDGCSurface& dest, TDGCSurface&) { dest.DrawLine(-10, 3, 50, 40, 6); }},
  };
  return operations;
}

TEST_F(DrawTest, LostMemoryCallsOnSurfaceLostOncePerOperationWithTheDestination) {
  // Made before the surfaces are lost, because filling it writes pixels.
  auto source = Source(64, 64);
  std::vector<quorvane::TObject*> senders;
  m_dest->OnSurfaceLost =
      TNotifyEvent([&](TObject* sender) { senders.push_back(sender); }, nullptr, "SurfaceLost");
  // Memory is lost once for the whole loop and the handler only records its sender, so each
  // operation meets the loss anew.
  m_probe.LoseSurfaces();
  for (const TOperation& op : Operations()) {
    SCOPED_TRACE(op.Name);
    senders.clear();
    EXPECT_NO_THROW(op.Run(*m_dest, *source));
    // One entry is expected even from TileDraw, whose offset of -3 would otherwise take 11 x 8
    // tiles.
    EXPECT_EQ(senders, std::vector<quorvane::TObject*>{m_dest.get()});
  }
}

TEST_F(DrawTest, WithoutAHandlerLostMemoryRaisesAndOtherFailuresAlwaysRaise) {
  auto source = Source(64, 64);
  int lost = 0;
  for (const TOperation& op : Operations())
    for (bool handler : {false, true}) {
      SCOPED_TRACE(std::string(op.Name) + (handler ? " with a handler" : ""));
      // Drops the handler set for the operation before, or the round without a handler would still
      // have one.
      m_dest->OnSurfaceLost.Clear();
      if (handler)
        m_dest->OnSurfaceLost = TNotifyEvent([&](TObject*) { ++lost; }, nullptr, "SurfaceLost");
      // The two rounds cross the conditions: a loss with nobody to tell, then a failure that is no
      // loss with a handler waiting. Both must raise the same text, and lost stays 0.
      m_probe.FailNext(op.Driver, handler ? DDERR_GENERIC : DDERR_SURFACELOST);
      try {
        op.Run(*m_dest, *source);
        ADD_FAILURE() << "no exception";
      } catch (const EDGCSurface& e) {
        EXPECT_STREQ(e.what(), op.FailureText);
      }
    }
  EXPECT_EQ(lost, 0);
}

// The owner's restore may free the source while a tiling is under way: the tiling ends at the
// tile that reported the loss and never touches the source again.
TEST_F(DrawTest, TileDrawEndsAtTheTileThatReportsALoss) {
  auto source = Source(64, 64);
  int lost = 0;
  m_dest->OnSurfaceLost = TNotifyEvent(
      [&](TObject*) {
        ++lost;
        // Frees the surface TileDraw was given by reference, so going on to another tile would
        // read a destroyed object.
        source.reset();
      },
      nullptr, "SurfaceLost");
  const int before = m_probe.Calls(TDriverOperation::BltFast);
  m_probe.FailNext(TDriverOperation::BltFast, DDERR_SURFACELOST);
  m_dest->TileDraw(0, 0, *source, true);
  EXPECT_EQ(lost, 1);
  // At offset (0, 0) the full tiling takes 80 copies; a count of 1 shows that it stopped at the
  // failed one.
  EXPECT_EQ(m_probe.Calls(TDriverOperation::BltFast) - before, 1);
  EXPECT_EQ(source, nullptr);
}

}  // namespace
}  // namespace surface_testing

// The surface canvas: when it borrows the surface's device context and when it gives it back,
// text in the font and brush colours through the display's palette, and the failures.
#include <gtest/gtest.h>

#include "quorvane/platform/framework/bitmap_font.h"
#include "tests/engine/surface/surface_fixture.h"
#include "tests/support/expect_failure.h"

using namespace quorvane;

namespace surface_testing {
namespace {

// Palette indices, which are also the byte values the tests expect to read back from the surface.
constexpr uint8_t kYellow = 251, kBlue = 252;

// Sets up a primary surface with a palette and its back buffer, on whose canvas most tests write.
// The back buffer is made from the primary, so it is created after it and destroyed before it.
class SurfaceCanvasTest : public SurfaceFixture {
 public:
  void SetUp() override {
    SurfaceFixture::SetUp();
    m_primary = TDGCSurface::CreatePrimary(m_dd);
    m_back = TDGCSurface::CreateBackBuffer(*m_primary);
    // Entries not set here stay black, so yellow and blue each have exactly one matching index.
    TPalette entries{};
    entries[kYellow] = {255, 255, 0, 0};
    entries[kBlue] = {0, 0, 255, 0};
    entries[255] = {255, 255, 255, 0};
    ASSERT_EQ(m_dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries.data(), &m_palette),
              DD_OK);
    ASSERT_EQ(m_primary->DDSurface()->SetPalette(m_palette), DD_OK);
    m_back->Erase(7);
  }
  // Runs even when an assertion in SetUp stopped it early, hence the check for a palette that was
  // never created.
  void TearDown() override {
    m_back.reset();
    m_primary.reset();
    if (m_palette) m_palette->Release();
    SurfaceFixture::TearDown();
  }

  // The tests compare these totals directly, so a device context taken in SetUp would shift their
  // expected numbers.
  int GetDCs() const { return m_probe.Calls(TDriverOperation::GetDC); }
  int ReleaseDCs() const { return m_probe.Calls(TDriverOperation::ReleaseDC); }

  std::unique_ptr<TDGCSurface> m_primary;
  std::unique_ptr<TDGCSurface> m_back;
  IDirectDrawPalette* m_palette = nullptr;
};

TEST_F(SurfaceCanvasTest, OneDeviceContextServesEveryOutputUntilRelease) {
  TDGCCanvas& canvas = *m_back->Canvas();
  canvas.Release();
  EXPECT_EQ(ReleaseDCs(), 0) << "nothing held, nothing given back";
  canvas.TextOut(0, 0, "60");
  canvas.TextOut(0, 20, "FPS");
  EXPECT_EQ(GetDCs(), 1);
  // Goes straight to the driver's surface, so the busy code itself can be seen rather than an
  // exception.
  EXPECT_EQ(m_back->DDSurface()->BltFast(0, 0, m_primary->DDSurface(), nullptr, 0),
            DDERR_SURFACEBUSY)
      << "the surface is busy while its device context is out";
  canvas.Release();
  EXPECT_EQ(ReleaseDCs(), 1);
  canvas.Release();
  EXPECT_EQ(ReleaseDCs(), 1);
}

// The held device context keeps the surface busy: erasing fails with its text (no loss), and
// works again once the canvas gives the context back.
TEST_F(SurfaceCanvasTest, EraseFailsWhileTheCanvasHoldsTheSurface) {
  m_back->Canvas()->TextOut(0, 0, "60");
  ExpectFailure([&] { m_back->Erase(5); }, "EDGCSurface", "Erase (Blt) Failed");
  EXPECT_EQ(m_probe.Calls(TDriverOperation::Restore), 0) << "not a loss";
  m_back->Canvas()->Release();
  EXPECT_NO_THROW(m_back->Erase(5));
}

TEST_F(SurfaceCanvasTest, AfterReleaseTheNextOutputTakesANewContextWithTheSameColours) {
  TDGCCanvas& canvas = *m_back->Canvas();
  canvas.Font().Color = clBlue;
  canvas.Brush().Color = clYellow;
  canvas.TextOut(0, 0, "6");
  canvas.Release();
  // Wipes the first output, so the pixels checked below can come only from the second context.
  m_back->Erase(7);
  canvas.TextOut(0, 0, "6");
  // The context goes back before the pixels are read, since a held one keeps the surface busy.
  canvas.Release();
  EXPECT_EQ(GetDCs(), 2);
  const TPixels pixels = Read(*m_back);
  // The whole cell of the glyph is painted, its ink in the font colour and the rest in the brush
  // colour. The first pixels to its right and below it must still hold the 7 from Erase.
  const TGlyph& six = FontGlyph('6');
  for (int32_t y = 0; y < kFontLineHeight; ++y)
    for (int32_t x = 0; x < six.Advance; ++x)
      ASSERT_EQ(pixels.At(x, y), six.Ink(x, y) ? kBlue : kYellow) << x << ", " << y;
  EXPECT_EQ(pixels.At(six.Advance, 0), 7);
  EXPECT_EQ(pixels.At(0, kFontLineHeight), 7);
}

TEST_F(SurfaceCanvasTest, DestroyingTheSurfaceGivesAHeldContextBackOnce) {
  m_back->Canvas()->TextOut(5, 5, "x");
  m_back.reset();
  EXPECT_EQ(ReleaseDCs(), 1);
  auto offscreen = Offscreen(10, 10);
  offscreen.reset();
  // The total is still the 1 from the back buffer; the offscreen surface went without its canvas
  // ever being used.
  EXPECT_EQ(ReleaseDCs(), 1) << "a canvas that holds nothing calls nothing";
}

TEST_F(SurfaceCanvasTest, ASurfaceThatGivesNoContextCannotBeDrawnOn) {
  // Only one GetDC fails, so the last output of the test can succeed on the same canvas.
  m_probe.FailNext(TDriverOperation::GetDC, DDERR_SURFACELOST);
  TDGCCanvas& canvas = *m_back->Canvas();
  try {
    canvas.TextOut(0, 0, "60FPS");
    ADD_FAILURE() << "no exception";
  } catch (const EInvalidOperation& e) {
    EXPECT_STREQ(e.what(), "Canvas does not allow drawing");
  }
  EXPECT_FALSE(canvas.HandleAllocated());
  canvas.Release();
  // The failed attempt left nothing held, so Release has nothing to give back.
  EXPECT_EQ(ReleaseDCs(), 0);
  EXPECT_NO_THROW(canvas.TextOut(0, 0, "60FPS")) << "the next output asks again";
}

TEST_F(SurfaceCanvasTest, ACanvasNeedsASurface) {
  try {
    TDGCCanvas canvas(nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const EDGCCanvas& e) {
    EXPECT_STREQ(e.what(), "Cannot create canvas for NIL surface");
  }
}

// Release swallows the driver's error and still forgets the context, so the canvas does not go on
// using a handle it has tried to return.
TEST_F(SurfaceCanvasTest, AFailingReleaseDCLeavesTheCanvasHoldingNothing) {
  TDGCCanvas& canvas = *m_back->Canvas();
  canvas.TextOut(0, 0, "1");
  m_probe.FailNext(TDriverOperation::ReleaseDC, DDERR_GENERIC);
  EXPECT_NO_THROW(canvas.Release());
  EXPECT_FALSE(canvas.HandleAllocated());
}

}  // namespace
}  // namespace surface_testing

// Surfaces: what each constructor asks of the driver and leaves behind when it fails, whose
// DirectDraw surface is released, sizes and pitches, locking, and the transparent colour.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/surface/surface_fixture.h"

using namespace quorvane;

namespace surface_testing {
namespace {

using SurfaceTest = SurfaceFixture;

// Name selects the branch in Construct and labels the trace, Failing is the driver call refused
// for that case, and Text must match the raised message exactly.
struct TConstructorFailure {
  const char* Name;
  TDriverOperation Failing;
  const char* Text;
};

// Makes the surface the case is about; the primary cases need none made before.
std::unique_ptr<TDGCSurface> Construct(const TConstructorFailure& c, IDirectDraw* dd,
                                       const TDGCSurface* primary) {
  const std::string name = c.Name;
  if (name == "offscreen") return TDGCSurface::CreateOffscreen(dd, 32, 48);
  if (name == "primary") return TDGCSurface::CreatePrimary(dd);
  // Any name but the two above ends here and dereferences primary, so a back buffer case must pass
  // a live one; the other branches ignore it and accept null.
  return TDGCSurface::CreateBackBuffer(*primary);
}

TEST_F(SurfaceTest, AFailingConstructorRaisesItsTextAndLeavesNothingBehind) {
  const TConstructorFailure cases[] = {
      {"offscreen", TDriverOperation::CreateSurface, "Could not create memory srface (32, 48)"},
      {"primary", TDriverOperation::CreateSurface, "CreateSurface failed"},
      {"primary", TDriverOperation::GetDisplayMode, "Get DisplayMode Failed"},
      {"backbuffer", TDriverOperation::GetAttachedSurface, "Failed to get background surface"},
  };
  for (const TConstructorFailure& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + " / " + std::string(DriverOperationName(c.Failing)));
    // Declared inside the loop so that each round's primary is released before the next round,
    // whose own primary the driver would otherwise refuse.
    std::unique_ptr<TDGCSurface> primary;
    if (std::string(c.Name) == "backbuffer") primary = TDGCSurface::CreatePrimary(m_dd);
    // Armed only after the back buffer's primary exists, so the refusal meets the constructor
    // under test and not its preparation.
    m_probe.FailNext(c.Failing, DDERR_GENERIC);
    try {
      Construct(c, m_dd, primary.get());
      ADD_FAILURE() << "no exception";
    } catch (const EDGCSurface& e) {
      EXPECT_STREQ(e.what(), c.Text);
    }
    // A primary left behind would make the driver refuse a second one; a back buffer is
    // never released, whatever happened.
    if (!primary) {
      EXPECT_NO_THROW(primary = TDGCSurface::CreatePrimary(m_dd));
    }
    // The probe counts over the whole test, so zero here covers this round and the ones before it.
    EXPECT_EQ(m_probe.Calls(TDriverOperation::GetDC), 0) << "a canvas took a device context";
  }
}

TEST_F(SurfaceTest, AnOffscreenSizeTheDriverCannotTakeRaisesWithWidthThenHeight) {
  // Width and height differ in each pair, so a message with the two swapped would not match: {5,
  // -7} must end in "(5, -7)".
  for (auto [width, height] : {std::pair{-1, 5}, {5, -7}, {0, 4}}) {
    try {
      Offscreen(width, height);
      ADD_FAILURE() << width << " x " << height;
    } catch (const EDGCSurface& e) {
      EXPECT_EQ(e.Message(), "Could not create memory srface (" + std::to_string(width) + ", " +
                                 std::to_string(height) + ")");
    }
  }
}

TEST_F(SurfaceTest, OffscreenAndPrimaryAreReleasedOnceAndABackBufferNever) {
  auto primary = TDGCSurface::CreatePrimary(m_dd);
  auto back = TDGCSurface::CreateBackBuffer(*primary);
  auto offscreen = Offscreen(20, 10);
  // The ids are taken while the wrappers live, because the probe is asked about releases after the
  // pointers are gone.
  const uint32_t primaryId = primary->DDSurface()->ObjectId();
  const uint32_t backId = back->DDSurface()->ObjectId();
  const uint32_t offscreenId = offscreen->DDSurface()->ObjectId();
  EXPECT_TRUE(back->Attached());
  EXPECT_FALSE(primary->Attached());
  offscreen.reset();
  back.reset();
  EXPECT_EQ(m_probe.Releases(offscreenId), 1);
  EXPECT_EQ(m_probe.Releases(backId), 0);
  primary.reset();
  EXPECT_EQ(m_probe.Releases(primaryId), 1);
  // Asked again because the back buffer must stay unreleased by its wrapper even after the primary
  // it came from has gone.
  EXPECT_EQ(m_probe.Releases(backId), 0);
}

TEST_F(SurfaceTest, SizesPitchAndClipRectOfEachKind) {
  auto primary = TDGCSurface::CreatePrimary(m_dd);
  auto back = TDGCSurface::CreateBackBuffer(*primary);
  auto offscreen = Offscreen(100, 30);
  struct TExpected {
    TDGCSurface* Surface;
    int32_t Width, Height, Pitch;
  };
  // The offscreen row is the telling one: 100 pixels wide but 128 bytes from row to row, so
  // stepping through its memory by Width would land in the wrong place.
  for (const TExpected& e :
       {TExpected{primary.get(), 640, 480, 640}, TExpected{back.get(), 640, 480, 640},
        TExpected{offscreen.get(), 100, 30, 128}}) {
    EXPECT_EQ(e.Surface->Width(), e.Width);
    EXPECT_EQ(e.Surface->Height(), e.Height);
    EXPECT_EQ(e.Surface->Pitch(), e.Pitch);
    EXPECT_EQ(e.Surface->ClipRect(), (TRect{0, 0, e.Width, e.Height}));
    EXPECT_EQ(e.Surface->BoundsRect(), e.Surface->ClipRect());
    EXPECT_FALSE(e.Surface->OnSurfaceLost);
    EXPECT_NE(e.Surface->Canvas(), nullptr);
  }
}

TEST_F(SurfaceTest, APrimaryTakesItsSizeFromTheDisplayMode) {
  // The fixture opened 640 x 480, so 320 x 200 can only come from the mode set here, before the
  // primary is made.
  ASSERT_EQ(m_dd->SetDisplayMode(320, 200, 8), DD_OK);
  auto primary = TDGCSurface::CreatePrimary(m_dd);
  EXPECT_EQ(primary->Width(), 320);
  EXPECT_EQ(primary->Height(), 200);
  EXPECT_EQ(primary->Pitch(), 320);
  EXPECT_EQ(TDGCSurface::CreateBackBuffer(*primary)->Height(), 200);
}

TEST_F(SurfaceTest, PitchIsZeroWhenTheDescriptionCannotBeRead) {
  // A refused description does not make the constructor raise: the width stays 100 as requested
  // and only the pitch falls back to 0.
  m_probe.FailNext(TDriverOperation::GetSurfaceDesc, DDERR_GENERIC);
  auto surface = Offscreen(100, 30);
  EXPECT_EQ(surface->Pitch(), 0);
  EXPECT_EQ(surface->Width(), 100);
}

TEST_F(SurfaceTest, LockGivesTheFirstPixelOrNilAndUnlockFollowsOnlyASuccessfulLock) {
  auto surface = Offscreen(70, 10);
  // The refusal is used up by the first Lock, which is why the Lock further down succeeds without
  // resetting the probe.
  m_probe.FailNext(TDriverOperation::Lock, DDERR_SURFACEBUSY);
  EXPECT_EQ(surface->Lock(), nullptr);
  surface->Unlock();
  surface->Unlock();
  EXPECT_EQ(m_probe.Calls(TDriverOperation::Unlock), 0);

  surface->Erase(9);
  uint8_t* pixels = surface->Lock();
  ASSERT_NE(pixels, nullptr);
  // Row 9 and column 69 are the last pixel of a 70 x 10 surface, so the erase reached the far
  // corner; rows are found by Pitch, not Width.
  EXPECT_EQ(pixels[9 * surface->Pitch() + 69], 9);
  surface->Unlock();
  surface->Unlock();
  EXPECT_EQ(m_probe.Calls(TDriverOperation::Unlock), 1);
  EXPECT_NE(surface->Lock(), nullptr) << "the first Unlock gave the surface back";
  surface->Unlock();
}

TEST_F(SurfaceTest, SetTransparentColorRecordsTheIndexAndRaisesWhenRefused) {
  auto surface = Offscreen(8, 8);
  EXPECT_EQ(surface->TransparentColor(), 0);
  surface->SetTransparentColor(0);
  EXPECT_EQ(surface->TransparentColor(), 0);
  // An index above 127 shows that the colour is not read back as a negative signed byte.
  surface->SetTransparentColor(200);
  EXPECT_EQ(surface->TransparentColor(), 200);
  m_probe.FailNext(TDriverOperation::SetColorKey, DDERR_GENERIC);
  try {
    surface->SetTransparentColor(3);
    ADD_FAILURE() << "no exception";
  } catch (const EDGCSurface& e) {
    EXPECT_STREQ(e.what(), "SetColorKey failed");
  }
}

}  // namespace
}  // namespace surface_testing

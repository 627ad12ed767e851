// Surfaces of the software driver: pitch and row order, colour fills and fast blits against
// the reference loops, the flipping chain, busy surfaces while a device context is out, and
// lost memory until Restore.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "quorvane/platform/display/blit_loops.h"
#include "tests/platform/display/blit_reference.h"
#include "tests/platform/display/display_fixture.h"

namespace quorvane {
// Checks surfaces against plain byte vectors. A test writes a picture into a surface, performs a
// fill or blit through the driver, performs the same on the vector with ReferenceFill or
// ReferenceBlit, and compares the whole surface read back, so stray writes show as well as wrong
// pixels. The vectors have no padding, so their row step is the width, while a surface's is its
// pitch. Keyed blits also run on each set of blit loops. The remaining tests cover rules of state:
// locks, keys, flips, device contexts and lost memory.
inline namespace platform {
namespace testing {
namespace {

using SurfaceTest = DisplayFixture;

// The driver on each set of blit loops: keyed blits take another path (opaque spans or the
// keyed loop) on some of them.
class SurfaceOnEveryLoopSetTest : public DisplayFixture, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    DisplayFixture::SetUp();
    // The choice of loops is not tied to this fixture's objects, so TearDown has to put the
    // earlier set back or later tests would run on this one.
    UseBlitLoops(BlitLoopSet(GetParam()));
  }
  void TearDown() override {
    UseBlitLoops(m_default);
    DisplayFixture::TearDown();
  }

 private:
  // Initialised when the fixture is constructed, before SetUp switches, so it refers to the set
  // that was in use until then.
  const TBlitLoops& m_default = BlitLoops();
};

// Cuts a piece of the 640 x 480 back buffer that fits the 16 x 16 images; without it the blit
// would be too large for its target.
const TRect kSquare{0, 0, 16, 16};

TEST_F(SurfaceTest, PitchIsWidthRoundedUpTo64AndRowsRunTopDown) {
  // Widths on both sides of the steps: 1, 63 and 64 give a pitch of 64, 65 and 118 give 128, 135
  // and 192 give 192.
  for (uint32_t width : {1u, 63u, 64u, 65u, 118u, 135u, 192u}) {
    IDirectDrawSurface* surface = NewOffscreen(width, 3);
    DDSURFACEDESC desc;
    ASSERT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.lPitch, int32_t((width + 63) / 64 * 64)) << width;
    EXPECT_EQ(desc.dwWidth, width);
    EXPECT_EQ(desc.dwHeight, 3u);
  }
  // Width 100 gives a pitch of 128, so the rows start at bytes 0, 128 and 256, with 28 bytes of
  // padding after each.
  IDirectDrawSurface* surface = NewOffscreen(100, 3);
  // Right and bottom are exclusive: this is row 1 alone, at its full width.
  const TRect middleRow{0, 1, 100, 2};
  ASSERT_EQ(Fill(surface, 7, &middleRow), DD_OK);
  DDSURFACEDESC desc;
  ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT), DD_OK);
  const auto* pixels = static_cast<const uint8_t*>(desc.lpSurface);
  EXPECT_EQ(pixels[127], 0);  // padding of the first row
  EXPECT_EQ(pixels[128], 7);  // first pixel of the second row, one pitch on
  EXPECT_EQ(pixels[128 + 99], 7);
  EXPECT_EQ(pixels[256], 0);
  EXPECT_EQ(surface->Unlock(desc.lpSurface), DD_OK);
}

TEST_F(SurfaceTest, LockOfARectangleGivesItsFirstPixel) {
  IDirectDrawSurface* surface = NewOffscreen(70, 10);
  DDSURFACEDESC whole, part;
  ASSERT_EQ(surface->Lock(nullptr, &whole, DDLOCK_WAIT), DD_OK);
  ASSERT_EQ(surface->Unlock(whole.lpSurface), DD_OK);
  const TRect rect{5, 3, 20, 9};
  ASSERT_EQ(surface->Lock(&rect, &part, DDLOCK_WAIT), DD_OK);
  // Width 70 gives a pitch of 128, so pixel (5, 3) lies 3 * 128 + 5 = 389 bytes in. The first lock
  // has ended by now; its address serves for comparison only.
  EXPECT_EQ(static_cast<uint8_t*>(part.lpSurface),
            static_cast<uint8_t*>(whole.lpSurface) + 3 * 128 + 5);
  EXPECT_EQ(surface->Lock(nullptr, &whole, DDLOCK_WAIT), DDERR_SURFACEBUSY);  // already locked
  EXPECT_EQ(surface->Unlock(part.lpSurface), DD_OK);
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_NOTLOCKED);
  // One column too far: the right edge 71 exceeds the width 70, and the rectangle is refused
  // rather than trimmed.
  const TRect outside{60, 0, 71, 1};
  EXPECT_EQ(surface->Lock(&outside, &part, DDLOCK_WAIT), DDERR_INVALIDRECT);
}

// One BltFast call. Key is set on the source even when Keyed is false, so an unkeyed blit must
// also show that it ignores the key.
struct TBlitCase {
  TRect Source;
  int32_t X, Y;
  bool Keyed;
  uint8_t Key;
};

// Source 135 x 165 (the sprite), destination 200 x 180.
const TBlitCase kBlitCases[] = {
    {{0, 0, 135, 165}, 0, 0, false, 0},        {{0, 0, 135, 165}, 65, 15, true, 0},
    {{10, 0, 64, 64}, 0, 0, true, 3},          {{0, 0, 40, 30}, 160, 150, false, 0},
    {{134, 164, 135, 165}, 199, 179, true, 1}, {{5, 7, 6, 100}, 100, 20, true, 2},
    {{0, 3, 135, 4}, 0, 179, false, 0},        {{17, 20, 17, 40}, 3, 3, true, 0},
};

// The table goes to the limits: the whole sprite at (65, 15) ends exactly at 200 x 180, a single
// pixel goes from the last corner to the last corner, and a rectangle of no width must succeed and
// change nothing.
TEST_F(SurfaceTest, BltFastEqualsReferenceForATableOfRectanglesAndKeys) {
  std::mt19937 random(3);
  IDirectDrawSurface* source = NewOffscreen(135, 165);
  IDirectDrawSurface* dest = NewOffscreen(200, 180);
  std::vector<uint8_t> sourcePixels(135 * 165);
  // Only the values 0 to 3, so each key in the table meets many transparent pixels.
  for (uint8_t& pixel : sourcePixels) pixel = uint8_t(random() % 4);
  WritePixels(source, sourcePixels);
  for (const TBlitCase& test : kBlitCases) {
    std::vector<uint8_t> expected(200 * 180);
    // The destination holds 100 to 199, apart from the source's 0 to 3, so a pixel wrongly copied
    // or wrongly skipped cannot match by chance.
    for (uint8_t& pixel : expected) pixel = uint8_t(100 + random() % 100);
    WritePixels(dest, expected);
    DDCOLORKEY key{test.Key, test.Key};
    ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    const uint32_t flags =
        (test.Keyed ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY) | DDBLTFAST_WAIT;
    ASSERT_EQ(dest->BltFast(test.X, test.Y, source, &test.Source, flags), DD_OK);
    const TRect& s = test.Source;
    ReferenceBlit(sourcePixels.data() + s.Top * 135 + s.Left, 135,
                  expected.data() + test.Y * 200 + test.X, 200, s.Width(), s.Height(), test.Keyed,
                  test.Key);
    EXPECT_EQ(ReadPixels(dest), expected) << "case at " << test.X << "," << test.Y;
  }
  EXPECT_EQ(ReadPixels(source), sourcePixels);  // the source is never written
}

// Fixed seed, so a failure can be repeated. Fills, plain blits and keyed blits take turns on one
// destination, 500 of each, and the reference builds up the same picture beside it.
TEST_F(SurfaceTest, RandomFillsAndBlitsEqualReference) {
  std::mt19937 random(11);
  IDirectDrawSurface* source = NewOffscreen(192, 60);
  IDirectDrawSurface* dest = NewOffscreen(250, 70);
  std::vector<uint8_t> sourcePixels(192 * 60), expected(250 * 70);
  for (uint8_t& pixel : sourcePixels) pixel = uint8_t(random() % 3);
  WritePixels(source, sourcePixels);
  WritePixels(dest, expected);
  DDCOLORKEY key{1, 1};
  ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  for (int round = 0; round < 1500; ++round) {
    // Left and top lie inside the source and the size is at least 1 and ends at its edge at most:
    // left 191 leaves only width 1.
    const int32_t left = int32_t(random() % 192), top = int32_t(random() % 60);
    const TRect rect{left, top, left + 1 + int32_t(random() % (192 - left)),
                     top + 1 + int32_t(random() % (60 - top))};
    // The position is drawn from those where the rectangle fits, as BltFast does not clip: width
    // 192 in 250 allows x from 0 to 58.
    const int32_t x = int32_t(random() % (250 - rect.Width() + 1));
    const int32_t y = int32_t(random() % (70 - rect.Height() + 1));
    if (round % 3 == 0) {
      const TRect fillRect{x, y, x + rect.Width(), y + rect.Height()};
      const uint8_t colour = uint8_t(random());
      ASSERT_EQ(Fill(dest, colour, &fillRect), DD_OK);
      ReferenceFill(expected.data() + y * 250 + x, 250, rect.Width(), rect.Height(), colour);
    } else {
      const bool keyed = round % 3 == 2;
      ASSERT_EQ(dest->BltFast(x, y, source, &rect, keyed ? DDBLTFAST_SRCCOLORKEY : 0), DD_OK);
      ReferenceBlit(sourcePixels.data() + rect.Top * 192 + rect.Left, 192,
                    expected.data() + y * 250 + x, 250, rect.Width(), rect.Height(), keyed, 1);
    }
  }
  EXPECT_EQ(ReadPixels(dest), expected);
}

// A sprite-like source: per row, an opaque run of half the width at a varying place.
std::vector<uint8_t> SpritePixels(int width, int height, uint8_t key, std::mt19937& random) {
  // Starts fully transparent; the run then gets key + 1 to key + 100. Even when that wraps past
  // 255 it cannot come back to the key, so the run is opaque throughout.
  std::vector<uint8_t> pixels(size_t(width) * height, key);
  for (int y = 0; y < height; ++y) {
    // The latest start still leaves room for the run: at width 135 it is 67, and 67 pixels from
    // there end at column 133.
    const int start = int(random() % (width / 2 + 1));
    for (int x = start; x < start + width / 2; ++x)
      pixels[y * width + x] = uint8_t(key + 1 + random() % 100);
  }
  return pixels;
}

// Keyed blits from a source with long transparent runs go by its opaque spans and a packed
// copy of their pixels where the loops copy by spans; the copy must follow every change of the
// source's pixels and key.
TEST_P(SurfaceOnEveryLoopSetTest, KeyedBlitsFollowEveryChangeOfTheSourcesPixelsAndKey) {
  std::mt19937 random(17);
  IDirectDrawSurface* source = NewOffscreen(135, 165);
  IDirectDrawSurface* dest = NewOffscreen(300, 200);
  // Filled with one opaque colour and used as the stamp for blits into the source.
  IDirectDrawSurface* other = NewOffscreen(40, 40);
  std::vector<uint8_t> sourcePixels = SpritePixels(135, 165, 0, random);
  WritePixels(source, sourcePixels);
  std::vector<uint8_t> expected(300 * 200, 250);
  WritePixels(dest, expected);
  uint8_t key = 0;
  DDCOLORKEY colourKey{key, key};
  ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &colourKey), DD_OK);
  for (int round = 0; round < 360; ++round) {
    // Each round makes one kind of change, then blits. Remainder 0 has no case: the source stays
    // as it was, and blits must go on giving the right picture without a change.
    switch (round % 6) {
      case 1: {  // new pixels through Lock
        sourcePixels = SpritePixels(135, 165, key, random);
        WritePixels(source, sourcePixels);
        break;
      }
      case 2: {  // a fill into the source
        // Left and top are at most 99, so the fill reaches the bottom right corner and covers at
        // least 36 x 66 pixels.
        const TRect rect{int32_t(random() % 100), int32_t(random() % 100), 135, 165};
        // Filling with the key makes pixels transparent, while 77 makes them opaque unless it
        // happens to be the key, so the spans can shrink or grow.
        const uint8_t colour = uint8_t(random() % 2 ? key : 77);
        ASSERT_EQ(Fill(source, colour, &rect), DD_OK);
        ReferenceFill(sourcePixels.data() + rect.Top * 135 + rect.Left, 135, rect.Width(),
                      rect.Height(), colour);
        break;
      }
      case 3: {  // a blit into the source
        // key + 3 always differs from the key, so the 40 x 40 block becomes opaque whatever was
        // there.
        ASSERT_EQ(Fill(other, uint8_t(key + 3)), DD_OK);
        ASSERT_EQ(source->BltFast(20, 30, other, nullptr, 0), DD_OK);
        ReferenceFill(sourcePixels.data() + 30 * 135 + 20, 135, 40, 40, uint8_t(key + 3));
        break;
      }
      case 4: {  // another key
        // Taken from the source's own pixels, so the new key makes something in the picture
        // transparent. The pixels stay the same, so here only the key can tell the driver that its
        // spans are out of date.
        key = sourcePixels[random() % sourcePixels.size()];
        colourKey = {key, key};
        ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &colourKey), DD_OK);
        break;
      }
      case 5: {  // text output through a device context: one opaque pixel made transparent
        TDeviceContext* dc = nullptr;
        ASSERT_EQ(source->GetDC(&dc), DD_OK);
        const int32_t x = int32_t(random() % 135), y = int32_t(random() % 165);
        // A direct write through the pointer, with no driver call for it. The driver can learn of
        // a possible change only from GetDC and ReleaseDC. The surface is addressed by its pitch,
        // the vector by its width.
        dc->Pixels[y * dc->Pitch + x] = key;
        sourcePixels[y * 135 + x] = key;
        ASSERT_EQ(source->ReleaseDC(dc), DD_OK);
        break;
      }
    }
    // The spans are found at the second keyed blit after a change: blit three times, the
    // whole sprite and cut parts of it.
    for (int blit = 0; blit < 3; ++blit) {
      // The first and third blits take a random part, the second the whole sprite, so spans are
      // used both whole and cut at the sides.
      const int32_t left = int32_t(random() % 135), top = int32_t(random() % 165);
      const TRect rect = blit == 1 ? TRect{0, 0, 135, 165}
                                   : TRect{left, top, left + 1 + int32_t(random() % (135 - left)),
                                           top + 1 + int32_t(random() % (165 - top))};
      const int32_t x = int32_t(random() % (300 - rect.Width() + 1));
      const int32_t y = int32_t(random() % (200 - rect.Height() + 1));
      ASSERT_EQ(dest->BltFast(x, y, source, &rect, DDBLTFAST_SRCCOLORKEY), DD_OK);
      ReferenceBlit(sourcePixels.data() + rect.Top * 135 + rect.Left, 135,
                    expected.data() + y * 300 + x, 300, rect.Width(), rect.Height(), true, key);
      // Stops at the first difference: the destination carries over from blit to blit, so later
      // comparisons would only repeat the error.
      ASSERT_EQ(ReadPixels(dest), expected) << "round " << round << " blit " << blit;
    }
  }
}

// A flip gives the back buffer the other buffer's pixels: keyed blits from it must show them.
TEST_P(SurfaceOnEveryLoopSetTest, KeyedBlitsFromTheBackBufferFollowAFlip) {
  OpenDisplay();
  IDirectDrawSurface* dest = NewOffscreen(640, 480);
  std::mt19937 random(23);
  const std::vector<uint8_t> first = SpritePixels(640, 480, 0, random);
  const std::vector<uint8_t> second = SpritePixels(640, 480, 0, random);
  WritePixels(m_back, first);
  WritePixels(m_primary, second);
  DDCOLORKEY key{0, 0};
  // Set once, before the flip: the key has to stay with m_back while the pixels change.
  ASSERT_EQ(m_back->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  for (int blit = 0; blit < 2; ++blit)  // the second builds the spans
    ASSERT_EQ(dest->BltFast(0, 0, m_back, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  ASSERT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // Wipes what the earlier blits drew, so the comparison sees only those made after the flip.
  std::vector<uint8_t> expected(640 * 480, 9);
  WritePixels(dest, expected);
  // Twice again, so that both the first blit after the change and the one using rebuilt spans are
  // covered. The same blit repeated gives the same picture, so one reference blit is enough.
  for (int blit = 0; blit < 2; ++blit)
    ASSERT_EQ(dest->BltFast(0, 0, m_back, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  ReferenceBlit(second.data(), 640, expected.data(), 640, 640, 480, true, 0);
  EXPECT_EQ(ReadPixels(dest), expected);
}

// The range excludes its end, so the sets 0 to BlitLoopSetCount() - 1 run, each named after its
// loop set.
INSTANTIATE_TEST_SUITE_P(EveryLoopSet, SurfaceOnEveryLoopSetTest,
                         ::testing::Range(0, BlitLoopSetCount()), [](const auto& info) {
                           return std::string(BlitLoopSet(info.param).Name);
                         });

// Source rows 0 to 2 and target rows 1 to 3 overlap, so a plain copy from the top down would read
// rows it had just overwritten.
TEST_F(SurfaceTest, BltFastWithinOneSurfaceCopiesTheOriginalPixels) {
  IDirectDrawSurface* surface = NewOffscreen(64, 4);
  std::vector<uint8_t> pixels(64 * 4);
  // 256 pixels with 256 different values: a pixel taken from the wrong place cannot go unnoticed.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i);
  WritePixels(surface, pixels);
  const TRect rect{0, 0, 60, 3};
  ASSERT_EQ(surface->BltFast(3, 1, surface, &rect, 0), DD_OK);
  std::vector<uint8_t> expected = pixels;
  // Reads from the untouched vector and writes to its copy, so the reference itself has no
  // overlap.
  ReferenceBlit(pixels.data(), 64, expected.data() + 64 + 3, 64, 60, 3, false, 0);
  EXPECT_EQ(ReadPixels(surface), expected);
}

TEST_F(SurfaceTest, ColourFillOfTheWholeSurfaceAndRejectedRectangles) {
  IDirectDrawSurface* surface = NewOffscreen(640, 480);
  ASSERT_EQ(Fill(surface, 5), DD_OK);
  EXPECT_EQ(ReadPixels(surface), std::vector<uint8_t>(640 * 480, 5));
  const TRect outside{-1, 0, 10, 10};
  EXPECT_EQ(Fill(surface, 6, &outside), DDERR_INVALIDRECT);
  // Without the colour fill flag there is nothing this call could draw, and it is refused instead
  // of passing as a success.
  EXPECT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr), DDERR_UNSUPPORTED);
}

TEST_F(SurfaceTest, KeyedBltFastNeedsAKeyAndTheKeyCanBeRemoved) {
  IDirectDrawSurface* source = NewOffscreen(8, 8);
  IDirectDrawSurface* dest = NewOffscreen(8, 8);
  // A keyed blit from a source with no key is an error, not a plain copy.
  EXPECT_EQ(dest->BltFast(0, 0, source, nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_NOCOLORKEY);
  DDCOLORKEY key{0, 0};
  ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
  EXPECT_EQ(dest->BltFast(0, 0, source, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
  // A null key removes the one set before, so the same blit fails again.
  ASSERT_EQ(source->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
  EXPECT_EQ(dest->BltFast(0, 0, source, nullptr, DDBLTFAST_SRCCOLORKEY), DDERR_NOCOLORKEY);
  // A key is a single colour: low and high must be equal, and the range 0 to 4 is refused.
  DDCOLORKEY range{0, 4};
  EXPECT_EQ(source->SetColorKey(DDCKEY_SRCBLT, &range), DDERR_UNSUPPORTED);
}

using SurfaceDeathTest = DisplayFixture;

TEST_F(SurfaceDeathTest, BltFastOutsideASurfaceStopsWithAnExplanation) {
  // In this style the child process runs the test again from its start instead of continuing from
  // a fork, so the surfaces above are created anew there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  IDirectDrawSurface* source = NewOffscreen(64, 64);
  IDirectDrawSurface* dest = NewOffscreen(640, 480);
  const TRect tooWide{0, 0, 65, 64};
  EXPECT_DEATH(dest->BltFast(0, 0, source, &tooWide, 0), "source rectangle must lie inside");
  // 600 + 64 = 664 goes past the width 640. The text is a regular expression matched against the
  // error output.
  EXPECT_DEATH(dest->BltFast(600, 0, source, nullptr, 0), "does not clip.*trim the source");
  EXPECT_DEATH(dest->BltFast(-1, 0, source, nullptr, 0), "does not clip");
  // 417 + 64 = 481, one row past the height; the check has to be exact, not approximate.
  EXPECT_DEATH(dest->BltFast(0, 417, source, nullptr, 0), "does not clip");
}

TEST_F(SurfaceTest, FlipExchangesFrontAndBackBuffers) {
  OpenDisplay();
  DDSURFACEDESC desc;
  ASSERT_EQ(m_primary->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.dwWidth, 640u);
  EXPECT_EQ(desc.lPitch, 640);
  ASSERT_EQ(Fill(m_primary, 1), DD_OK);
  ASSERT_EQ(Fill(m_back, 2), DD_OK);
  ASSERT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // The surface objects keep their roles and exchange their pixels, so pointers held by a caller
  // stay valid across a flip.
  EXPECT_EQ(ReadPixels(m_primary), std::vector<uint8_t>(640 * 480, 2));
  EXPECT_EQ(ReadPixels(m_back), std::vector<uint8_t>(640 * 480, 1));
  ASSERT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(ReadPixels(m_primary), std::vector<uint8_t>(640 * 480, 1));
  // Only the primary can be flipped; its back buffer is refused.
  EXPECT_EQ(m_back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
}

TEST_F(SurfaceTest, FlipToGDISurfaceBringsTheFirstBufferBackToFront) {
  OpenDisplay();
  ASSERT_EQ(Fill(m_primary, 1), DD_OK);
  ASSERT_EQ(Fill(m_back, 2), DD_OK);
  ASSERT_EQ(m_directDraw->FlipToGDISurface(), DD_OK);  // already in front: nothing changes
  EXPECT_EQ(ReadPixels(m_primary)[0], 1);
  ASSERT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // After one flip the second buffer is in front, so this call has to exchange them once more,
  // leaving both as they were filled.
  ASSERT_EQ(m_directDraw->FlipToGDISurface(), DD_OK);
  EXPECT_EQ(ReadPixels(m_primary)[0], 1);
  EXPECT_EQ(ReadPixels(m_back)[0], 2);
}

TEST_F(SurfaceTest, ADeviceContextKeepsItsSurfaceBusyUntilReleased) {
  OpenDisplay();
  IDirectDrawSurface* image = NewOffscreen(16, 16);
  TDeviceContext* dc = nullptr;
  ASSERT_EQ(m_back->GetDC(&dc), DD_OK);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc->Width, 640);
  EXPECT_EQ(dc->Height, 480);
  EXPECT_EQ(dc->Pitch, 640);
  // With a pitch of 640, index 641 is column 1 of row 1.
  dc->Pixels[641] = 9;  // text output writes through the context
  TDeviceContext* second = nullptr;
  EXPECT_EQ(m_back->GetDC(&second), DDERR_DCALREADYCREATED);
  EXPECT_EQ(Fill(m_back, 3), DDERR_SURFACEBUSY);
  EXPECT_EQ(m_back->BltFast(0, 0, image, nullptr, 0), DDERR_SURFACEBUSY);
  EXPECT_EQ(image->BltFast(0, 0, m_back, &kSquare, 0), DDERR_SURFACEBUSY);
  // The primary itself is free, but a flip would swap the pixels away from under the context that
  // is out on its back buffer.
  EXPECT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACEBUSY);
  DDSURFACEDESC desc;
  EXPECT_EQ(m_back->Lock(nullptr, &desc, DDLOCK_WAIT), DDERR_SURFACEBUSY);
  // Only the context that was handed out can be given back; the refused GetDC above produced none.
  EXPECT_EQ(m_back->ReleaseDC(second), DDERR_INVALIDPARAMS);
  ASSERT_EQ(m_back->ReleaseDC(dc), DD_OK);
  EXPECT_EQ(m_back->ReleaseDC(dc), DDERR_INVALIDPARAMS);
  EXPECT_EQ(ReadPixels(m_back)[641], 9);
  EXPECT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
}

TEST_F(SurfaceTest, ADeviceContextCarriesTheDisplaysPalette) {
  OpenDisplay();
  TPalette entries{};
  entries[252] = {0, 0, 255, 0};
  IDirectDrawPalette* palette = nullptr;
  ASSERT_EQ(m_directDraw->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries.data(), &palette),
            DD_OK);
  ASSERT_EQ(m_primary->SetPalette(palette), DD_OK);
  TDeviceContext* dc = nullptr;
  ASSERT_EQ(m_back->GetDC(&dc), DD_OK);
  // The palette is attached to the primary, yet a context of the back buffer carries it too, so
  // output through it can match colours to the display's.
  EXPECT_EQ(dc->Palette, entries);
  ASSERT_EQ(m_back->ReleaseDC(dc), DD_OK);
  palette->Release();
}

TEST_F(SurfaceTest, LostMemoryFailsEveryPixelOperationUntilRestore) {
  OpenDisplay();
  IDirectDrawSurface* image = NewOffscreen(16, 16);
  // Strikes the primary, its back buffer and the image at once; each stays lost until a Restore
  // that covers it.
  m_probe.LoseSurfaces();
  DDSURFACEDESC desc;
  TDeviceContext* dc = nullptr;
  EXPECT_EQ(Fill(m_back, 3), DDERR_SURFACELOST);
  EXPECT_EQ(m_back->BltFast(0, 0, image, nullptr, 0), DDERR_SURFACELOST);
  EXPECT_EQ(m_back->Lock(nullptr, &desc, DDLOCK_WAIT), DDERR_SURFACELOST);
  EXPECT_EQ(m_back->GetDC(&dc), DDERR_SURFACELOST);
  EXPECT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
  // Restoring the primary brings its back buffer back; the image stays lost until restored.
  ASSERT_EQ(m_primary->Restore(), DD_OK);
  EXPECT_EQ(Fill(m_back, 3), DD_OK);
  EXPECT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  // Here only the source is lost, in the next line only the target: either is enough to fail the
  // blit.
  EXPECT_EQ(m_back->BltFast(0, 0, image, nullptr, 0), DDERR_SURFACELOST);
  EXPECT_EQ(image->BltFast(0, 0, m_back, &kSquare, 0), DDERR_SURFACELOST);
  ASSERT_EQ(image->Restore(), DD_OK);
  EXPECT_EQ(m_back->BltFast(0, 0, image, nullptr, 0), DD_OK);
}

TEST_F(SurfaceTest, RestoreInAnotherDisplayModeIsTheWrongMode) {
  OpenDisplay();
  m_probe.LoseSurfaces();
  // The primary still has its 640 x 480 size, which no longer matches the mode, so it cannot be
  // restored until that mode is set again.
  ASSERT_EQ(m_directDraw->SetDisplayMode(800, 600, 8), DD_OK);
  EXPECT_EQ(m_primary->Restore(), DDERR_WRONGMODE);
  ASSERT_EQ(m_directDraw->SetDisplayMode(640, 480, 8), DD_OK);
  EXPECT_EQ(m_primary->Restore(), DD_OK);
}

}  // namespace
}  // namespace testing
}  // namespace platform
}  // namespace quorvane

// The screen's image surfaces: one per library image, rows at the surface's pitch, index 0
// transparent, nil, empty and file-based libraries, and attachments that fail half-way.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

#include "quorvane/engine/surface/surface_scopes.h"
#include "tests/engine/screen/screen_fixture.h"

using namespace quorvane;

namespace {

// The surface's rows as the driver holds them, each a whole pitch long.
struct TSurfaceRows {
  int32_t Pitch = 0;
  std::vector<std::vector<uint8_t>> Rows;
};

TSurfaceRows ReadRows(TDGCSurface& surface) {
  DDSURFACEDESC desc;
  TSurfaceRows rows;
  EXPECT_EQ(surface.DDSurface()->Lock(nullptr, &desc, DDLOCK_WAIT), DD_OK);
  // EXPECT_EQ does not stop the function, so a failed lock gets this far. It leaves no pointer,
  // and there is then nothing to read or unlock.
  if (!desc.lpSurface) return rows;
  rows.Pitch = desc.lPitch;
  const auto* row = static_cast<const uint8_t*>(desc.lpSurface);
  // Steps by the pitch and copies whole pitches, so that callers can also see what lies behind the
  // image's width.
  for (uint32_t y = 0; y < desc.dwHeight; ++y, row += desc.lPitch)
    rows.Rows.emplace_back(row, row + desc.lPitch);
  // The pointer from Lock is valid only until Unlock, so the rows are copied out first.
  surface.DDSurface()->Unlock(desc.lpSurface);
  return rows;
}

// Every row of the surface holds the image's row and, behind it, only zeros.
void ExpectImagePixels(TDGCSurface& surface, const ImgHdr& image) {
  // A failing ASSERT in a helper returns from the helper only; the calling test carries on.
  ASSERT_EQ(surface.Width(), image.Width);
  ASSERT_EQ(surface.Height(), image.Height);
  const TSurfaceRows rows = ReadRows(surface);
  ASSERT_EQ(rows.Rows.size(), size_t(image.Height));
  for (int32_t y = 0; y < image.Height; ++y) {
    // The two sides have different row distances: an image 5 wide has rows 8 bytes apart, while
    // its surface has a pitch of 64. Each row is therefore located separately on both sides.
    const uint8_t* source = image.Bits + size_t(y) * RowStride(image.Width);
    ASSERT_TRUE(std::equal(source, source + image.Width, rows.Rows[y].begin())) << "row " << y;
    ASSERT_TRUE(std::all_of(rows.Rows[y].begin() + image.Width, rows.Rows[y].end(),
                            [](uint8_t b) { return b == 0; }))
        << "row " << y << ": nothing behind the image's width";
  }
}

class ScreenImagesTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    screen->OpenDisplay();
    // Opening the display sets a default palette. Clearing the record afterwards lets the tests
    // count only what attaching a library does.
    probe().ClearRecord();
  }
  void TearDown() override {
    // Most tests write no file; removing a name that does not exist just returns an error, which
    // is ignored.
    std::remove(fileName.c_str());
    ScreenFixture::TearDown();
  }
  // A library read from a file of these bytes: file-based.
  TDGCImageLib* FileBasedLibrary(const std::vector<uint8_t>& bytes) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadFromFile opens it.
    std::ofstream(fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    auto* fileLibrary = new TDGCImageLib(form);
    fileLibrary->LoadFromFile(fileName);
    return fileLibrary;
  }
  std::string fileName = UniqueTempFile("screen_images_");
};

TEST_F(ScreenImagesTest, TheGamesTwentyOneImagesGiveTwentyOneSurfacesAndThePalette) {
  // The path is relative, so the test has to run from the folder that holds assets.
  library->Images()->LoadFromFile("assets/images.iml");
  ASSERT_EQ(library->Count(), 21);
  screen->SetImageLibrary(library, true);
  EXPECT_EQ(screen->ImageSurfaceCount(), 21);
  for (int32_t i = 0; i < 21; ++i) {
    SCOPED_TRACE(i);
    ImgHdr image;
    library->Images()->GetImage(i, image);
    ASSERT_NE(screen->GetImageSurface(i), nullptr);
    ExpectImagePixels(*screen->GetImageSurface(i), image);
  }
  EXPECT_EQ(probe().Calls(TDriverOperation::SetColorKey), 21)
      << "every surface transparent in index 0";
  const TPalette shown = probe().PaletteSettings().back();
  for (int i = 0; i < 256; ++i) {
    const TPaletteEntry& entry = library->Images()->Palette()[i];
    // Colours are compared with the library's, but the flags must be 0 whatever the library
    // stores.
    EXPECT_EQ(shown[i], (TPaletteEntry{entry.peRed, entry.peGreen, entry.peBlue, 0})) << i;
  }
}

TEST_F(ScreenImagesTest, FillBytesOfTheStoredRowsAreNotCopied) {
  screen->SetImageLibrary(library, false);
  ImgHdr image;
  library->Images()->GetImage(0, image);
  ASSERT_EQ(image.Width, 5);
  // Guards the test itself: with zero fill bytes, a copy that wrongly took them along would look
  // the same as a correct one.
  ASSERT_NE(image.Bits[5], 0) << "the test library's fill bytes are not zero";
  ExpectImagePixels(*screen->GetImageSurface(0), image);
  EXPECT_EQ(ReadRows(*screen->GetImageSurface(0)).Pitch, 64);
}

TEST_F(ScreenImagesTest, ImageSurfacesAreTransparentInIndexZero) {
  screen->SetImageLibrary(library, false);
  TDGCSurface* back = screen->BackSurface();
  back->Erase(77);
  TDGCSurface* wide = screen->GetImageSurface(1);
  // The whole image now consists of index 0, so the transparent draw must leave the 77 in place
  // and the plain draw must overwrite it with 0.
  wide->Erase(0);
  back->Draw(0, 0, *wide, true);
  EXPECT_EQ(ReadRows(*back).Rows[0][0], 77);
  back->Draw(0, 0, *wide, false);
  EXPECT_EQ(ReadRows(*back).Rows[0][0], 0);
}

TEST_F(ScreenImagesTest, NilAndEmptyLibrariesLeaveNoSurfacesAndChangeNothingElse) {
  TDGCImageLib empty(nullptr);
  for (TDGCImageLib* nothing : {static_cast<TDGCImageLib*>(nullptr), &empty}) {
    // Each round attaches a real library again, so that there are surfaces to lose, and then
    // clears the record of the palette that this loaded.
    screen->SetImageLibrary(library, true);
    probe().ClearRecord();
    screen->SetImageLibrary(nothing, true);
    EXPECT_FALSE(screen->HasImageSurfaces());
    // Attaching nothing drops the surfaces, but the library attached before stays the attached
    // one.
    EXPECT_EQ(screen->AttachedLibrary(), library);
    EXPECT_TRUE(probe().PaletteSettings().empty());
    ExpectFailure([&] { screen->GetImageSurface(0); }, "EDGCScreen",
                  "A library must be set with SetImageLibrary");
  }
}

TEST_F(ScreenImagesTest, WithoutLoadPaletteTheDisplaysPaletteStays) {
  screen->SetImageLibrary(library, false);
  EXPECT_TRUE(probe().PaletteSettings().empty());
  EXPECT_EQ(probe().Calls(TDriverOperation::SetEntries), 0);
}

TEST_F(ScreenImagesTest, TwoAttachmentsGiveEqualSurfacesAndFreeTheFirst) {
  screen->SetImageLibrary(library, true);
  // The id is noted instead of the address, because a new surface may be placed where the freed
  // one was.
  const uint32_t firstId = screen->GetImageSurface(1)->DDSurface()->ObjectId();
  // The rows are copied out now, since the second attachment frees this surface.
  const TSurfaceRows first = ReadRows(*screen->GetImageSurface(1));
  screen->SetImageLibrary(library, true);
  EXPECT_EQ(probe().Releases(firstId), 1);
  EXPECT_NE(screen->GetImageSurface(1)->DDSurface()->ObjectId(), firstId);
  EXPECT_EQ(ReadRows(*screen->GetImageSurface(1)).Rows, first.Rows);
}

TEST_F(ScreenImagesTest, AFileBasedLibraryIsEmptiedAndASecondAttachmentLeavesNoSurfaces) {
  TDGCImageLib* fileLibrary = FileBasedLibrary(TwoImageLibrary());
  // The expected pixels come from the fixture's library, which was loaded from the same bytes; the
  // file-based one has no images left after the attachment.
  ImgHdr image;
  library->Images()->GetImage(0, image);
  screen->SetImageLibrary(fileLibrary, true);
  EXPECT_EQ(fileLibrary->Count(), 0);
  ExpectImagePixels(*screen->GetImageSurface(0), image);
  // The library now counts 0 images, so this attachment behaves like that of an empty library and
  // removes the surfaces made a moment ago.
  screen->SetImageLibrary(fileLibrary, true);
  EXPECT_FALSE(screen->HasImageSurfaces());
  EXPECT_EQ(screen->AttachedLibrary(), fileLibrary);
}

TEST_F(ScreenImagesTest, ASurfaceTheDriverRefusesHalfWayKeepsWhatWasMade) {
  TDGCImageLib* fileLibrary = FileBasedLibrary(
      LibraryBytes(3).Image(5, 3, "a").Image(20000, 1, "b").Image(4, 4, "c").Bytes());
  ExpectFailure([&] { screen->SetImageLibrary(fileLibrary, false); }, "EDGCSurface",
                "Could not create memory srface (20000, 1)");
  // This counts the table's slots, not the surfaces made: slot 0 is filled, slot 1 was refused by
  // the driver and slot 2 was not reached.
  EXPECT_EQ(screen->ImageSurfaceCount(), 3);
  EXPECT_NE(screen->GetImageSurface(0), nullptr);
  ExpectFailure([&] { screen->GetImageSurface(1); }, "EDGCScreen",
                "Image surface 1 was not made: attaching the library failed");
  ExpectFailure([&] { screen->GetImageSurface(2); }, "EDGCScreen",
                "Image surface 2 was not made: attaching the library failed");
  // The library is emptied only once the attachment has succeeded, so the failure at image 1
  // leaves all three images in place.
  EXPECT_EQ(fileLibrary->Count(), 3) << "a file-based library keeps its images";
}

// A surface left out is used long after the attachment that failed: its failure then names the
// cause, the image and the library's file.
TEST_F(ScreenImagesTest, ASurfaceLeftOutForWantOfMemoryNamesTheCauseWhenItIsAskedFor) {
  TDGCImageLib* fileLibrary = FileBasedLibrary(TwoImageLibrary());
  // Set up after the display was opened, so the next surface created is the one for image 0, as
  // the 5 x 3 in the message confirms.
  probe().FailNext(TDriverOperation::CreateSurface, DDERR_OUTOFMEMORY);
  ExpectFailure([&] { screen->SetImageLibrary(fileLibrary, false); }, "EDGCSurface",
                "Could not create memory srface (5, 3)");
  // Caught by hand because the check concerns Detail(), which is separate from the class and text
  // that ExpectFailure compares.
  try {
    screen->GetImageSurface(0);
    ADD_FAILURE() << "no exception";
  } catch (const EDGCScreen& e) {
    EXPECT_EQ(e.Detail(), "image 0 of " + fileName +
                              ": Could not create memory srface (5, 3): the system refused the "
                              "memory for it");
  }
}

TEST_F(ScreenImagesTest, AFailingColourKeyKeepsTheSurfaceInTheTable) {
  probe().FailNext(TDriverOperation::SetColorKey, DDERR_GENERIC);
  ExpectFailure([&] { screen->SetImageLibrary(library, false); }, "EDGCSurface",
                "SetColorKey failed");
  // The surface enters the table before its colour key is set, so image 0 is present although the
  // attachment stopped there; image 1 was not reached.
  EXPECT_NE(screen->GetImageSurface(0), nullptr);
  ExpectFailure([&] { screen->GetImageSurface(1); }, "EDGCScreen",
                "Image surface 1 was not made: attaching the library failed");
}

TEST_F(ScreenImagesTest, AFailingPaletteLoadLeavesNoSurfacesAndTheNewLibraryAttached) {
  TDGCImageLib other(nullptr);
  Load(*other.Images(), TwoImageLibrary());
  // Attaches a first library so that there are old surfaces and an old attachment, which the
  // failing call must both replace.
  screen->SetImageLibrary(library, false);
  probe().FailNext(TDriverOperation::SetEntries, DDERR_GENERIC);
  ExpectFailure([&] { screen->SetImageLibrary(&other, true); }, "EDGCScreen", "SetEntries Failed");
  // The old surfaces are gone and the palette is loaded before new ones are made, so the failure
  // leaves none at all.
  EXPECT_FALSE(screen->HasImageSurfaces());
  EXPECT_EQ(screen->AttachedLibrary(), &other);
}

TEST_F(ScreenImagesTest, ASurfaceThatWillNotLockStaysBlank) {
  // Only one Lock fails, the one for copying image 0. Attaching raises nothing for it, and the
  // lock in ReadRows works again.
  probe().FailNext(TDriverOperation::Lock, DDERR_SURFACEBUSY);
  screen->SetImageLibrary(library, false);
  const TSurfaceRows rows = ReadRows(*screen->GetImageSurface(0));
  for (const auto& row : rows.Rows)
    EXPECT_TRUE(std::all_of(row.begin(), row.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(ScreenImagesTest, IndexesOutsideTheTableAreRefused) {
  screen->SetImageLibrary(library, false);
  // With two images the valid indexes are 0 and 1, so 2 is the first one past the end.
  for (int32_t index : {-1, 2, INT32_MAX}) {
    ExpectFailure([&] { screen->GetImageSurface(index); }, "EDGCScreen",
                  "Image surface index " + std::to_string(index) + " is outside the library");
  }
}

TEST_F(ScreenImagesTest, AnImageSurfaceWithoutARowPitchIsRefusedAndLeftUnlocked) {
  screen->OpenDisplay();
  probe().FailNext(TDriverOperation::GetSurfaceDesc, DDERR_INVALIDOBJECT);
  ExpectFailure([&] { screen->SetImageLibrary(library, false); }, "EDGCScreen",
                "The surface of image 0 reports no row pitch");
  TDGCSurface& surface = *screen->GetImageSurface(0);
  // Locking again yields pixels only if the failed copy released its own lock. The temporary gives
  // up this new lock at the end of the statement.
  EXPECT_NE(TLockedSurface(surface).Pixels(), nullptr) << "unlocked after the failed copy";
}

TEST_F(ScreenImagesTest, AttachingNeedsAnOpenDisplay) {
  screen->CloseDisplay();
  ExpectFailure([&] { screen->SetImageLibrary(library, true); }, "EDGCScreen",
                "The display is not open");
  // The closed display is noticed before the library is taken over, unlike a failing palette load,
  // which leaves the new library attached.
  EXPECT_EQ(screen->AttachedLibrary(), nullptr);
}

}  // namespace

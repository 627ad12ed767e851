// The screen's application hooks and the restoring of lost display memory: the flip loop's
// pause and resumption, losses met by Flip and by drawing, failing restores, file-based
// libraries, and the exception hook's beep and trace.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

#include "quorvane/platform/system/beep.h"
#include "tests/engine/screen/screen_fixture.h"

using namespace quorvane;
using testing::ElementsAre;

namespace {

class ScreenRestoreTest : public ScreenFixture {
 protected:
  void SetUp() override {
    ScreenFixture::SetUp();
    backend.OnBeep = [this] { ++beeps; };
    screen->OnPaint = Handler([this](TObject*) { ++paints; });
    OpenWithLibrary();
    // Done last, so that the driver calls of the opening are not counted. The paint counter is not
    // reset here: a test that expects exactly one paint also relies on the opening raising none.
    probe().ClearRecord();
  }
  void TearDown() override {
    std::remove(fileName.c_str());
    ScreenFixture::TearDown();
  }

  // Tells a surface made anew from one that was kept, by the id before and after a restore.
  // Pointers would not do, because a new object may get the address of a freed one.
  uint32_t ImageSurfaceId(int32_t index) const {
    return screen->GetImageSurface(index)->DDSurface()->ObjectId();
  }

  // The stream is a temporary, closed at the end of the statement, so the file is complete on
  // return. Opening it truncates, so a second call replaces the whole library.
  void WriteLibraryFile(const std::vector<uint8_t>& bytes) {
    std::ofstream(fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }

  int beeps = 0;
  int paints = 0;
  std::string fileName = UniqueTempFile("screen_restore_");
};

// Two states are kept apart: deactivation takes the idle handler off but leaves FlippingEnabled
// true, and that setting is what lets the restore hook the loop up again.
TEST_F(ScreenRestoreTest, DeactivationPausesTheLoopAndTheRestoreMessageResumesIt) {
  screen->SetFlippingEnabled(true);
  AppActivation(false);
  EXPECT_TRUE(screen->FlippingEnabled());
  EXPECT_FALSE(Application->OnIdle);
  EXPECT_TRUE(IdleTurn()) << "no frames while inactive";
  const uint32_t before = ImageSurfaceId(0);
  AppActivation(true);
  EXPECT_EQ(probe().Calls(TDriverOperation::Restore), 1);
  EXPECT_NE(ImageSurfaceId(0), before) << "every image surface made anew";
  EXPECT_EQ(probe().PaletteSettings().size(), 1u) << "the library's palette loaded again";
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(Application->OnIdle.Receiver(), screen);
  EXPECT_FALSE(IdleTurn());
}

TEST_F(ScreenRestoreTest, WithTheLoopOffTheRestoreMessagePaintsTwiceAndStaysOff) {
  screen->SetFlippingEnabled(false);
  AppActivation(false);
  AppActivation(true);
  EXPECT_EQ(probe().Calls(TDriverOperation::Restore), 1);
  EXPECT_EQ(paints, 2);
  EXPECT_FALSE(Application->OnIdle);
}

// Flip gives up the frame in which it meets a loss: it restores and raises OnPaint but no
// exception, so the caller has to flip again to show a frame.
TEST_F(ScreenRestoreTest, ALossMetByFlipRestoresAndSkipsTheFlip) {
  probe().LoseSurfaces();
  screen->Flip();
  EXPECT_EQ(probe().Flips(), 0);
  EXPECT_EQ(probe().Calls(TDriverOperation::Restore), 1);
  EXPECT_EQ(paints, 1);
  screen->Flip();
  EXPECT_EQ(probe().Flips(), 1) << "the next frame shows";
}

// The game's way: each image surface fetched right before the call that draws it, so a
// restore inside one call never leaves a freed surface in use by the next.
TEST_F(ScreenRestoreTest, ALossInTheMiddleOfAFrameRestoresAndTheFrameGoesOn) {
  screen->SetFlippingEnabled(true);
  screen->OnFlip = Handler([&](TObject*) {
    // This pointer is held across the restore, so the back surface object must survive it, while
    // the image surfaces are replaced.
    TDGCSurface* back = screen->BackSurface();
    back->TileDraw(0, 0, *screen->GetImageSurface(1), false);
    back->TileDraw(0, 0, *screen->GetImageSurface(1), true);
    back->Draw(10, 10, *screen->GetImageSurface(0), false);
  });
  probe().LoseSurfaces();
  EXPECT_FALSE(IdleTurn());
  EXPECT_EQ(probe().Calls(TDriverOperation::Restore), 1) << "restored at the first tile";
  EXPECT_EQ(probe().Flips(), 1) << "the rest of the frame is drawn and flipped";
  ImgHdr image;
  library->Images()->GetImage(0, image);
  // Image 0 was drawn last with its top-left corner at 10, 10, so that pixel must hold the image's
  // first byte.
  EXPECT_EQ(output().Frame().At(10, 10), image.Bits[0]) << "drawn from the new image surface";
}

TEST_F(ScreenRestoreTest, AFailingRestoreTracesItsDetailEvenWithoutDebugAndKeepsTheOldSurfaces) {
  screen->SetDebug(false);
  struct TCase {
    TDDResult Code;
    const char* Text;
  };
  // Four codes have a detail text of their own; out of memory stands for a code without one and
  // gives the UnKnown text. FailNext is armed again in every round because it fails a single call.
  for (const TCase& c : {TCase{DDERR_GENERIC, "Restore Failed: Generic"},
                         TCase{DDERR_INVALIDOBJECT, "Restore Failed: Invalid Object"},
                         TCase{DDERR_NOEXCLUSIVEMODE, "Restore Failed: No Exclusive"},
                         TCase{DDERR_WRONGMODE, "Restore Failed: Wrong Mode"},
                         TCase{DDERR_OUTOFMEMORY, "Restore Failed: UnKnown"}}) {
    SCOPED_TRACE(c.Text);
    backend.TraceChannel().Clear();
    const uint32_t before = ImageSurfaceId(0);
    probe().FailNext(TDriverOperation::Restore, c.Code);
    ExpectFailure([&] { screen->RestoreSurfaces(); }, "EDGCScreen",
                  "RestoreSurfaces Failed (Front)");
    EXPECT_THAT(backend.TraceChannel().Lines(), ElementsAre(c.Text));
    EXPECT_EQ(ImageSurfaceId(0), before);
    EXPECT_EQ(paints, 0);
  }
}

// Attaching makes the image surfaces and then empties the library, so a restore has to read the
// file again. That is why rewriting the file between two restores changes the count from 2 to 3.
TEST_F(ScreenRestoreTest, AFileBasedLibraryIsReadAgainAtEveryRestore) {
  WriteLibraryFile(TwoImageLibrary());
  TDGCImageLib fileLibrary(nullptr);
  fileLibrary.LoadFromFile(fileName);
  screen->SetImageLibrary(&fileLibrary, true);
  EXPECT_EQ(fileLibrary.Count(), 0);
  screen->RestoreSurfaces();
  EXPECT_EQ(screen->ImageSurfaceCount(), 2);
  EXPECT_EQ(fileLibrary.Count(), 0) << "emptied again by the attachment";
  WriteLibraryFile(LibraryBytes(3).Image(1, 1, "a").Image(2, 2, "b").Image(3, 3, "c").Bytes());
  screen->RestoreSurfaces();
  EXPECT_EQ(screen->ImageSurfaceCount(), 3);
  EXPECT_EQ(screen->GetImageSurface(2)->Width(), 3);
  screen->FreeImageSurfaces();
}

// The file is read before the old image surfaces are freed, so a refused file leaves them in
// place. The reader's own exception passes through, not an EDGCScreen.
TEST_F(ScreenRestoreTest, AFileThatNoLongerReadsFailsTheRestoreAndIsForgotten) {
  WriteLibraryFile(TwoImageLibrary());
  TDGCImageLib fileLibrary(nullptr);
  fileLibrary.LoadFromFile(fileName);
  screen->SetImageLibrary(&fileLibrary, true);
  const uint32_t before = ImageSurfaceId(0);
  WriteLibraryFile(LibraryBytes(2, "IL1O").Image(5, 3, "five").Image(64, 2, "wide").Bytes());
  ExpectFailure([&] { screen->RestoreSurfaces(); }, "Exception", "Not a valid Image Library File");
  EXPECT_FALSE(fileLibrary.FileBased()) << "a failed read forgets the file";
  EXPECT_EQ(ImageSurfaceId(0), before) << "the image surfaces stay";
  screen->FreeImageSurfaces();
}

// There is no file to read again here, so this library must keep its images after the attachment:
// the count stays 2 where a file-based one drops to 0.
TEST_F(ScreenRestoreTest, ALibraryFromTheStoredFormIsAttachedAgainFromItsImages) {
  screen->RestoreSurfaces();
  EXPECT_EQ(library->Count(), 2);
  EXPECT_EQ(screen->ImageSurfaceCount(), 2);
}

TEST_F(ScreenRestoreTest, ExceptionsFromMessagesBeepAndTraceAsTheSettingsSay) {
  struct TCase {
    bool Beep, Debug;
  };
  for (const TCase& c :
       {TCase{true, true}, TCase{true, false}, TCase{false, true}, TCase{false, false}}) {
    SCOPED_TRACE(testing::Message() << "BeepOnException " << c.Beep << ", Debug " << c.Debug);
    beeps = 0;
    backend.TraceChannel().Clear();
    screen->SetBeepOnException(c.Beep);
    screen->SetDebug(c.Debug);
    // GuardedCall passes the exception on as a failing message handler would, to the screen's
    // OnException hook. Beep and trace are decided separately, hence the four combinations.
    GuardedCall(form, [] { throw EDGCScreen("No palette set"); });
    EXPECT_EQ(beeps, c.Beep ? 1 : 0);
    EXPECT_EQ(backend.TraceChannel().Lines(),
              c.Debug ? std::vector<std::string>{"No palette set"} : std::vector<std::string>{});
    EXPECT_TRUE(backend.Reports().empty()) << "no box of the framework's own";
  }
}

// Closing clears the hook, so the same exception now falls to the framework's own report, which
// puts the class name before the text.
TEST_F(ScreenRestoreTest, TheHooksGoWithTheDisplay) {
  screen->CloseDisplay();
  GuardedCall(form, [] { throw EDGCScreen("No palette set"); });
  EXPECT_EQ(beeps, 0);
  EXPECT_THAT(backend.Reports(), ElementsAre("EDGCScreen: No palette set"));
}

}  // namespace

// The main form as its stored description makes it: settings, components, events, and the
// order of show and activation.
#include <gmock/gmock.h>

#include "game/key_history.h"
#include "game/keys.h"
#include "quorvane/platform/framework/description.h"
#include "quorvane/platform/framework/icon_decoder.h"
#include "quorvane/platform/system/multimedia_timer.h"
#include "tests/game/form1_fixture.h"

using namespace quorvane;

namespace {

// Only the fixture's CreateForm has run at this point. The form is never shown or activated here,
// so these values come from loading alone.
TEST_F(Form1Test, TakesEveryStoredSetting) {
  EXPECT_EQ(Form1->Caption(), "Quorvane...[ver 0.00beta]");
  EXPECT_EQ(Form1->Left(), 676);
  EXPECT_EQ(Form1->Top(), 189);
  EXPECT_EQ(Form1->Width(), 640);
  EXPECT_EQ(Form1->Height(), 480);
  // The stored border icons never take effect: the screen's loading makes the form borderless.
  EXPECT_EQ(Form1->BorderStyle(), bsNone);
  EXPECT_EQ(Form1->BorderIcons(), 0u);
  EXPECT_EQ(Form1->FormStyle(), fsStayOnTop);
  EXPECT_EQ(Form1->Color(), clBlack);
  EXPECT_EQ(Form1->Font().Color, clWindowText);
  EXPECT_EQ(Form1->Font().Height, -11);
  EXPECT_EQ(Form1->Font().Name, "MS Sans Serif");
  EXPECT_EQ(Form1->Font().Style, 0u);
  EXPECT_FALSE(Form1->Scaled());
  EXPECT_EQ(Application->MainForm(), Form1);
  // The handlers are checked by writing the form back out as text: a bound event appears as a
  // property whose value is the method's name, so the search is for "= FormShow" and the like.
  for (const char* event : {"FormKeyDown", "FormKeyUp", "FormShow", "HiResTimer1Timer",
                            "DGCScreen1Flip", "DGCScreen1Initialize"}) {
    EXPECT_THAT(WriteComponentDescription(*Form1), testing::HasSubstr(std::string("= ") + event));
  }
  // FormActivate is missing from the names above because, once loaded, OnActivate holds the screen
  // as its receiver.
  EXPECT_EQ(Form1->OnActivate.Receiver(), Form1->DGCScreen1)
      << "FormActivate is reached through the screen";
}

TEST_F(Form1Test, TheScreenTakesItsStoredSettings) {
  TDGCScreen* screen = Form1->DGCScreen1;
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->DisplayMode(), dm640x480x8);
  EXPECT_TRUE(screen->FlippingEnabled());
  EXPECT_TRUE(screen->Debug());
  EXPECT_EQ(screen->ImageLibrary(), Form1->DGCImageLib1);
  EXPECT_TRUE(screen->BeepOnException());
  EXPECT_EQ(screen->OnFlip.MethodName(), "DGCScreen1Flip");
  EXPECT_EQ(screen->OnInitialize.MethodName(), "DGCScreen1Initialize");
  EXPECT_FALSE(screen->OnPaint);
  EXPECT_FALSE(screen->OnCleanUp);
  // ComposeFrames in the fixture depends on this hook, since it does no more than call
  // Application->Idle().
  EXPECT_EQ(Application->OnIdle.Receiver(), screen)
      << "the flip loop is hooked while the form loads";
}

// The first activation: FormActivate, the display opened, then the start-up fade of three
// calls (2 + 1 flip + 101 vertical blanks) and the library attached a second time.
TEST_F(Form1Test, TheFirstActivationOpensTheDisplayAndFadesIn) {
  Form1->Show();
  backend.Push({TBackendEvent::Activate});
  Application->ProcessMessages();
  // The fixture cleared GameState, so X was 0 until the activation set it to 40.
  EXPECT_EQ(GameState.X, 40);
  TDGCScreen* screen = Form1->DGCScreen1;
  EXPECT_TRUE(screen->DisplayOpen());
  EXPECT_EQ(backend.DisplayOutput().VerticalBlanks(), 2 + 101);
  // The 21 pictures get surfaces on each of the two attachments, 42 in all, and one further
  // creation makes 43.
  EXPECT_EQ(backend.DriverProbe().Calls(TDriverOperation::CreateSurface), 1 + 21 + 21);
  // Still 21 and not 42: the second attachment replaces the first set of surfaces instead of
  // adding to it.
  EXPECT_EQ(screen->ImageSurfaceCount(), 21);
  EXPECT_TRUE(backend.Reports().empty());
}

TEST_F(Form1Test, TheIconHoldsTwoSixteenColourPictures) {
  const std::vector<uint8_t>& icon = Form1->Icon().Data;
  // An icon file starts with a 6-byte header, followed by one 16-byte directory entry per picture.
  // Two entries need 38 bytes, and the assertion stops the test before the indexing below could
  // run past the end.
  ASSERT_GE(icon.size(), 6u + 2 * 16);
  EXPECT_EQ(icon[4], 2) << "two pictures";
  for (int entry = 0; entry < 2; ++entry) {
    // Entry 0 starts at byte 6 and entry 1 at byte 22. Within an entry, byte 0 is the width and
    // byte 2 the number of colours.
    const uint8_t* dir = &icon[6 + 16 * entry];
    EXPECT_EQ(dir[0], entry == 0 ? 32 : 16);
    EXPECT_EQ(dir[2], 16) << "colours";
  }
  EXPECT_TRUE(DecodeIcon(icon, 16));
}

TEST_F(Form1Test, Timer1TicksEveryMillisecondRequestedAndStepsTheFighter) {
  ASSERT_NE(Form1->Timer1, nullptr);
  EXPECT_EQ(Form1->Timer1->Interval(), 1u);
  EXPECT_TRUE(Form1->Timer1->Running());
  // The requested 1 ms is kept as the interval, while the period actually run is the platform's
  // minimum.
  EXPECT_EQ(Form1->Timer1->PeriodMicroseconds(), kMinimumTimerPeriodMicroseconds);
  GameState.Action = acWalk;
  GameState.FacingRight = true;
  GameState.FrameStep = 1;
  // Posting only queues the tick; the handler runs when the messages are processed.
  Application->PostTimerTicks();
  Application->ProcessMessages();
  // Without an activation X starts at 0, not 40, so 9 is the distance walked in a single tick.
  EXPECT_EQ(GameState.X, 9);
}

TEST_F(Form1Test, HiResTimer1StartsAtShowAndEachPeriodSamplesTheFrameCounter) {
  THiResTimer* timer = Form1->HiResTimer1;
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->Interval(), 1000);
  EXPECT_EQ(timer->Resolution(), 100);
  EXPECT_EQ(timer->OnTimer().MethodName(), "HiResTimer1Timer");
  EXPECT_FALSE(timer->Enabled()) << "loading the form starts no timer";
  Form1->Show();
  EXPECT_TRUE(timer->Enabled());
  // Each firing moves the count into FramesPerSecond and zeroes it. The 0 after 57 shows that a
  // period without frames overwrites the old figure, and does not leave it standing.
  for (int32_t frames : {57, 0, 3}) {
    GameState.FrameCount = frames;
    FirePeriodicTimers(1);
    EXPECT_EQ(GameState.FramesPerSecond, frames);
    EXPECT_EQ(GameState.FrameCount, 0);
  }
}

TEST_F(Form1Test, ShowComesBeforeActivationAndEachActivationResetsTheGame) {
  Form1->Show();
  EXPECT_EQ(GameState.X, 0) << "showing does not reset the game";
  backend.Push({TBackendEvent::Activate});
  Application->ProcessMessages();
  EXPECT_EQ(GameState.X, 40);
  EXPECT_EQ(GameState.Y, 300);
  EXPECT_EQ(GameState.FrameStep, 1);
  EXPECT_TRUE(GameState.FacingRight);
  // Values the reset would not produce, so that the second activation has something to undo.
  GameState.X = 123;
  GameState.Action = acRisingAttack;
  GameState.Sprite = 12;
  backend.Push({TBackendEvent::Deactivate});
  backend.Push({TBackendEvent::Activate});
  Application->ProcessMessages();
  EXPECT_EQ(GameState.X, 40);
  EXPECT_EQ(GameState.Action, acStand);
  EXPECT_EQ(GameState.Sprite, 12) << "the picture is not part of the reset";
}

// The activation comes first because the fade needs the palette that opening the display sets. Key
// 27 is Escape.
TEST_F(Form1Test, EscapeFadesOutClosesTheFormAndStillRecordsThePress) {
  Form1->Show();
  backend.Push({TBackendEvent::Activate});
  Application->ProcessMessages();
  backend.Push({TBackendEvent::KeyDown, 27});
  Application->ProcessMessages();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_EQ(KeyHistoryAt(0), 27);
}

TEST_F(Form1Test, EscapeWithoutAPaletteIsReportedAndTheGameGoesOn) {
  Form1->Show();
  backend.Push({TBackendEvent::KeyDown, 27});
  Application->ProcessMessages();
  EXPECT_FALSE(Application->Terminated()) << "the fade failed before Close";
  // The handler fades, closes and then records, so a failure in the first step skips the other
  // two. The entry keeps the 0 the fixture left.
  EXPECT_EQ(KeyHistoryAt(0), 0) << "the failure left the handler before the press was recorded";
}

}  // namespace

#include <fstream>
#include <iterator>

#include "quorvane/engine/imagelib/image_set.h"

namespace {

// The path is relative to the working directory. A file that can't be opened yields an empty
// vector, not an error, which is why the size is asserted before the bytes are compared.
std::vector<uint8_t> AssetBytes() {
  std::ifstream file("assets/images.iml", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Two sets count as equal when their saved streams match byte for byte.
std::vector<uint8_t> SetBytes(const TDGCImages& images) {
  TMemoryStream stream;
  images.SaveToStream(stream);
  return stream.Bytes();
}

TEST_F(Form1Test, TheImageLibraryHoldsTheAssetUnchangedAndIsNotFileBased) {
  ASSERT_NE(Form1->DGCImageLib1, nullptr);
  EXPECT_EQ(Form1->DGCImageLib1->Count(), 21);
  EXPECT_FALSE(Form1->DGCImageLib1->FileBased());
  const auto asset = AssetBytes();
  ASSERT_EQ(asset.size(), 547168u) << "run from the repository root";
  EXPECT_TRUE(SetBytes(*Form1->DGCImageLib1->Images()) == asset);
}

// A root of its own for reading a library back from a written description.
class TLibraryHolder : public TComponent {
 public:
  QUORVANE_CLASS_NAME(TLibraryHolder)
  using TComponent::TComponent;
};

TEST_F(Form1Test, TheStoredImagesSurviveAWriteAndARead) {
  TLibraryHolder first(nullptr);
  auto* library = new TDGCImageLib(&first);
  // The name is what FindComponent looks up after the read.
  library->SetName("Library1");
  library->SetImages(Form1->DGCImageLib1->Images());
  const std::string text = WriteComponentDescription(first);
  EXPECT_THAT(text, testing::HasSubstr("Images.Images = {"));

  TLibraryHolder second(nullptr);
  ReadComponentDescription(second, text);
  auto* readBack = dynamic_cast<TDGCImageLib*>(second.FindComponent("Library1"));
  ASSERT_NE(readBack, nullptr);
  // Compared with the asset file, not with the first library, so a loss in loading the form, in
  // writing or in reading would show here.
  EXPECT_TRUE(SetBytes(*readBack->Images()) == AssetBytes());

  // An empty set is not written at all, and reads back empty.
  library->Images()->Clear();
  const std::string empty = WriteComponentDescription(first);
  EXPECT_THAT(empty, testing::Not(testing::HasSubstr("Images")));
  // A new holder has no components of its own, so finding Library1 in it shows that the component
  // was written even though its images were not.
  TLibraryHolder third(nullptr);
  ReadComponentDescription(third, empty);
  EXPECT_EQ(dynamic_cast<TDGCImageLib*>(third.FindComponent("Library1"))->Count(), 0);
}

}  // namespace

// The screen component: loading, the takeover of the form's activation, opening and closing
// the display with every failing step, the flip loop and Flip.
#include <gmock/gmock.h>

#include <functional>
#include <utility>

#include "quorvane/engine/audio/audio.h"
#include "tests/engine/screen/screen_fixture.h"

using namespace quorvane;
using testing::ElementsAre;

namespace {

using ScreenTest = ScreenFixture;

// The fixture built the screen on a form that had its own activation handler. The screen puts its
// own in that place and keeps the old one to call, which the opening tests see as FormActivate.
TEST_F(ScreenTest, ConstructionKeepsDefaultsAndTakesOverTheFormsActivation) {
  EXPECT_EQ(screen->DisplayMode(), dm640x480x8);
  EXPECT_FALSE(screen->FlippingEnabled());
  EXPECT_TRUE(screen->Debug());
  EXPECT_TRUE(screen->BeepOnException());
  EXPECT_FALSE(screen->DisplayOpen());
  EXPECT_EQ(form->OnActivate.MethodName(), "OwnerActivate");
  EXPECT_EQ(form->OnActivate.Receiver(), screen);
}

TEST_F(ScreenTest, LoadingMakesTheFormBorderlessStayOnTopAndBlack) {
  screen->Loaded();
  EXPECT_EQ(form->BorderStyle(), bsNone);
  EXPECT_EQ(form->BorderIcons(), 0u);
  EXPECT_EQ(form->FormStyle(), fsStayOnTop);
  EXPECT_EQ(form->Color(), clBlack);
}

TEST_F(ScreenTest, AtDesignTimeTheFormIsLeftAlone) {
  TForm* designed = new TForm(Application);
  // Set before the screen is constructed, since the constructor takes over OnActivate unless the
  // form is being designed.
  designed->SetDesigning(true);
  designed->OnActivate = Handler([&](TObject*) { calls.push_back("FormActivate"); });
  const std::string before = designed->OnActivate.MethodName();
  auto* designedScreen = new TDGCScreen(designed);
  designedScreen->Loaded();
  designedScreen->SetFlippingEnabled(true);
  EXPECT_EQ(designed->OnActivate.MethodName(), before);
  EXPECT_EQ(designed->BorderStyle(), bsSizeable);
  EXPECT_EQ(designed->Color(), clBtnFace);
  EXPECT_TRUE(designedScreen->FlippingEnabled());
  EXPECT_FALSE(Application->OnIdle) << "no idle handler at design time";
}

// The constructor accepts the owner; the cast to a form happens in Loaded, so that is where it
// fails. OpenDisplay makes the same check for a screen that was never loaded.
TEST_F(ScreenTest, AnOwnerThatIsNotAFormFailsAtLoadingWithTheInvalidTypecast) {
  auto* owner = new TComponent(Application);
  auto* stray = new TDGCScreen(owner);
  ExpectFailure([&] { stray->Loaded(); }, "EInvalidCast", "Invalid class typecast");
}

// Set-ups the screen refuses, each with its text, and the screen unchanged after them.
TEST_F(ScreenTest, WrongSetUpsAreRefusedAndChangeNothing) {
  auto* stray = new TDGCScreen(new TComponent(Application));
  screen->SetImageLibraryProperty(library);
  const auto makeWithoutApplication = [&] {
    // Takes the global application pointer away for the length of the constructor call. The
    // destructor puts it back while the exception unwinds, so the later refusals and the fixture
    // find the application again.
    struct TNoApplication {
      TApplication* Saved = std::exchange(Application, nullptr);
      ~TNoApplication() { Application = Saved; }
    } none;
    new TDGCScreen(form);
  };
  const auto openOnAnOwnerNotAForm = [&] { stray->OpenDisplay(); };
  const auto storeDisplayModeThree = [&] {
    screen->Published().Find("DisplayMode")->SetOrdinal(*screen, 3);
  };
  const auto storeTheFormAsLibrary = [&] {
    screen->Published().Find("ImageLibrary")->SetComponent(*screen, form);
  };
  const struct {
    std::function<void()> Trigger;
    const char* Class;
    const char* Text;
  } refusals[] = {
      {makeWithoutApplication, "EInvalidOperation",
       "A TDGCScreen needs the application object: create it first"},
      {openOnAnOwnerNotAForm, "EInvalidCast", "Invalid class typecast"},
      {storeDisplayModeThree, "EReadError", "Invalid display mode"},
      {storeTheFormAsLibrary, "EReadError", "ImageLibrary must be a TDGCImageLib"},
  };
  for (const auto& refusal : refusals) ExpectFailure(refusal.Trigger, refusal.Class, refusal.Text);
  // Two components belong there; a third would be the screen whose constructor threw after
  // registering with its owner.
  EXPECT_EQ(form->ComponentCount(), 2) << "the half-made screen left the form";
  EXPECT_EQ(form->OnActivate.Receiver(), screen);
  EXPECT_FALSE(stray->DisplayOpen()) << "no device is left behind";
  EXPECT_EQ(screen->DisplayMode(), dm640x480x8);
  EXPECT_EQ(screen->ImageLibrary(), library);
}

TEST_F(ScreenTest, ASuccessfulOpenRunsTheFormsHandlerFirstAndEndsWithOnInitialize) {
  screen->OnInitialize = Handler([&](TObject* sender) {
    EXPECT_EQ(sender, screen);
    calls.push_back("OnInitialize");
    EXPECT_TRUE(screen->HasImageSurfaces());
  });
  OpenWithLibrary();
  EXPECT_THAT(calls, ElementsAre("FormActivate", "OnInitialize"));
  EXPECT_TRUE(screen->DisplayOpen());
  EXPECT_TRUE(output().Mode().Set);
  EXPECT_EQ(output().Mode().Width, 640);
  EXPECT_EQ(output().Mode().Height, 480);
  ASSERT_NE(screen->FrontSurface(), nullptr);
  ASSERT_NE(screen->BackSurface(), nullptr);
  EXPECT_EQ(screen->BackSurface()->Width(), 640);
  // Two images explain several counts: CreateSurface is 1 + 2 and SetColorKey one per image. Blt
  // is 2 because both buffers are erased, with a single Flip in the opening. The library's palette
  // arrives through SetEntries, so no second palette is created or set.
  for (auto [operation, expected] : std::vector<std::pair<TDriverOperation, int>>{
           {TDriverOperation::SetCooperativeLevel, 1},
           {TDriverOperation::SetDisplayMode, 1},
           {TDriverOperation::CreateSurface, 3},  // the primary, then one per image
           {TDriverOperation::GetAttachedSurface, 1},
           {TDriverOperation::CreatePalette, 1},
           {TDriverOperation::SetPalette, 1},
           {TDriverOperation::FlipToGDISurface, 2},
           {TDriverOperation::Blt, 2},
           {TDriverOperation::Flip, 1},
           {TDriverOperation::SetEntries, 1},
           {TDriverOperation::SetColorKey, 2}}) {
    EXPECT_EQ(probe().Calls(operation), expected) << DriverOperationName(operation);
  }
  // The default palette is attached, the blank back buffer flipped, then the library's palette.
  const std::vector<TDisplayEvent> events = probe().Events();
  // SetPalette and SetEntries are each recorded as a PaletteSet event, which makes two of them
  // around the flip.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].Kind, TDisplayEventKind::PaletteSet);
  EXPECT_EQ(events[0].Palette[7], (TPaletteEntry{192, 192, 192, 0})) << "a static system colour";
  EXPECT_EQ(events[1].Kind, TDisplayEventKind::Flip);
  EXPECT_EQ(events[2].Kind, TDisplayEventKind::PaletteSet);
  // The third byte wraps: 7 * 200 = 1400, and 1400 - 5 * 256 = 120, so the expected entry is 200,
  // 55, 120 with flags 0.
  EXPECT_EQ(events[2].Palette[200], (TPaletteEntry{200, 55, uint8_t(7 * 200), 0}))
      << "library colours, flags 0";
  const THeadlessFrame frame = output().Frame();
  EXPECT_EQ(std::count(frame.Pixels.begin(), frame.Pixels.end(), 0), 640 * 480)
      << "both buffers erased to 0";
  EXPECT_FALSE(backend.CursorVisible());
  EXPECT_EQ(Screen.Cursor(), crNone);
  EXPECT_EQ(Application->OnMessage.Receiver(), screen);
  EXPECT_EQ(Application->OnException.Receiver(), screen);
}

TEST_F(ScreenTest, TheThreeDisplayModes) {
  struct TCase {
    TDisplayMode Mode;
    int32_t Width, Height;
  };
  for (const TCase& c :
       {TCase{dm640x480x8, 640, 480}, TCase{dm320x200x8, 320, 200}, TCase{dm800x600x8, 800, 600}}) {
    // The size follows from the chosen mode alone, with no device needed. Each round closes the
    // display at its end, so the mode is changed here only while it is closed.
    screen->SetDisplayMode(c.Mode);
    EXPECT_EQ(screen->Width(), c.Width) << "known before the display opens";
    EXPECT_EQ(screen->Height(), c.Height);
    screen->OpenDisplay();
    EXPECT_EQ(output().Mode().Width, c.Width);
    EXPECT_EQ(output().Mode().Height, c.Height);
    EXPECT_EQ(screen->FrontSurface()->Height(), c.Height);
    screen->CloseDisplay();
    EXPECT_FALSE(output().Mode().Set) << "the mode is given back";
  }
}

// The form's handler runs before the display is opened, so its first record has no open mark and
// the second has. The unchanged front surface and the single DirectDrawCreate show that the second
// activation opens nothing, while the audio component is started on both.
TEST_F(ScreenTest, LaterActivationsRunTheFormsHandlerAndTheAudioStartUpsButDoNotReopen) {
  auto* audio = new TDGCAudio(form);
  int initialized = 0;
  screen->OnInitialize = Handler([&](TObject*) { ++initialized; });
  Activate();
  TDGCSurface* front = screen->FrontSurface();
  Activate();
  EXPECT_THAT(calls, ElementsAre("FormActivate", "FormActivate(open)"));
  EXPECT_EQ(initialized, 1);
  EXPECT_EQ(screen->FrontSurface(), front);
  EXPECT_EQ(probe().Calls(TDriverOperation::DirectDrawCreate), 1);
  EXPECT_EQ(audio->Startups(), 2);
}

// The saved handler is empty here, so the screen must test it before calling. The fixture's own
// form is not activated, which keeps calls empty.
TEST_F(ScreenTest, AFormWithoutItsOwnHandlerOnlyOpensTheDisplay) {
  TForm* bare = new TForm(Application);
  auto* bareScreen = new TDGCScreen(bare);
  bare->SetActive(true);
  EXPECT_TRUE(bareScreen->DisplayOpen());
  EXPECT_TRUE(calls.empty());
}

// Each step that fails before the surfaces are made closes what it opened.
TEST_F(ScreenTest, EachFailingDeviceStepRaisesItsTextAndUndoesTheOpening) {
  struct TCase {
    TDriverOperation Operation;
    const char* Text;
    // True where a device already existed when the step failed. The opening is then undone by a
    // full close, which raises OnCleanUp, turns the loop off and clears the exception hook.
    // Without a device nothing is closed, so the loop and the hook stay as they were.
    bool CleanedUp;
  };
  for (const TCase& c :
       {TCase{TDriverOperation::DirectDrawCreate, "Failed to create IDerectDraw object", false},
        TCase{TDriverOperation::SetCooperativeLevel, "SetCooperativeLevel Failed", true},
        TCase{TDriverOperation::SetDisplayMode, "Set Display Mode Failed", true}}) {
    SCOPED_TRACE(c.Text);
    screen->SetFlippingEnabled(true);
    // Put in place beforehand to tell the two outcomes apart: a close clears whatever handler is
    // there, while a failed DirectDrawCreate leaves this one.
    Application->OnException = TExceptionEvent([](TObject*, const Exception&) {}, this, "Before");
    int cleanUps = 0;
    screen->OnCleanUp = Handler([&](TObject*) {
      ++cleanUps;
      EXPECT_TRUE(screen->DisplayOpen()) << "called before the device goes";
    });
    probe().FailNext(c.Operation, DDERR_GENERIC);
    ExpectFailure([&] { screen->OpenDisplay(); }, "EDGCScreen", c.Text);
    EXPECT_FALSE(screen->DisplayOpen());
    EXPECT_EQ(cleanUps, c.CleanedUp ? 1 : 0);
    EXPECT_EQ(screen->FlippingEnabled(), !c.CleanedUp);
    EXPECT_EQ(bool(Application->OnIdle), !c.CleanedUp);
    EXPECT_EQ(bool(Application->OnException), !c.CleanedUp)
        << "cleared by the closing, else untouched";
    EXPECT_FALSE(Application->OnMessage);
    EXPECT_FALSE(output().Mode().Set);
    // The first round leaves the loop on, and setting the same value does nothing, so each round
    // is put back to off before the next.
    screen->SetFlippingEnabled(false);
  }
}

// The close after the failure turned the loop off, and opening again does not turn it back on: the
// program has to do so itself.
TEST_F(ScreenTest, AReopeningAfterAFailedOneLeavesTheLoopOff) {
  screen->SetFlippingEnabled(true);
  probe().FailNext(TDriverOperation::SetDisplayMode, DDERR_INVALIDMODE);
  Activate();
  EXPECT_THAT(backend.Reports(), ElementsAre("EDGCScreen: Set Display Mode Failed"))
      << "the framework's own report";
  Activate();
  EXPECT_TRUE(screen->DisplayOpen());
  EXPECT_FALSE(screen->FlippingEnabled());
  EXPECT_TRUE(IdleTurn()) << "no frames until the loop is turned on again";
}

// From the surfaces on, a failure leaves the display open; nothing touches a missing surface.
TEST_F(ScreenTest, AFailureAfterTheDeviceStepsLeavesTheDisplayOpen) {
  struct TCase {
    TDriverOperation Operation;
    const char* Text;
    // The front surface is made first and the back one is fetched from it, so the failing step
    // decides which exist: none, the front alone, or both.
    bool HasFront, HasBack;
  };
  for (const TCase& c :
       {TCase{TDriverOperation::CreateSurface, "CreateSurface failed", false, false},
        TCase{TDriverOperation::GetAttachedSurface, "Failed to get background surface", true,
              false},
        TCase{TDriverOperation::CreatePalette, "CreatePalette Failed", true, true},
        TCase{TDriverOperation::Blt, "Erase (Blt) Failed", true, true},
        TCase{TDriverOperation::Flip, "Flip Failed", true, true}}) {
    SCOPED_TRACE(c.Text);
    screen->SetFlippingEnabled(true);
    int cleanUps = 0;
    screen->OnCleanUp = Handler([&](TObject*) { ++cleanUps; });
    bool initialized = false;
    screen->OnInitialize = Handler([&](TObject*) { initialized = true; });
    bool flipped = false;
    screen->OnFlip = Handler([&](TObject*) { flipped = true; });
    probe().FailNext(c.Operation, DDERR_GENERIC);
    // The class depends on the object that made the failing call: creating, fetching and erasing
    // surfaces raises EDGCSurface, the palette and the flip raise EDGCScreen.
    ExpectFailure([&] { screen->OpenDisplay(); },
                  c.Operation == TDriverOperation::CreateSurface ||
                          c.Operation == TDriverOperation::GetAttachedSurface ||
                          c.Operation == TDriverOperation::Blt
                      ? "EDGCSurface"
                      : "EDGCScreen",
                  c.Text);
    EXPECT_TRUE(screen->DisplayOpen());
    EXPECT_EQ(cleanUps, 0);
    EXPECT_FALSE(initialized);
    EXPECT_EQ(screen->FrontSurface() != nullptr, c.HasFront);
    EXPECT_EQ(screen->BackSurface() != nullptr, c.HasBack);
    EXPECT_EQ(Application->OnException.Receiver(), screen)
        << "failures from here on reach the screen's hook";
    screen->OpenDisplay();
    EXPECT_EQ(probe().Calls(TDriverOperation::DirectDrawCreate), 1) << "counts as open";
    // With a surface missing, the idle turn must skip its frame without raising OnFlip, and
    // RestoreSurfaces must return without an exception.
    if (!c.HasBack) {
      EXPECT_FALSE(IdleTurn());
      EXPECT_FALSE(flipped) << "no frame without surfaces";
      screen->RestoreSurfaces();
    }
    // Closing here and clearing the record bring every round back to the start. The close also
    // turns the loop off, so the next round can switch it on afresh.
    screen->CloseDisplay();
    EXPECT_EQ(cleanUps, 1);
    probe().ClearRecord();
  }
}

TEST_F(ScreenTest, CloseDisplayUndoesTheOpeningAndKeepsTheCursorHidden) {
  OpenWithLibrary();
  screen->SetFlippingEnabled(true);
  std::vector<std::string> order;
  screen->OnCleanUp = Handler([&](TObject*) {
    order.push_back("OnCleanUp");
    EXPECT_TRUE(screen->HasImageSurfaces()) << "image surfaces still there";
  });
  // Taken now because FrontSurface is null after the close; the release count is looked up by this
  // id.
  const uint32_t primaryId = screen->FrontSurface()->DDSurface()->ObjectId();
  screen->CloseDisplay();
  EXPECT_THAT(order, ElementsAre("OnCleanUp"));
  EXPECT_FALSE(screen->DisplayOpen());
  EXPECT_FALSE(screen->FlippingEnabled());
  EXPECT_EQ(screen->FrontSurface(), nullptr);
  EXPECT_EQ(screen->BackSurface(), nullptr);
  EXPECT_FALSE(screen->HasImageSurfaces());
  EXPECT_FALSE(screen->HasPalette());
  EXPECT_EQ(probe().Releases(primaryId), 1);
  EXPECT_FALSE(output().Mode().Set);
  EXPECT_FALSE(Application->OnIdle);
  EXPECT_FALSE(Application->OnMessage);
  EXPECT_FALSE(Application->OnException);
  EXPECT_EQ(Screen.Cursor(), crNone);
  EXPECT_EQ(screen->AttachedLibrary(), library) << "the attached library stays";
  screen->CloseDisplay();
  EXPECT_EQ(probe().Releases(primaryId), 1) << "a second close does nothing";
}

TEST_F(ScreenTest, FlippingEnabledHooksAndUnhooksTheIdleHandler) {
  screen->SetFlippingEnabled(true);
  EXPECT_EQ(Application->OnIdle.Receiver(), screen);
  EXPECT_FALSE(IdleTurn()) << "the loop never waits, even before the display opens";
  // Cleared by hand so that a repeated call with effect would show: had the setter not compared
  // the value first, the hook would be back.
  Application->OnIdle.Clear();
  screen->SetFlippingEnabled(true);
  EXPECT_FALSE(Application->OnIdle) << "the same value does nothing";
  screen->SetFlippingEnabled(false);
  EXPECT_FALSE(screen->FlippingEnabled());
  EXPECT_TRUE(IdleTurn());
}

TEST_F(ScreenTest, EachIdleTurnRaisesOnFlipAndFlips) {
  Activate();
  screen->SetFlippingEnabled(true);
  // The opening itself flips once; without this the count below would be 4, not 3.
  probe().ClearRecord();
  int frames = 0;
  screen->OnFlip = Handler([&](TObject* sender) {
    EXPECT_EQ(sender, screen);
    ++frames;
    // Frame n fills the back buffer with the value n, so the pixel read after each turn tells
    // which frame reached the front.
    screen->BackSurface()->Erase(uint8_t(frames));
  });
  for (int i = 1; i <= 3; ++i) {
    EXPECT_FALSE(IdleTurn());
    EXPECT_EQ(output().Frame().At(0, 0), i) << "the frame drawn is the frame shown";
  }
  EXPECT_EQ(frames, 3);
  EXPECT_EQ(probe().Flips(), 3);
  screen->SetFlippingEnabled(false);
  EXPECT_TRUE(IdleTurn());
  EXPECT_EQ(frames, 3);
}

// An error other than a lost surface is raised to the caller instead of starting a restore, and
// the surfaces stay fit for the next flip.
TEST_F(ScreenTest, AFailingFlipRaisesFlipFailedAndTheNextFrameShows) {
  Activate();
  probe().ClearRecord();
  probe().FailNext(TDriverOperation::Flip, DDERR_GENERIC);
  ExpectFailure([&] { screen->Flip(); }, "EDGCScreen", "Flip Failed");
  EXPECT_EQ(probe().Calls(TDriverOperation::Restore), 0) << "not a loss";
  screen->Flip();
  EXPECT_EQ(probe().Flips(), 1);
}

// A direct call raises here, whereas the idle loop passes over its frame silently when a surface
// is missing.
TEST_F(ScreenTest, FlipWithoutAFrontSurfaceIsRefused) {
  ExpectFailure([&] { screen->Flip(); }, "EDGCScreen", "The display has no front surface");
  screen->CloseDisplay();
  EXPECT_FALSE(output().Mode().Set) << "the half-open display still closes";
}

TEST_F(ScreenTest, RemovingTheImageLibraryEmptiesTheProperty) {
  OpenWithLibrary();
  // The screen holds the library in two places, the property and the attachment, and both must be
  // emptied when it is freed.
  Free(library);
  EXPECT_EQ(screen->ImageLibrary(), nullptr);
  EXPECT_EQ(screen->AttachedLibrary(), nullptr) << "no reference to a freed library is kept";
  screen->RestoreSurfaces();
  EXPECT_EQ(screen->ImageSurfaceCount(), 2)
      << "a restore without a library keeps the surfaces it has";
}

// The form owns the screen, so freeing it destroys the screen, which has to close the display
// itself. The application outlives both, and a handler left there would call into a freed object.
// The test does not use its pointers to them after this.
TEST_F(ScreenTest, DestroyingTheFormClosesTheDisplayAndGivesTheModeBack) {
  OpenWithLibrary();
  Free(form);
  EXPECT_FALSE(output().Mode().Set);
  EXPECT_FALSE(Application->OnMessage);
}

}  // namespace

// Every fixed failure text of the engine in one table: how each is reached (a driver fault
// injected through the headless probe, or bad input), where the text goes (raised, sent to the
// trace channel, or shown in a message box), the class it is raised with, and what is still
// usable afterwards. The texts are written out here, never taken from the engine, so a changed
// text fails its row.
#include <gmock/gmock.h>

#include <cstdio>
#include <exception>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/timer/hi_res_timer.h"
#include "platform/framework/streams.h"
#include "platform/system/multimedia_timer.h"
#include "tests/engine/imagelib/allocation_probe.h"
#include "tests/engine/screen/screen_fixture.h"
#include "tests/engine/surface/surface_fixture.h"

using namespace platform;
using testing::ElementsAre;

namespace {

// Runs each row of a table through one parameterized test. Arrange prepares the fixture and
// usually arms a driver fault, Act runs under Caught, the text is looked for on the row's channel,
// and Survives uses what is left. The rows hold callbacks that take the fixture, and its public
// helpers and fields carry state from one callback to the next. A fault meets the next driver call
// of its kind, so the order of steps inside Arrange matters. The row type and the fixture refer to
// each other, hence this forward declaration.
class FailureTextsTest;

// Where a row's text is to be found.
enum class TChannel {
  Raised,  // the exception's message
  Traced,  // the one line sent to the trace channel
  Shown,   // the one message box shown
};

// Rows use designated initializers, which must keep the order of these fields; a field left out
// takes its default. Act is called without a check, so each row has to set it: an empty
// std::function throws std::bad_function_call.
struct TFailureRow {
  const char* Name;
  // Compared whole and letter for letter, so unusual spellings in the rows are part of what is
  // expected.
  std::string Text;
  // The class of the exception the operation raises (the text's own, or for a traced text the
  // one raised after it); nullptr when nothing may be raised.
  const char* Class;
  // A Raised row needs a Class as well: the test reads the caught message, and it is the check on
  // Class that makes sure something was caught.
  TChannel Channel = TChannel::Raised;
  std::function<void(FailureTextsTest&)> Arrange = nullptr;
  std::function<void(FailureTextsTest&)> Act;
  // What is left usable afterwards; empty when the failing call made nothing to look at.
  std::function<void(FailureTextsTest&)> Survives = nullptr;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of TFailureRow.
void PrintTo(const TFailureRow& row, std::ostream* out) { *out << '"' << row.Text << '"'; }

// Entry i = (i, 255 - i, 200), flags 0.
TPalette KnownPalette() {
  TPalette palette{};
  // No two entries are alike, entry 10 being (10, 245, 200), so a palette that is shifted or left
  // at zero does not compare equal.
  for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), 200, 0};
  return palette;
}

// The application object is gone for as long as this lives.
class TWithoutApplication {
 public:
  // The object itself is not destroyed; the global pointer is set aside and cleared.
  TWithoutApplication() : m_application(Application) { Application = nullptr; }
  // Runs during unwinding too, so the pointer is back even when the code under test throws.
  ~TWithoutApplication() { Application = m_application; }
  // A copy would write the global a second time when it died, perhaps while the other still needs
  // it null.
  TWithoutApplication(const TWithoutApplication&) = delete;
  TWithoutApplication& operator=(const TWithoutApplication&) = delete;

 private:
  TApplication* m_application;
};

// The callbacks of the rows are not members, so everything they use is public here, and the
// using-declarations open the base's members to them. GoogleTest makes a new fixture for each row,
// so the counters and pointers below start afresh.
class FailureTextsTest : public ScreenFixture, public testing::WithParamInterface<TFailureRow> {
 public:
  void TearDown() override {
    // Null unless a row called Device().
    if (device != nullptr) device->Release();
    // Most rows write no file, so a failed removal is expected and its result is ignored.
    std::remove(fileName.c_str());
    // The base goes last, after the device. The stray screen, file library and timer are not
    // deleted here, because each was constructed with an owner.
    ScreenFixture::TearDown();
  }

  using ScreenFixture::backend;
  using ScreenFixture::form;
  using ScreenFixture::library;
  using ScreenFixture::output;
  using ScreenFixture::probe;
  using ScreenFixture::screen;
  using ScreenFixture::TwoImageLibrary;

  // The display open, with the record of driver calls so far forgotten.
  void Open() {
    screen->OpenDisplay();
    // Clearing after the opening lets a row count from zero: FlipRefused expects exactly one flip
    // and no restore.
    probe().ClearRecord();
  }
  // The same with the fixture's two-image library attached.
  void OpenWithImages() {
    screen->OpenDisplay();
    screen->SetImageLibrary(library, true);
    probe().ClearRecord();
  }
  // An opening that fails at the given driver call.
  void FailOpening(TDriverOperation operation, TDDResult code) {
    // Armed before the opening, since the fault has to be met inside it.
    probe().FailNext(operation, code);
    // The exception stops here, so the row's Act meets the screen in the half-open state that the
    // failed opening left.
    EXPECT_ANY_THROW(screen->OpenDisplay());
    probe().ClearRecord();
  }
  // Identifies the driver's object behind an image surface. Comparing the id before and after a
  // failure tells a surface that stayed from one made anew. The index must have a surface, as the
  // result is dereferenced.
  uint32_t ImageSurfaceId(int32_t index) const {
    return screen->GetImageSurface(index)->DDSurface()->ObjectId();
  }

  // A device of its own, for surfaces made without the screen.
  IDirectDraw* Device() {
    // Made on first use and kept until TearDown, so later calls in the same row get the same
    // device. Rows call this before arming a fault or clearing the record, which keeps the opening
    // out of both.
    if (device == nullptr) device = surface_testing::OpenExclusiveDisplay();
    return device;
  }

  // Replaces whatever the file held. The stream is a temporary, so the file is closed when the
  // statement ends and can be read straight away.
  void WriteFile(const std::vector<uint8_t>& bytes) const {
    std::ofstream(fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A library read from a file holding the two-image library: file-based.
  TDGCImageLib& FileLibrary() {
    WriteFile(TwoImageLibrary());
    // A new library is made on each call and the field keeps just the latest, so a row calls this
    // once and then uses fileLibrary.
    fileLibrary = new TDGCImageLib(form);
    fileLibrary->LoadFromFile(fileName);
    return *fileLibrary;
  }

  // The fixture's library read from bytes.
  void LoadLibrary(const std::vector<uint8_t>& bytes) { Load(*library->Images(), bytes); }
  // The set is left without images and consistent: no count without a table.
  void ExpectEmptySet() const {
    EXPECT_EQ(library->Count(), 0);
    EXPECT_FALSE(library->Images()->HasTable());
  }

  // A timer on the form, every second, paced by hand.
  THiResTimer& Timer() {
    if (timer == nullptr) {
      timer = new THiResTimer(form);
      // Set at creation and not on later calls; otherwise the interval of 0 chosen by
      // TimerCannotStart would be undone when its Act asks for the timer again.
      timer->SetInterval(1000);
    }
    return *timer;
  }

  IDirectDraw* device = nullptr;
  TDGCScreen* stray = nullptr;  // a screen whose owner is no form
  TDGCImageLib* fileLibrary = nullptr;
  THiResTimer* timer = nullptr;
  std::exception_ptr handlerFailure;  // what the timer's handler met, on the worker
  int handlerCalls = 0;
  int cleanUps = 0;
  int paints = 0;
  // The id of image 0's surface, noted in Arrange and compared in Survives.
  uint32_t imageSurfaceId = 0;
  // A name of its own for each test, so that rows run side by side do not share a file.
  std::string fileName = UniqueTempFile("failure_texts_");
};

// A restore whose driver call fails with code, the image surfaces attached before it.
void ArrangeFailingRestore(FailureTextsTest& t, TDDResult code) {
  // The images are attached and their id is noted while the driver still works; a fault armed
  // earlier could be met by the setup.
  t.OpenWithImages();
  t.screen->SetDebug(false);  // the detail is traced whatever Debug says
  t.screen->OnPaint = Handler([&t](TObject*) { ++t.paints; });
  t.imageSurfaceId = t.ImageSurfaceId(0);
  // Armed last, so that the RestoreSurfaces call in Act meets it.
  t.probe().FailNext(TDriverOperation::Restore, code);
}

// The image surfaces a failed restore leaves are the ones made before it.
void ExpectOldImageSurfaces(FailureTextsTest& t) {
  // An equal id means that the surface was neither released nor made again.
  EXPECT_EQ(t.ImageSurfaceId(0), t.imageSurfaceId);
  EXPECT_EQ(t.paints, 0) << "nothing to repaint";
}

// Builds a row for one driver code and the line traced for it. The exception that follows the
// trace is checked here by class alone; its text has the row RestoreRefused.
TFailureRow TracedRestore(const char* name, const char* text, TDDResult code) {
  // The code is captured by value because the callback is stored in the static table and runs long
  // after this function has returned.
  return {.Name = name,
          .Text = text,
          .Class = "EDGCScreen",
          .Channel = TChannel::Traced,
          .Arrange = [code](FailureTextsTest& t) { ArrangeFailingRestore(t, code); },
          .Act = [](auto& t) { t.screen->RestoreSurfaces(); },
          .Survives = ExpectOldImageSurfaces};
}

// Built once, on the first call, which GoogleTest makes while it registers the tests. No fixture
// exists then, so whatever needs the screen, the driver or the application object belongs in a
// callback.
const std::vector<TFailureRow>& FailureRows() {
  static const std::vector<TFailureRow> rows = {
      // ---- the screen: opening, the flip loop, its owner and its stored properties ----
      {.Name = "DeviceRefused",
       .Text = "Failed to create IDerectDraw object",
       .Class = "EDGCScreen",
       .Arrange =
           [](auto& t) {
             // The device is the first thing an opening needs, so nothing has been set up when
             // this fails.
             t.probe().FailNext(TDriverOperation::DirectDrawCreate, DDERR_OUTOFMEMORY);
           },
       .Act = [](auto& t) { t.screen->OpenDisplay(); },
       .Survives =
           [](auto& t) {
             EXPECT_FALSE(t.screen->DisplayOpen());
             // The fault was used up by the first attempt, so a second call must succeed without
             // any reset in between.
             t.screen->OpenDisplay();
             EXPECT_TRUE(t.screen->DisplayOpen()) << "the next activation opens it";
           }},
      {.Name = "ExclusiveModeRefused",
       .Text = "SetCooperativeLevel Failed",
       .Class = "EDGCScreen",
       .Arrange =
           [](auto& t) {
             // Counts the clean-up event, which shows that the failing opening closed the display
             // itself.
             t.screen->OnCleanUp = Handler([&t](TObject*) { ++t.cleanUps; });
             t.probe().FailNext(TDriverOperation::SetCooperativeLevel, DDERR_INVALIDPARAMS);
           },
       .Act = [](auto& t) { t.screen->OpenDisplay(); },
       .Survives =
           [](auto& t) {
             EXPECT_FALSE(t.screen->DisplayOpen());
             EXPECT_EQ(t.cleanUps, 1) << "closed before raising";
           }},
      {.Name = "DisplayModeRefused",
       .Text = "Set Display Mode Failed",
       .Class = "EDGCScreen",
       .Arrange =
           [](auto& t) { t.probe().FailNext(TDriverOperation::SetDisplayMode, DDERR_INVALIDMODE); },
       .Act = [](auto& t) { t.screen->OpenDisplay(); },
       .Survives =
           [](auto& t) {
             EXPECT_FALSE(t.screen->DisplayOpen());
             EXPECT_FALSE(Application->OnMessage) << "the application's hooks went with it";
           }},
      {.Name = "FlipRefused",
       .Text = "Flip Failed",
       .Class = "EDGCScreen",
       .Arrange =
           [](auto& t) {
             t.Open();
             // Armed after the display is open, so Act's flip is the one refused.
             t.probe().FailNext(TDriverOperation::Flip, DDERR_GENERIC);
           },
       .Act = [](auto& t) { t.screen->Flip(); },
       .Survives =
           [](auto& t) {
             // DDERR_GENERIC does not mean lost memory, so the flip has to raise at once and not
             // try to restore the surfaces.
             EXPECT_EQ(t.probe().Calls(TDriverOperation::Restore), 0) << "not a loss";
             t.screen->Flip();
             // The refused flip is not counted, which leaves the one made just above.
             EXPECT_EQ(t.probe().Flips(), 1) << "the next frame shows";
           }},
      {.Name = "FlipWithoutFrontSurface",
       .Text = "The display has no front surface",
       .Class = "EDGCScreen",
       .Arrange =
           [](auto& t) { t.FailOpening(TDriverOperation::CreateSurface, DDERR_OUTOFMEMORY); },
       .Act = [](auto& t) { t.screen->Flip(); },
       .Survives =
           [](auto& t) {
             // The mode may be set although no front surface was made, so closing must work from
             // this state too.
             t.screen->CloseDisplay();
             EXPECT_FALSE(t.output().Mode().Set) << "the half-open display still closes";
           }},
      {.Name = "OwnerNotAFormAtOpening",
       .Text = "Invalid class typecast",
       .Class = "EInvalidCast",
       .Arrange = [](auto& t) { t.stray = new TDGCScreen(new TComponent(Application)); },
       .Act = [](auto& t) { t.stray->OpenDisplay(); },
       .Survives =
           [](auto& t) { EXPECT_FALSE(t.stray->DisplayOpen()) << "no device is left behind"; }},
      // The loading step changes nothing before it fails: there is nothing else to look at.
      {.Name = "OwnerNotAFormAtLoading",
       .Text = "Invalid class typecast",
       .Class = "EInvalidCast",
       .Arrange = [](auto& t) { t.stray = new TDGCScreen(new TComponent(Application)); },
       .Act = [](auto& t) { t.stray->Loaded(); }},
      {.Name = "ScreenWithoutApplication",
       .Text = "A TDGCScreen needs the application object: create it first",
       .Class = "EInvalidOperation",
       .Act =
           [](auto& t) {
             // Lives until the lambda is left, by the exception as well, so the application object
             // is back before Survives and TearDown run.
             TWithoutApplication none;
             // When a constructor throws, the language frees the memory of the new expression, so
             // there is no pointer to keep.
             new TDGCScreen(t.form);
           },
       .Survives =
           [](auto& t) {
             // Two is the count without the failed screen; a third component would be a dangling
             // entry in the form's list.
             EXPECT_EQ(t.form->ComponentCount(), 2) << "the half-made screen left the form";
             // The form's activation handler still belongs to the fixture's screen, so the failed
             // one did not take it over.
             EXPECT_EQ(t.form->OnActivate.Receiver(), t.screen);
           }},
      {.Name = "StoredDisplayModeOutOfRange",
       .Text = "Invalid display mode",
       .Class = "EReadError",
       .Act = [](auto& t) { t.screen->Published().Find("DisplayMode")->SetOrdinal(*t.screen, 3); },
       .Survives = [](auto& t) { EXPECT_EQ(t.screen->DisplayMode(), dm640x480x8); }},
      {.Name = "StoredImageLibraryNotALibrary",
       .Text = "ImageLibrary must be a TDGCImageLib",
       .Class = "EReadError",
       .Arrange = [](auto& t) { t.screen->SetImageLibraryProperty(t.library); },
       .Act =
           [](auto& t) {
             // The form is a component but not a library, so it passes as a component and must be
             // refused by its class. The library set in Arrange has to stay.
             t.screen->Published().Find("ImageLibrary")->SetComponent(*t.screen, t.form);
           },
       .Survives = [](auto& t) { EXPECT_EQ(t.screen->ImageLibrary(), t.library); }},

      // ---- the screen's palette and fades ----
      {.Name = "SetEntriesRefused",
       .Text = "SetEntries Failed",
       .Class = "EDGCScreen",
       .Arrange =
           [](auto& t) {
             t.Open();
             // The screen takes the entries into its own copy before the driver refuses them, so
             // the copy and the display may differ afterwards.
             t.probe().FailNext(TDriverOperation::SetEntries, DDERR_GENERIC);
           },
       .Act = [](auto& t) { t.screen->LoadPalette(KnownPalette()); },
       .Survives =
           [](auto& t) {
             EXPECT_EQ(t.screen->PaletteCopy(), KnownPalette()) << "the copy took the entries";
             t.screen->Flip();
             EXPECT_EQ(t.probe().Flips(), 1) << "the screen still flips";
           }},
      {.Name = "CreatePaletteRefused",
       .Text = "CreatePalette Failed",
       .Class = "EDGCScreen",
       .Arrange =
           [](auto& t) { t.probe().FailNext(TDriverOperation::CreatePalette, DDERR_OUTOFMEMORY); },
       .Act = [](auto& t) { t.screen->OpenDisplay(); },
       .Survives =
           [](auto& t) {
             // Creating the palette failed, so the load below has to create it first and then set
             // the entries.
             EXPECT_FALSE(t.screen->HasPalette());
             t.screen->LoadPalette(KnownPalette());
             EXPECT_EQ(t.probe().PaletteSettings().back(), KnownPalette())
                 << "the next load makes it";
           }},
      {.Name = "SetPaletteRefused",
       .Text = "SetPalette Failed",
       .Class = "EDGCScreen",
       .Arrange = [](auto& t) { t.probe().FailNext(TDriverOperation::SetPalette, DDERR_GENERIC); },
       .Act = [](auto& t) { t.screen->OpenDisplay(); },
       .Survives =
           [](auto& t) {
             // The palette object was created but not attached to the display, so loading entries
             // into it later changes nothing that is shown.
             EXPECT_TRUE(t.screen->HasPalette());
             // Drops what the opening recorded, so that the check below sees this load alone.
             t.probe().ClearRecord();
             t.screen->LoadPalette(KnownPalette());
             EXPECT_TRUE(t.probe().PaletteSettings().empty()) << "the palette is not the display's";
           }},
      {.Name = "VerticalBlankRefused",
       .Text = "WaitForVericalBlankError",
       .Class = "EDGCScreen",
       .Arrange =
           [](auto& t) {
             t.Open();
             // The fade needs a palette to start from, and these known colours let the row see
             // that none was changed.
             t.screen->LoadPalette(KnownPalette());
             t.probe().FailNext(TDriverOperation::WaitForVerticalBlank, DDERR_GENERIC);
           },
       .Act = [](auto& t) { t.screen->FadeToBlack(10); },
       .Survives =
           [](auto& t) {
             EXPECT_EQ(t.output().Frame().Palette, KnownPalette())
                 << "the fade ended before its first setting";
           }},
      {.Name = "FadeWithoutPalette",
       .Text = "No palette set",
       .Class = "EDGCScreen",
       .Arrange =
           [](auto& t) { t.FailOpening(TDriverOperation::CreatePalette, DDERR_OUTOFMEMORY); },
       .Act = [](auto& t) { t.screen->FadeToBlack(1); },
       .Survives = [](auto& t) { EXPECT_EQ(t.output().VerticalBlanks(), 0); }},
      {.Name = "PaletteWithoutDisplay",
       .Text = "The display is not open",
       .Class = "EDGCScreen",
       .Act = [](auto& t) { t.screen->LoadPalette(KnownPalette()); },
       .Survives =
           [](auto& t) {
             EXPECT_EQ(t.screen->PaletteCopy(), KnownPalette()) << "kept for the next opening";
             EXPECT_FALSE(t.screen->HasPalette());
           }},
      {.Name = "FadeOfZeroSteps",
       .Text = "A fade takes from 1 to 8421504 steps, not 0",
       .Class = "EDGCScreen",
       .Arrange = [](auto& t) { t.Open(); },
       .Act = [](auto& t) { t.screen->FadeFromBlack(0); },
       .Survives =
           [](auto& t) {
             // The step count is checked before any work: no palette was set and no vertical blank
             // was waited for.
             EXPECT_TRUE(t.probe().PaletteSettings().empty());
             EXPECT_EQ(t.output().VerticalBlanks(), 0);
           }},

      // ---- the screen's image surfaces ----
      {.Name = "ImageSurfaceWithoutLibrary",
       .Text = "A library must be set with SetImageLibrary",
       .Class = "EDGCScreen",
       .Arrange =
           [](auto& t) {
             t.OpenWithImages();
             // With null given, GetImageSurface refuses to work, yet AttachedLibrary still reports
             // the earlier library, as Survives checks.
             t.screen->SetImageLibrary(nullptr, true);
           },
       .Act = [](auto& t) { t.screen->GetImageSurface(0); },
       .Survives = [](auto& t) { EXPECT_EQ(t.screen->AttachedLibrary(), t.library); }},
      {.Name = "ImageIndexOutsideTheLibrary",
       .Text = "Image surface index 2 is outside the library",
       .Class = "EDGCScreen",
       .Arrange = [](auto& t) { t.OpenWithImages(); },
       .Act = [](auto& t) { t.screen->GetImageSurface(2); },
       .Survives = [](auto& t) { EXPECT_EQ(t.screen->GetImageSurface(1)->Width(), 64); }},
      {.Name = "ImageSurfaceNotMade",
       .Text = "Image surface 1 was not made: attaching the library failed",
       .Class = "EDGCScreen",
       .Arrange =
           [](auto& t) {
             t.Open();
             // The colour key of image 0 is refused. Its surface is already in the table by then,
             // while entry 1 is not reached, so the row can ask for an entry that was not made and
             // still use entry 0.
             t.probe().FailNext(TDriverOperation::SetColorKey, DDERR_UNSUPPORTED);
             EXPECT_THROW(t.screen->SetImageLibrary(t.library, false), EDGCSurface);
           },
       .Act = [](auto& t) { t.screen->GetImageSurface(1); },
       .Survives = [](auto& t) { EXPECT_EQ(t.screen->GetImageSurface(0)->Width(), 5); }},
      {.Name = "ImageSurfaceWithoutPitch",
       .Text = "The surface of image 0 reports no row pitch",
       .Class = "EDGCScreen",
       .Arrange =
           [](auto& t) {
             t.Open();
             // The row pitch is taken from the surface description, so refusing that call leaves
             // the copy of image 0 without one.
             t.probe().FailNext(TDriverOperation::GetSurfaceDesc, DDERR_INVALIDOBJECT);
           },
       .Act = [](auto& t) { t.screen->SetImageLibrary(t.library, false); },
       .Survives =
           [](auto& t) {
             TDGCSurface& surface = *t.screen->GetImageSurface(0);
             // The surface would refuse a second lock if the failed copy had kept its own.
             EXPECT_NE(surface.Lock(), nullptr) << "unlocked after the failed copy";
             surface.Unlock();
           }},

      // ---- restoring lost display memory ----
      {.Name = "RestoreRefused",
       .Text = "RestoreSurfaces Failed (Front)",
       .Class = "EDGCScreen",
       .Arrange = [](auto& t) { ArrangeFailingRestore(t, DDERR_GENERIC); },
       .Act = [](auto& t) { t.screen->RestoreSurfaces(); },
       .Survives = ExpectOldImageSurfaces},
      TracedRestore("RestoreTraceGeneric", "Restore Failed: Generic", DDERR_GENERIC),
      TracedRestore("RestoreTraceInvalidObject", "Restore Failed: Invalid Object",
                    DDERR_INVALIDOBJECT),
      TracedRestore("RestoreTraceNoExclusive", "Restore Failed: No Exclusive",
                    DDERR_NOEXCLUSIVEMODE),
      TracedRestore("RestoreTraceWrongMode", "Restore Failed: Wrong Mode", DDERR_WRONGMODE),
      TracedRestore("RestoreTraceUnknown", "Restore Failed: UnKnown", DDERR_OUTOFMEMORY),
      {.Name = "RestoreRereadsACorruptedFile",
       .Text = "Not a valid Image Library File",
       .Class = "Exception",
       .Arrange =
           [](auto& t) {
             t.Open();
             // The library is attached while its file is still good; a restore reads a file-based
             // library again, and that is where the changed file is met.
             t.screen->SetImageLibrary(&t.FileLibrary(), true);
             t.imageSurfaceId = t.ImageSurfaceId(0);
             // The last character of the signature is the letter O in place of the digit 0. Both
             // images are well formed, so the signature alone is what gets refused.
             t.WriteFile(LibraryBytes(2, "IL1O").Image(5, 3, "five").Image(64, 2, "wide").Bytes());
           },
       .Act = [](auto& t) { t.screen->RestoreSurfaces(); },
       .Survives =
           [](auto& t) {
             EXPECT_FALSE(t.fileLibrary->FileBased()) << "a failed read forgets the file";
             EXPECT_EQ(t.ImageSurfaceId(0), t.imageSurfaceId) << "the image surfaces stay";
           }},

      // ---- surfaces, their drawing and their canvas ----
      {.Name = "OffscreenRefused",
       .Text = "Could not create memory srface (5, 3)",
       .Class = "EDGCSurface",
       .Arrange =
           [](auto& t) {
             t.Open();
             // Met by the surface of image 0, whose size of 5 by 3 appears in the text.
             t.probe().FailNext(TDriverOperation::CreateSurface, DDERR_OUTOFMEMORY);
           },
       .Act = [](auto& t) { t.screen->SetImageLibrary(t.library, false); },
       .Survives =
           [](auto& t) {
             // Attaching sizes the table before it makes the surfaces, so the count is 2 although
             // the first one already failed.
             EXPECT_EQ(t.screen->ImageSurfaceCount(), 2) << "the table has every entry";
             EXPECT_EQ(t.library->Count(), 2);
           }},
      {.Name = "OffscreenOfNegativeWidth",
       .Text = "Could not create memory srface (-1, 5)",
       .Class = "EDGCSurface",
       .Arrange =
           [](auto& t) {
             t.Device();
             // Opening the device may have made driver calls of its own; clearing them lets the
             // row show that a negative width is refused without asking the driver.
             t.probe().ClearRecord();
           },
       .Act = [](auto& t) { TDGCSurface::CreateOffscreen(t.Device(), -1, 5); },
       .Survives =
           [](auto& t) {
             EXPECT_EQ(t.probe().Calls(TDriverOperation::CreateSurface), 0) << "never asked";
           }},
      {.Name = "PrimaryRefused",
       .Text = "CreateSurface failed",
       .Class = "EDGCSurface",
       .Arrange =
           [](auto& t) { t.probe().FailNext(TDriverOperation::CreateSurface, DDERR_OUTOFMEMORY); },
       .Act = [](auto& t) { t.screen->OpenDisplay(); },
       .Survives =
           [](auto& t) {
             EXPECT_EQ(t.screen->FrontSurface(), nullptr);
             // Must do nothing, and not raise, when the opening left no surface.
             t.screen->RestoreSurfaces();
             EXPECT_EQ(t.probe().Calls(TDriverOperation::Restore), 0) << "no surface to restore";
           }},
      {.Name = "DisplayModeUnreadable",
       .Text = "Get DisplayMode Failed",
       .Class = "EDGCSurface",
       .Arrange =
           [](auto& t) {
             t.Device();
             // Armed after the device exists, so that its opening cannot use the fault up.
             t.probe().FailNext(TDriverOperation::GetDisplayMode, DDERR_GENERIC);
           },
       .Act = [](auto& t) { TDGCSurface::CreatePrimary(t.Device()); },
       .Survives =
           [](auto& t) {
             // The driver makes one primary at a time: the one the failed constructor took is gone.
             EXPECT_NO_THROW(TDGCSurface::CreatePrimary(t.Device()));
           }},
      {.Name = "BackBufferRefused",
       .Text = "Failed to get background surface",
       .Class = "EDGCSurface",
       .Arrange =
           [](auto& t) {
             t.probe().FailNext(TDriverOperation::GetAttachedSurface, DDERR_NOTFOUND);
           },
       .Act = [](auto& t) { t.screen->OpenDisplay(); },
       .Survives =
           [](auto& t) {
             // ASSERT leaves the callback at once, which keeps the next check from going through a
             // null pointer.
             ASSERT_NE(t.screen->FrontSurface(), nullptr);
             EXPECT_EQ(t.probe().Releases(t.screen->FrontSurface()->DDSurface()->ObjectId()), 0)
                 << "the primary's chain is not the back buffer's to release";
           }},
      {.Name = "ColorKeyRefused",
       .Text = "SetColorKey failed",
       .Class = "EDGCSurface",
       .Arrange =
           [](auto& t) {
             t.Open();
             // A file-based library is used here on purpose: its images must survive the failure
             // just as those of a stored one do.
             t.FileLibrary();
             t.probe().FailNext(TDriverOperation::SetColorKey, DDERR_UNSUPPORTED);
           },
       .Act = [](auto& t) { t.screen->SetImageLibrary(t.fileLibrary, false); },
       .Survives =
           [](auto& t) {
             EXPECT_EQ(t.fileLibrary->Count(), 2) << "a file-based library keeps its images";
             EXPECT_EQ(t.screen->GetImageSurface(0)->Width(), 5);
           }},
      {.Name = "EraseWhileTheCanvasHoldsTheSurface",
       .Text = "Erase (Blt) Failed",
       .Class = "EDGCSurface",
       .Arrange =
           [](auto& t) {
             t.Open();
             // Drawing text makes the canvas take a device context, and DirectDraw refuses to blit
             // to a surface while one is out.
             t.screen->BackSurface()->Canvas()->TextOut(0, 0, "60");
           },
       .Act = [](auto& t) { t.screen->BackSurface()->Erase(5); },
       .Survives =
           [](auto& t) {
             // Gives the device context back; the same Erase call that was refused then works.
             t.screen->BackSurface()->Canvas()->Release();
             t.screen->BackSurface()->Erase(5);
             t.screen->Flip();
             EXPECT_EQ(t.output().Frame().At(0, 0), 5) << "erased and shown once released";
             EXPECT_EQ(t.probe().Calls(TDriverOperation::Restore), 0) << "not a loss";
           }},
      {.Name = "DrawRefused",
       .Text = "Draw (BltFast) Failed",
       .Class = "EDGCSurface",
       .Arrange =
           [](auto& t) {
             t.OpenWithImages();
             t.probe().FailNext(TDriverOperation::BltFast, DDERR_GENERIC);
           },
       .Act =
           [](auto& t) {
             // Covering 640 by 480 with the 64 by 2 image would take 10 * 240 = 2400 blits, so the
             // count of one below shows that the first refusal ended the loop.
             t.screen->BackSurface()->TileDraw(0, 0, *t.screen->GetImageSurface(1), true);
           },
       .Survives =
           [](auto& t) {
             EXPECT_EQ(t.probe().Calls(TDriverOperation::BltFast), 1) << "the tiling ended there";
           }},
      // The half-built canvas is destroyed before the exception leaves: nothing else to look at.
      {.Name = "CanvasOnNilSurface",
       .Text = "Cannot create canvas for NIL surface",
       .Class = "EDGCCanvas",
       .Act = [](auto&) { TDGCCanvas canvas(nullptr); }},
      {.Name = "CanvasWithoutDeviceContext",
       .Text = "Canvas does not allow drawing",
       .Class = "EInvalidOperation",
       .Arrange =
           [](auto& t) {
             t.Open();
             // The canvas gets its device context from this call on first drawing, so the refusal
             // surfaces in TextOut.
             t.probe().FailNext(TDriverOperation::GetDC, DDERR_SURFACELOST);
           },
       .Act = [](auto& t) { t.screen->BackSurface()->Canvas()->TextOut(0, 0, "60"); },
       .Survives =
           [](auto& t) {
             // No handle may be remembered after the refusal; a canvas that believed it had one
             // would seem to hold the surface.
             EXPECT_FALSE(t.screen->BackSurface()->Canvas()->HandleAllocated());
             t.screen->Flip();
             EXPECT_EQ(t.probe().Flips(), 1) << "nothing holds the surface";
           }},

      // ---- the high-resolution timer ----
      {.Name = "TimerCannotStart",
       .Text = "Unable to create a timer",
       .Class = "EHiResTimer",
       .Arrange = [](auto& t) { t.Timer().SetInterval(0); },
       .Act = [](auto& t) { t.Timer().SetEnabled(true); },
       .Survives =
           [](auto& t) {
             EXPECT_FALSE(t.Timer().Enabled());
             EXPECT_EQ(t.Timer().Worker(), nullptr) << "the worker started for it has ended";
           }},
      {.Name = "TimerEnabledAtDesignTime",
       .Text = "Set to True in Form's OnShow event",
       .Class = nullptr,
       .Channel = TChannel::Shown,
       .Arrange = [](auto& t) { t.Timer().SetDesigning(true); },
       .Act = [](auto& t) { t.Timer().SetEnabled(true); },
       .Survives =
           [](auto& t) {
             EXPECT_FALSE(t.Timer().Enabled());
             // The request ended in the message box, so no periodic timer may be running.
             EXPECT_EQ(ActivePeriodicTimerCount(), 0u);
           }},
      {.Name = "TimerDisabledByItsOwnHandler",
       .Text =
           "A high-resolution timer cannot be enabled or disabled from its own OnTimer handler: "
           "do it on the main thread",
       .Class = "EInvalidOperation",
       .Arrange =
           [](auto& t) {
             t.Timer().SetOnTimer(Handler([&t](TObject*) {
               // The first tick alone tries to disable the timer. Later ticks are just counted,
               // which lets Survives see that the timer goes on.
               if (++t.handlerCalls > 1) return;
               try {
                 t.Timer().SetEnabled(false);
               } catch (...) {
                 // Kept for the main thread, where Caught can see it; thrown on out of the
                 // handler, it would surface on the worker.
                 t.handlerFailure = std::current_exception();
               }
             }));
             // Enabled once the handler is in place, so the first period already runs it.
             t.Timer().SetEnabled(true);
           },
       // The worker's failure is handed back to the main thread once the period has run.
       .Act =
           [](auto& t) {
             FirePeriodicTimers(1);
             // If the handler met no failure this does nothing, and the test then reports that
             // nothing was raised.
             if (t.handlerFailure) std::rethrow_exception(t.handlerFailure);
           },
       .Survives =
           [](auto& t) {
             EXPECT_TRUE(t.Timer().Enabled());
             FirePeriodicTimers(1);
             EXPECT_EQ(t.handlerCalls, 2) << "still ticking";
           }},
      {.Name = "TimerIntervalBeyond32Bits",
       .Text = "A high-resolution timer's Interval and Resolution are 32-bit values",
       .Class = "EReadError",
       .Act =
           [](auto& t) {
             // The value is 4294967296. Cut to 32 bits it would become 0, so the row also checks
             // that the interval is still 1000.
             t.Timer().Published().Find("Interval")->SetOrdinal(t.Timer(), int64_t{1} << 32);
           },
       .Survives = [](auto& t) { EXPECT_EQ(t.Timer().Interval(), 1000); }},

      // ---- the image library ----
      {.Name = "SignatureNotIL10",
       .Text = "Not a valid Image Library File",
       .Class = "Exception",
       .Act = [](auto& t) { t.LoadLibrary(LibraryBytes(1, "IL1O").Image(1, 1, "a").Bytes()); },
       .Survives = [](auto& t) { t.ExpectEmptySet(); }},
      {.Name = "NoImages",
       .Text = "TDGCImage: GemMem Failed for FImages",
       .Class = "Exception",
       .Act = [](auto& t) { t.LoadLibrary(LibraryBytes(0).Bytes()); },
       .Survives = [](auto& t) { t.ExpectEmptySet(); }},
      {.Name = "ImageOfWidthZero",
       .Text = "TDGCImage: GemMem Failed for ImgHdr.Bits",
       .Class = "Exception",
       .Act = [](auto& t) { t.LoadLibrary(LibraryBytes(1).ImageHeader(0, 3, "w").Bytes()); },
       .Survives = [](auto& t) { t.ExpectEmptySet(); }},
      {.Name = "NegativeImageCount",
       .Text = "Image library declares an invalid image count: -1",
       .Class = "Exception",
       .Act = [](auto& t) { t.LoadLibrary(LibraryBytes(-1).Bytes()); },
       .Survives = [](auto& t) { t.ExpectEmptySet(); }},
      {.Name = "NegativeImageWidth",
       .Text = "Image library declares an invalid size for image 0: -5 x 3",
       .Class = "Exception",
       .Act = [](auto& t) { t.LoadLibrary(LibraryBytes(1).ImageHeader(-5, 3, "n").Bytes()); },
       .Survives = [](auto& t) { t.ExpectEmptySet(); }},
      {.Name = "ImageIndexOutsideTheSet",
       .Text = "TDGCImages.GetImage: index 2 is not an image of the set",
       .Class = "Exception",
       .Act =
           [](auto& t) {
             ImgHdr image;
             // The set holds images 0 and 1, so 2 is the first index past its end.
             t.library->Images()->GetImage(2, image);
           },
       .Survives =
           [](auto& t) {
             ImgHdr image;
             t.library->Images()->GetImage(1, image);
             EXPECT_EQ(image.Width, 64);
           }},
      {.Name = "ReloadWithoutFile",
       .Text = "LoadFromFile must be called first",
       .Class = "Exception",
       .Act = [](auto& t) { t.library->Reload(); },
       .Survives = [](auto& t) { EXPECT_EQ(t.library->Count(), 2) << "the stored images stay"; }},
      {.Name = "HeapRefusesAPixelBlock",
       .Text = "Out of memory",
       .Class = "EOutOfMemory",
       .Act =
           [](auto& t) {
             // The refusal ends with this scope, by unwinding too, so the load in Survives gets
             // its blocks.
             AllocationProbe heap;
             // Rows of the 5 by 3 image take 8 bytes each, hence 3 * 8 = 24, and the 64 by 2 image
             // takes 64 * 2 = 128. The limit of 100 lies between them, so the failure comes with
             // one image already held.
             heap.RefuseFrom(100);  // the first image's 24 bytes come, the second's 128 do not
             t.LoadLibrary(t.TwoImageLibrary());
           },
       .Survives =
           [](auto& t) {
             t.ExpectEmptySet();
             // Loading the same bytes again shows that the failed load left the set in a state it
             // can be filled from.
             t.LoadLibrary(t.TwoImageLibrary());
             EXPECT_EQ(t.library->Count(), 2) << "every block taken was given back";
           }},
      {.Name = "AssignNil",
       .Text = "Cannot assign a nil to a TDGCImages",
       .Class = "EConvertError",
       .Act = [](auto& t) { t.library->SetImages(nullptr); },
       .Survives = [](auto& t) { EXPECT_EQ(t.library->Count(), 2); }},
      {.Name = "AssignToAComponent",
       .Text = "Cannot assign a TDGCImages to a TDGCImageLib",
       .Class = "EConvertError",
       .Act = [](auto& t) { t.library->Assign(t.library->Images()); },
       .Survives = [](auto& t) { EXPECT_EQ(t.library->Count(), 2); }},
      {.Name = "LibraryCutShort",
       .Text = "Stream read error",
       .Class = "EReadError",
       .Act =
           [](auto& t) {
             std::vector<uint8_t> bytes = t.TwoImageLibrary();
             // With just the last byte missing, nearly everything has been read when the stream
             // runs out, so the images already held must be dropped to leave the empty set that is
             // expected.
             bytes.pop_back();
             t.LoadLibrary(bytes);
           },
       .Survives = [](auto& t) { t.ExpectEmptySet(); }},
      {.Name = "SaveToAReadOnlyStream",
       .Text = "Stream write error",
       .Class = "EWriteError",
       .Arrange = [](auto& t) { t.WriteFile({}); },
       .Act =
           [](auto& t) {
             // Opening for reading needs an existing file, which is why Arrange writes an empty
             // one.
             TFileStream stream(t.fileName, fmOpenRead);
             t.library->Images()->SaveToStream(stream);
           },
       .Survives = [](auto& t) { EXPECT_EQ(t.library->Count(), 2); }},
      {.Name = "LoadAMissingFile",
       .Text = "Cannot open file no-such-folder/images.iml",
       .Class = "EFOpenError",
       .Act = [](auto& t) { t.library->LoadFromFile("no-such-folder/images.iml"); },
       .Survives =
           [](auto& t) {
             EXPECT_EQ(t.library->Count(), 2) << "the set is untouched";
             EXPECT_FALSE(t.library->FileBased());
           }},

      // Not reachable from outside, so not in the table:
      // - "TDGCImages.AssignTo failed (GetMem): " and the byte count: copying asks for a table
      //   only for a set with images, which always has one of at least one record, and a heap
      //   that cannot meet the request raises EOutOfMemory before a missing block is seen.
      // - "TDGCImages.AssignTo failed": every image of a set has a pixel block of at least one
      //   byte (reading and SetContent refuse a width or height of 0), and the heap's refusal
      //   raises EOutOfMemory as above.
  };
  return rows;
}

struct TCaught {
  std::string Class;
  std::string Message;
};

// Runs the operation and returns the class and message of what it raised, or nothing. Just the
// platform's Exception family is caught; anything else goes on to GoogleTest, which fails the row.
// Catching by reference keeps the object's real class, so ClassName reports that and not the base.
std::optional<TCaught> Caught(const std::function<void()>& act) {
  try {
    act();
  } catch (const Exception& e) {
    return TCaught{.Class = e.ClassName(), .Message = e.Message()};
  }
  return std::nullopt;
}

TEST_P(FailureTextsTest, TheTextGoesWhereItBelongsAndWhatSurvivesIsUsable) {
  const TFailureRow& row = GetParam();
  if (row.Arrange) row.Arrange(*this);
  // Cleared after Arrange, so that the lines found later come from Act alone.
  backend.TraceChannel().Clear();
  // The reports are not cleared but counted, and the new ones are taken from this position on.
  const size_t reportsBefore = backend.Reports().size();

  const std::optional<TCaught> caught = Caught([&] { row.Act(*this); });

  if (row.Class == nullptr) {
    // The streamed operands are evaluated just when the check fails, which is when caught holds a
    // value.
    EXPECT_FALSE(caught) << caught->Class << ": " << caught->Message;
  } else {
    // ASSERT ends the test here, so the lines below can read caught without a further check.
    ASSERT_TRUE(caught) << "nothing was raised";
    // Compares the exact class name, so an exception of a derived class fails the row.
    EXPECT_EQ(caught->Class, row.Class);
  }
  // Copies the reports added by Act: with two there before and three now, it holds the third.
  const std::vector<std::string> shown(backend.Reports().begin() + ptrdiff_t(reportsBefore),
                                       backend.Reports().end());
  // Looks at the row's own channel and no other. A traced or shown text must be the one entry
  // there, so a second line fails the row as well.
  switch (row.Channel) {
    case TChannel::Raised: EXPECT_EQ(caught->Message, row.Text); break;
    case TChannel::Traced:
      EXPECT_THAT(backend.TraceChannel().Lines(), ElementsAre(row.Text));
      break;
    case TChannel::Shown: EXPECT_THAT(shown, ElementsAre(row.Text)); break;
  }
  // Comes last, because these callbacks may drive the screen again and add to the record and the
  // channels checked above.
  if (row.Survives) row.Survives(*this);
}

INSTANTIATE_TEST_SUITE_P(Engine, FailureTextsTest, testing::ValuesIn(FailureRows()),
                         [](const testing::TestParamInfo<TFailureRow>& info) {
                           // The row's name becomes the end of the test's name, so it must be
                           // unique in the table and made of letters, digits and underscores, as
                           // GoogleTest requires.
                           return info.param.Name;
                         });

}  // namespace

// The device object, palettes, Release counts and injected faults of the software driver.
#include <gtest/gtest.h>

#include <functional>

#include "tests/platform/display/display_fixture.h"

namespace quorvane {
// Drives the software driver through the fixture's device and checks two things after a call: the
// result code, and what the driver left behind in m_output (mode, frame, presents) and m_probe
// (calls, releases, flips, palette settings). Most tests call OpenDisplay first; the first test
// walks through the order needed before that: cooperative level, then mode. Fault injection is
// table driven: kFaultCases pairs an operation's name with a lambda making one such call, and
// DriverFaultTest arms the probe by that name and runs the lambda three times.
inline namespace platform {
namespace testing {
namespace {

using DriverTest = DisplayFixture;

// Goes through the setup calls in the wrong order first, then in the right one, and checks that a
// refused call leaves no mode and no surface behind.
TEST_F(DriverTest, ExclusiveModeComesBeforeDisplayModeAndFlippingChain) {
  EXPECT_EQ(m_directDraw->SetDisplayMode(640, 480, 8), DDERR_NOEXCLUSIVEMODE);
  DDSURFACEDESC desc;
  desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
  // No width or height is given: a primary surface takes its size from the display mode.
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
  desc.dwBackBufferCount = 1;
  IDirectDrawSurface* primary = nullptr;
  EXPECT_EQ(m_directDraw->CreateSurface(&desc, &primary), DDERR_NOEXCLUSIVEMODE);
  EXPECT_EQ(primary, nullptr);
  // No window.
  EXPECT_EQ(m_directDraw->SetCooperativeLevel(0, kScreenCooperativeFlags), DDERR_INVALIDPARAMS);
  ASSERT_EQ(m_directDraw->SetCooperativeLevel(1, kScreenCooperativeFlags), DD_OK);
  // Two separate refusals: a depth other than 8 bits, then a width of zero. Neither may leave a
  // half-set mode, hence the check of Mode().Set below.
  EXPECT_EQ(m_directDraw->SetDisplayMode(640, 480, 16), DDERR_INVALIDMODE);
  EXPECT_EQ(m_directDraw->SetDisplayMode(0, 480, 8), DDERR_INVALIDMODE);
  EXPECT_FALSE(m_output.Mode().Set);
  ASSERT_EQ(m_directDraw->SetDisplayMode(320, 200, 8), DD_OK);
  EXPECT_TRUE(m_output.Mode().Set);
  EXPECT_EQ(m_output.Mode().Width, 320);
  EXPECT_EQ(m_output.Mode().Height, 200);
  ASSERT_EQ(m_directDraw->GetDisplayMode(&desc), DD_OK);
  EXPECT_EQ(desc.dwWidth, 320u);
  EXPECT_EQ(desc.dwHeight, 200u);
  // 320 is already a multiple of 64, so the pitch equals the width here.
  EXPECT_EQ(desc.lPitch, 320);
  // Restoring gives the mode up altogether, so the output reports no mode rather than the previous
  // size.
  ASSERT_EQ(m_directDraw->RestoreDisplayMode(), DD_OK);
  EXPECT_FALSE(m_output.Mode().Set);
}

TEST_F(DriverTest, PrimaryTakesTheModesSizeAndOnlyOneExists) {
  OpenDisplay(800, 600);
  DDSURFACEDESC desc;
  ASSERT_EQ(m_back->GetSurfaceDesc(&desc), DD_OK);
  EXPECT_EQ(desc.dwWidth, 800u);
  EXPECT_EQ(desc.dwHeight, 600u);
  // Rows are padded to a multiple of 64 bytes: 800 / 64 is 12.5, so 13 * 64 = 832.
  EXPECT_EQ(desc.lPitch, 832);
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  IDirectDrawSurface* second = nullptr;
  EXPECT_EQ(m_directDraw->CreateSurface(&desc, &second), DDERR_PRIMARYSURFACEALREADYEXISTS);
  IDirectDrawSurface* none = nullptr;
  // The back buffer is the end of the chain: asked for a back buffer of its own, it reports none
  // instead of leading round to the primary.
  EXPECT_EQ(m_back->GetAttachedSurface(DDSCAPS{DDSCAPS_BACKBUFFER}, &none), DDERR_NOTFOUND);
}

TEST_F(DriverTest, OffscreenSizesOutsideTheDriversRangeAreRefused) {
  DDSURFACEDESC desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  IDirectDrawSurface* surface = nullptr;
  // Zero width, zero height, a width that turns negative when taken as a signed 32-bit number, and
  // one just above 16384. The out parameter must stay null each time.
  for (auto [width, height] : {std::pair{0u, 5u}, {5u, 0u}, {0x80000000u, 1u}, {16385u, 1u}}) {
    desc.dwWidth = width;
    desc.dwHeight = height;
    EXPECT_EQ(m_directDraw->CreateSurface(&desc, &surface), DDERR_INVALIDPARAMS) << width;
    EXPECT_EQ(surface, nullptr);
  }
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH;
  EXPECT_EQ(m_directDraw->CreateSurface(&desc, &surface), DDERR_INVALIDPARAMS);
}

// Follows one palette from creation through attachment to changes. Attaching sends its entries to
// the display, and from then on SetEntries reaches the display directly, with no flip and no
// second SetPalette.
TEST_F(DriverTest, PaletteAttachedToThePrimaryIsTheDisplaysAndEveryEntryIsSettable) {
  OpenDisplay();
  TPalette first{};
  first[0] = {1, 2, 3, 0};
  first[255] = {250, 251, 252, 0};
  IDirectDrawPalette* palette = nullptr;
  ASSERT_EQ(m_directDraw->CreatePalette(0x44, first.data(), &palette), DD_OK);
  EXPECT_TRUE(m_probe.PaletteSettings().empty());  // not the display's yet
  ASSERT_EQ(m_primary->SetPalette(palette), DD_OK);
  ASSERT_EQ(m_probe.PaletteSettings().size(), 1u);
  EXPECT_EQ(m_probe.PaletteSettings()[0], first);

  TPalette second{};
  // Entry values differ from index to index, the first and last included, so an entry that was
  // shifted or held back would show in the comparison.
  for (int i = 0; i < 256; ++i) second[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
  ASSERT_EQ(palette->SetEntries(0, 0, 256, second.data()), DD_OK);
  TPalette read{};
  ASSERT_EQ(palette->GetEntries(0, 0, 256, read.data()), DD_OK);
  EXPECT_EQ(read, second);
  ASSERT_EQ(m_probe.PaletteSettings().size(), 2u);
  EXPECT_EQ(m_probe.PaletteSettings()[1], second);
  EXPECT_EQ(m_output.Frame().Palette, second);

  TPaletteEntry one{9, 9, 9, 0};
  ASSERT_EQ(palette->SetEntries(0, 255, 1, &one), DD_OK);
  EXPECT_EQ(m_output.Frame().Palette[255], one);
  // The range must end at 256 or below: 255 + 2 is 257.
  EXPECT_EQ(palette->SetEntries(0, 255, 2, second.data()), DDERR_INVALIDPARAMS);
  // In 32 bits 0xFFFFFFFF + 2 wraps round to 1, so a check that merely adds start and count would
  // let this through.
  EXPECT_EQ(palette->SetEntries(0, 0xFFFFFFFF, 2, second.data()), DDERR_INVALIDPARAMS);
  EXPECT_EQ(palette->GetEntries(0, 256, 1, read.data()), DDERR_INVALIDPARAMS);
  // Release returns the references left. The test's own is gone and the primary's remains, which
  // is why the pointer can still be used for the next SetEntries.
  EXPECT_EQ(palette->Release(), 1u);  // the primary still holds it
  ASSERT_EQ(palette->SetEntries(0, 0, 256, first.data()), DD_OK);
  EXPECT_EQ(m_output.Frame().Palette, first);
}

TEST_F(DriverTest, AnUnattachedPaletteDoesNotChangeTheDisplay) {
  OpenDisplay();
  TPalette entries{};
  entries[4] = {4, 4, 4, 0};
  IDirectDrawPalette* palette = nullptr;
  ASSERT_EQ(m_directDraw->CreatePalette(DDPCAPS_8BIT, entries.data(), &palette), DD_OK);
  ASSERT_EQ(palette->SetEntries(0, 0, 256, entries.data()), DD_OK);
  EXPECT_TRUE(m_probe.PaletteSettings().empty());
  // Nothing else holds this palette, so the count falls to zero and the object is finished.
  EXPECT_EQ(palette->Release(), 0u);
  EXPECT_EQ(m_directDraw->CreatePalette(0, entries.data(), &palette), DDERR_INVALIDPARAMS);
  // The variable still held the released palette's address before the refused call, so null here
  // proves that CreatePalette clears it on failure.
  EXPECT_EQ(palette, nullptr);
}

TEST_F(DriverTest, ReleaseIsCountedPerObject) {
  OpenDisplay();
  IDirectDrawSurface* image = NewOffscreen(4, 4);
  // Ids are read while the objects exist; after a release the probe can be asked by id without
  // touching the object.
  const uint32_t imageId = image->ObjectId();
  const uint32_t backId = m_back->ObjectId();
  const uint32_t primaryId = m_primary->ObjectId();
  EXPECT_NE(imageId, primaryId);
  ReleaseOwned(image);
  EXPECT_EQ(m_probe.Releases(imageId), 1);
  EXPECT_EQ(m_probe.Releases(primaryId), 0);
  // A back buffer's Release is counted but it lives on with its primary.
  EXPECT_EQ(m_back->Release(), 1u);
  EXPECT_EQ(m_probe.Releases(backId), 1);
  EXPECT_EQ(Fill(m_back, 1), DD_OK);
  ReleaseOwned(m_primary);
  EXPECT_EQ(m_probe.Releases(primaryId), 1);
  // The back buffer goes with its primary, but that is not counted as a Release of its own: the
  // count stays at the one explicit call.
  EXPECT_EQ(m_probe.Releases(backId), 1);
  const uint32_t deviceId = m_directDraw->ObjectId();
  m_directDraw->Release();
  m_directDraw = nullptr;
  EXPECT_EQ(m_probe.Releases(deviceId), 1);
  EXPECT_FALSE(m_output.Mode().Set);  // giving the device back gave the mode back
}

TEST_F(DriverTest, CallsAreCountedPerOperation) {
  OpenDisplay();
  EXPECT_EQ(m_probe.Calls(TDriverOperation::SetDisplayMode), 1);
  EXPECT_EQ(m_probe.Calls(TDriverOperation::Flip), 0);
  m_primary->Flip(nullptr, DDFLIP_WAIT);
  m_primary->Flip(nullptr, DDFLIP_WAIT);
  EXPECT_EQ(m_probe.Calls(TDriverOperation::Flip), 2);
  // Flips counts flips that took place; AFailedFlipLeavesTheBuffersAndTheRecordAsTheyWere shows
  // that a failed one is not added.
  EXPECT_EQ(m_probe.Flips(), 2);
}

// Declared ahead because the two types need each other: TFaultCase takes the fixture by reference,
// and the fixture has TFaultCase as its parameter type.
class DriverFaultTest;

// One call of each operation that can be made to fail, on an open display.
struct TFaultCase {
  // Used twice: FailNext looks the operation up by it, and it becomes the test's name suffix, so
  // it must be a known operation name and appear once in the table.
  const char* Operation;
  // Must return the result of the named operation itself and release whatever it obtained, since
  // it runs repeatedly on one display.
  std::function<TDDResult(DriverFaultTest&)> Call;
};

// Opens a display with an image and a palette for the lambdas to work on. They are not members of
// the class, so they reach these objects through the public accessors.
class DriverFaultTest : public DisplayFixture, public ::testing::WithParamInterface<TFaultCase> {
 public:
  TDDResult CallOperation() { return GetParam().Call(*this); }
  IDirectDrawSurface* Image() { return m_image; }
  IDirectDrawPalette* Palette() { return m_palette; }
  IDirectDraw* Device() { return m_directDraw; }
  IDirectDrawSurface* Primary() { return m_primary; }
  IDirectDrawSurface* Back() { return m_back; }

 protected:
  // Everything is created before the test arms a fault; otherwise this setup could use up the
  // failures meant for the lambda.
  void SetUp() override {
    DisplayFixture::SetUp();
    OpenDisplay();
    m_image = NewOffscreen(8, 8);
    TPalette entries{};
    ASSERT_EQ(m_directDraw->CreatePalette(DDPCAPS_8BIT, entries.data(), &m_palette), DD_OK);
  }
  void TearDown() override {
    m_palette->Release();
    DisplayFixture::TearDown();
  }

  IDirectDrawSurface* m_image = nullptr;
  IDirectDrawPalette* m_palette = nullptr;
};

TEST_F(DriverTest, FailedCreationsLeaveNoObjectInTheirOutParameter) {
  OpenDisplay();
  // A non-null address that is only compared, never followed. Starting from null could not tell a
  // cleared out parameter from an untouched one.
  auto* stale = reinterpret_cast<IDirectDrawSurface*>(uintptr_t(0xBAD));
  IDirectDrawSurface* surface = stale;
  m_probe.FailNext(TDriverOperation::GetAttachedSurface, DDERR_GENERIC);
  EXPECT_EQ(m_primary->GetAttachedSurface(DDSCAPS{DDSCAPS_BACKBUFFER}, &surface), DDERR_GENERIC);
  EXPECT_EQ(surface, nullptr);
  DDSURFACEDESC desc;
  desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
  desc.dwWidth = desc.dwHeight = 8;
  // The call before set the variable to null, so it is made stale again for the next check.
  surface = stale;
  m_probe.FailNext(TDriverOperation::CreateSurface, DDERR_OUTOFMEMORY);
  EXPECT_EQ(m_directDraw->CreateSurface(&desc, &surface), DDERR_OUTOFMEMORY);
  EXPECT_EQ(surface, nullptr);
  IDirectDraw* device = reinterpret_cast<IDirectDraw*>(uintptr_t(0xBAD));
  m_probe.FailNext(TDriverOperation::DirectDrawCreate, DDERR_GENERIC);
  EXPECT_EQ(DirectDrawCreate(&device), DDERR_GENERIC);
  EXPECT_EQ(device, nullptr);
  TDeviceContext* dc = reinterpret_cast<TDeviceContext*>(uintptr_t(0xBAD));
  m_probe.FailNext(TDriverOperation::GetDC, DDERR_GENERIC);
  EXPECT_EQ(m_back->GetDC(&dc), DDERR_GENERIC);
  EXPECT_EQ(dc, nullptr);
}

// With a count of 2 the first two calls return the injected code unchanged and the third goes
// through, which also shows that a faulted call leaves nothing behind to hinder the next.
TEST_P(DriverFaultTest, InjectedFaultIsReturnedForTheNextCallsOnly) {
  const TDDResult code = 0x88760123;
  m_probe.FailNext(GetParam().Operation, code, 2);
  EXPECT_EQ(CallOperation(), code);
  EXPECT_EQ(CallOperation(), code);
  EXPECT_EQ(CallOperation(), DD_OK);
}

TFaultCase Case(const char* name, std::function<TDDResult(DriverFaultTest&)> call) {
  return {name, std::move(call)};
}

const TFaultCase kFaultCases[] = {
    Case("DirectDrawCreate",
         [](DriverFaultTest&) {
           IDirectDraw* device = nullptr;
           const TDDResult result = DirectDrawCreate(&device);
           // On an injected fault the pointer is null, so there is nothing to release.
           if (device) device->Release();
           return result;
         }),
    Case("SetCooperativeLevel",
         [](DriverFaultTest& t) {
           return t.Device()->SetCooperativeLevel(1, kScreenCooperativeFlags);
         }),
    Case("SetDisplayMode",
         [](DriverFaultTest& t) { return t.Device()->SetDisplayMode(640, 480, 8); }),
    Case("CreateSurface",
         [](DriverFaultTest& t) {
           DDSURFACEDESC desc;
           desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
           desc.dwWidth = desc.dwHeight = 4;
           IDirectDrawSurface* surface = nullptr;
           const TDDResult result = t.Device()->CreateSurface(&desc, &surface);
           if (surface) surface->Release();
           return result;
         }),
    Case("GetAttachedSurface",
         [](DriverFaultTest& t) {
           IDirectDrawSurface* back = nullptr;
           return t.Primary()->GetAttachedSurface(DDSCAPS{DDSCAPS_BACKBUFFER}, &back);
         }),
    Case("GetSurfaceDesc",
         [](DriverFaultTest& t) {
           DDSURFACEDESC d;
           return t.Image()->GetSurfaceDesc(&d);
         }),
    Case("GetDisplayMode",
         [](DriverFaultTest& t) {
           DDSURFACEDESC d;
           return t.Device()->GetDisplayMode(&d);
         }),
    Case("Lock",
         [](DriverFaultTest& t) {
           DDSURFACEDESC desc;
           const TDDResult result = t.Image()->Lock(nullptr, &desc, DDLOCK_WAIT);
           // Unlocked only after a successful Lock: a failed one leaves no lock to end.
           if (result == DD_OK) t.Image()->Unlock(desc.lpSurface);
           return result;
         }),
    Case("SetColorKey",
         [](DriverFaultTest& t) {
           DDCOLORKEY k;
           return t.Image()->SetColorKey(DDCKEY_SRCBLT, &k);
         }),
    Case("Blt", [](DriverFaultTest& t) { return DisplayFixture::Fill(t.Back(), 1); }),
    Case("BltFast",
         [](DriverFaultTest& t) { return t.Back()->BltFast(0, 0, t.Image(), nullptr, 0); }),
    Case("GetDC",
         [](DriverFaultTest& t) {
           TDeviceContext* dc = nullptr;
           const TDDResult result = t.Back()->GetDC(&dc);
           // A context left out would keep the back buffer busy for later calls.
           if (result == DD_OK) t.Back()->ReleaseDC(dc);
           return result;
         }),
    Case("Flip", [](DriverFaultTest& t) { return t.Primary()->Flip(nullptr, DDFLIP_WAIT); }),
    Case("Restore", [](DriverFaultTest& t) { return t.Primary()->Restore(); }),
    Case("CreatePalette",
         [](DriverFaultTest& t) {
           TPalette entries{};
           IDirectDrawPalette* palette = nullptr;
           const TDDResult result =
               t.Device()->CreatePalette(DDPCAPS_8BIT, entries.data(), &palette);
           if (palette) palette->Release();
           return result;
         }),
    Case("SetPalette", [](DriverFaultTest& t) { return t.Primary()->SetPalette(t.Palette()); }),
    Case("SetEntries",
         [](DriverFaultTest& t) {
           TPalette entries{};
           return t.Palette()->SetEntries(0, 0, 256, entries.data());
         }),
    Case("WaitForVerticalBlank",
         [](DriverFaultTest& t) { return t.Device()->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN); }),
};

// The suffix makes a failing case readable, as in InjectedFaultIsReturnedForTheNextCallsOnly/Flip.
INSTANTIATE_TEST_SUITE_P(EveryOperation, DriverFaultTest, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) { return std::string(info.param.Operation); });

TEST_F(DriverTest, AFailedFlipLeavesTheBuffersAndTheRecordAsTheyWere) {
  OpenDisplay();
  ASSERT_EQ(Fill(m_back, 4), DD_OK);
  m_probe.FailNext("Flip", DDERR_GENERIC);
  EXPECT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DDERR_GENERIC);
  EXPECT_EQ(m_probe.Flips(), 0);
  // Had the buffers been exchanged, the back buffer would no longer show the 4 filled in above.
  EXPECT_EQ(ReadPixels(m_back)[0], 4);
}

// A device keeps the output and probe it was made with: a backend installed later sees none
// of its presents, faults or losses, and losing that backend's surfaces leaves it alone.
TEST_F(DriverTest, ADeviceKeepsTheServicesItWasMadeWith) {
  OpenDisplay();
  ASSERT_EQ(Fill(m_back, 5), DD_OK);
  THeadlessBackend later;
  // Declared after the backend it installs, so it is destroyed before it.
  const TBackendInstallation installed(later);
  IDirectDraw* laterDevice = nullptr;
  ASSERT_EQ(DirectDrawCreate(&laterDevice), DD_OK);
  // Both the fault and the loss go to the later backend's probe; the flip on the first device must
  // notice neither.
  later.DriverProbe().FailNext(TDriverOperation::Flip, DDERR_GENERIC);
  later.DriverProbe().LoseSurfaces();
  ASSERT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
  EXPECT_EQ(m_output.Presents(), 1);
  EXPECT_EQ(m_output.Frame().At(0, 0), 5);
  EXPECT_EQ(later.DisplayOutput().Presents(), 0);
  // The counterpart: a loss reported through the device's own probe does reach its surfaces.
  m_probe.LoseSurfaces();
  EXPECT_EQ(m_primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
  laterDevice->Release();
}

TEST_F(DriverTest, UnknownOperationNamesAreRefused) {
  // A misspelt name throws instead of quietly arming nothing, so a wrong entry in kFaultCases
  // cannot pass unnoticed.
  EXPECT_THROW(m_probe.FailNext("Blit", DDERR_GENERIC), EConvertError);
  EXPECT_EQ(DriverOperationName(TDriverOperation::WaitForVerticalBlank), "WaitForVerticalBlank");
  // Name and lookup must be inverse to each other for each operation. Two operations sharing a
  // name would fail here, as the lookup can return only one of them.
  for (int i = 0; i < DriverOperationCount; ++i) {
    const auto operation = TDriverOperation(i);
    EXPECT_EQ(FindDriverOperation(DriverOperationName(operation)), operation);
  }
}

}  // namespace
}  // namespace testing
}  // namespace platform
}  // namespace quorvane

// TDGCScreen: construction and loading, the takeover of the form's activation, opening and
// closing the display, and turning the flip loop on and off. The screen's files call one
// way: this one into screen_events.cpp (the application hooks), that into screen_restore.cpp
// (the flip and the restore), that into screen_images.cpp, and that into screen_palette.cpp.
#include "quorvane/engine/screen/screen.h"

#include <array>

#include "quorvane/engine/audio/audio.h"
#include "quorvane/engine/screen/screen_texts.h"
#include "quorvane/platform/display/display_driver.h"

namespace quorvane {

using namespace screen_texts;

namespace {

// SetCooperativeLevel: exclusive full screen, mode X allowed, Ctrl+Alt+Del allowed.
constexpr uint32_t kCooperativeFlags =
    DDSCL_ALLOWMODEX | DDSCL_EXCLUSIVE | DDSCL_ALLOWREBOOT | DDSCL_FULLSCREEN;

}  // namespace

TDGCScreen::TModeSize TDGCScreen::ModeSize(TDisplayMode mode) {
  static constexpr std::array<TModeSize, 3> kSizes = {{{640, 480}, {320, 200}, {800, 600}}};
  return kSizes.at(mode);
}

// The form's own activation handler is in place before the screen exists: a stored
// description sets the form's events before it creates the components.
TDGCScreen::TDGCScreen(TComponent* owner)
    : TComponent(owner), m_surfaceLost(MakeEvent(this, &TDGCScreen::SurfaceLost, "SurfaceLost")) {
  SetDebug(true);
  m_beepOnException = true;
  if (IsDesigning()) return;
  if (Application == nullptr) throw EInvalidOperation(kNeedsApplication);
  // An owner that is not a form has no activation to take over; Loaded reports it.
  if (auto* form = dynamic_cast<TForm*>(owner)) {
    m_savedActivate = form->OnActivate;
    form->OnActivate = MakeEvent(this, &TDGCScreen::OwnerActivate, "OwnerActivate");
  }
}

TDGCScreen::~TDGCScreen() { CloseDisplay(); }

TForm& TDGCScreen::OwnerForm() const {
  auto* form = dynamic_cast<TForm*>(Owner());
  if (form == nullptr) throw EInvalidCast(kOwnerNotForm);
  return *form;
}

void TDGCScreen::Loaded() {
  TComponent::Loaded();
  if (IsDesigning()) return;
  TForm& form = OwnerForm();
  form.SetBorderStyle(bsNone);
  form.SetBorderIcons(0);
  form.SetFormStyle(fsStayOnTop);
  form.SetColor(clBlack);
}

// The library a restore would attach again goes with its component: the screen never keeps
// a reference to a freed library.
void TDGCScreen::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove || IsDestroying()) return;
  if (component == m_imageLibrary) m_imageLibrary = nullptr;
  if (component == m_attachedLibrary) m_attachedLibrary = nullptr;
}

void TDGCScreen::OwnerActivate(TObject*) {
  if (m_savedActivate) m_savedActivate(&OwnerForm());
  OpenDisplay();
  StartAudioComponents();
}

void TDGCScreen::StartAudioComponents() {
  TForm& form = OwnerForm();
  for (int i = 0; i < form.ComponentCount(); ++i) {
    if (auto* audio = dynamic_cast<TDGCAudio*>(form.Components(i))) audio->Startup();
  }
}

// A program in the background is silent, as it is still: its sounds resume with the next
// activation's start-ups.
void TDGCScreen::SuspendAudioComponents() {
  TForm& form = OwnerForm();
  for (int i = 0; i < form.ComponentCount(); ++i) {
    if (auto* audio = dynamic_cast<TDGCAudio*>(form.Components(i))) audio->Suspend();
  }
}

// A failure from MakeSurfaces on passes on with the display left open: the device, the mode
// and the application's events stay. Whatever surface is missing then is never touched by
// Flip, the idle handler or the restore.
void TDGCScreen::OpenDisplay() {
  if (DisplayOpen()) return;
  OpenDevice();
  MakeSurfaces();
  SetDefaultPalette();
  ShowBlankDisplay();
  Screen.SetCursor(crNone);
  if (m_imageLibrary != nullptr) SetImageLibrary(m_imageLibrary, true);
  if (OnInitialize) OnInitialize(this);
}

// The owner is taken as a form before the device is made: an owner of another class fails with
// nothing made, instead of leaving a device that counts as an open display.
void TDGCScreen::OpenDevice() {
  TForm& form = OwnerForm();
  if (DirectDrawCreate(&m_directDraw) != DD_OK) {
    m_directDraw = nullptr;
    throw EDGCScreen(kCreateFailed);
  }
  const TModeSize size = ModeSize(m_displayMode);
  if (m_directDraw->SetCooperativeLevel(form.Handle(), kCooperativeFlags) != DD_OK) {
    CloseDisplay();
    throw EDGCScreen(kCooperativeLevelFailed);
  }
  HookApplicationEvents();
  if (m_directDraw->SetDisplayMode(size.Width, size.Height, 8) != DD_OK) {
    CloseDisplay();
    throw EDGCScreen(kDisplayModeFailed);
  }
}

void TDGCScreen::MakeSurfaces() {
  m_frontSurface = TDGCSurface::CreatePrimary(m_directDraw);
  m_frontSurface->OnSurfaceLost = m_surfaceLost;
  m_backSurface = TDGCSurface::CreateBackBuffer(*m_frontSurface);
  m_backSurface->OnSurfaceLost = m_surfaceLost;
}

// Both buffers erased to index 0, the desktop's buffer in front.
void TDGCScreen::ShowBlankDisplay() {
  m_directDraw->FlipToGDISurface();
  m_backSurface->Erase(0);
  Flip();
  m_backSurface->Erase(0);
  m_directDraw->FlipToGDISurface();
}

void TDGCScreen::CloseDisplay() {
  if (!DisplayOpen()) return;
  SetFlippingEnabled(false);
  if (OnCleanUp) OnCleanUp(this);
  FreeImageSurfaces();
  // The back buffer's object goes first: its driver surface belongs to the primary's
  // flipping chain, and its canvas may still have a device context on it to give back.
  m_backSurface.reset();
  m_frontSurface.reset();
  ReleaseDriverObjects();
  UnhookApplicationEvents();
}

void TDGCScreen::ReleaseDriverObjects() {
  if (m_palette != nullptr) {
    m_palette->Release();
    m_palette = nullptr;
  }
  m_directDraw->RestoreDisplayMode();
  m_directDraw->Release();
  m_directDraw = nullptr;
}

void TDGCScreen::SetFlippingEnabled(bool value) {
  if (value == m_flippingEnabled) return;
  m_flippingEnabled = value;
  if (IsDesigning()) return;
  if (value) {
    HookIdle();
  } else {
    UnhookIdle();
  }
}

// Published properties -----------------------------------------------------------------------

void TDGCScreen::DefinePublished(TPropList& list) {
  TComponent::DefinePublished(list);
  list.Enumeration<TDGCScreen>(
      "DisplayMode", {"dm640x480x8", "dm320x200x8", "dm800x600x8"},
      [](TDGCScreen& s) -> int64_t { return s.m_displayMode; },
      [](TDGCScreen& s, int64_t v) {
        if (v < dm640x480x8 || v > dm800x600x8) throw EReadError(kInvalidDisplayMode);
        s.m_displayMode = static_cast<TDisplayMode>(v);
      });
  list.Boolean<TDGCScreen>(
      "FlippingEnabled", [](TDGCScreen& s) { return s.m_flippingEnabled; },
      [](TDGCScreen& s, bool v) { s.SetFlippingEnabled(v); });
  list.Boolean<TDGCScreen>(
      "Debug", [](TDGCScreen& s) { return s.m_debug; },
      [](TDGCScreen& s, bool v) { s.SetDebug(v); });
  list.Component<TDGCScreen>(
      "ImageLibrary", [](TDGCScreen& s) -> TComponent* { return s.m_imageLibrary; },
      [](TDGCScreen& s, TComponent* v) {
        auto* library = dynamic_cast<TDGCImageLib*>(v);
        if (v != nullptr && library == nullptr) throw EReadError(kImageLibraryNotALibrary);
        s.m_imageLibrary = library;
      });
  list.Boolean<TDGCScreen>(
      "BeepOnException", [](TDGCScreen& s) { return s.m_beepOnException; },
      [](TDGCScreen& s, bool v) { s.m_beepOnException = v; });
  list.Event<TDGCScreen>("OnPaint", &TDGCScreen::OnPaint);
  list.Event<TDGCScreen>("OnFlip", &TDGCScreen::OnFlip);
  list.Event<TDGCScreen>("OnInitialize", &TDGCScreen::OnInitialize);
  list.Event<TDGCScreen>("OnCleanUp", &TDGCScreen::OnCleanUp);
}

}  // namespace quorvane

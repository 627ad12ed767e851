/// @file
/// TDGCScreen: the component that owns the display. It opens the exclusive full-screen mode
/// on its form's first activation, keeps the front and back surfaces, drives frames from the
/// application's idle time, owns the palette and its fades, keeps one surface per library
/// image, and brings lost display memory back.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/imagelib/image_lib.h"
#include "engine/surface/surface.h"
#include "platform/display/display_driver.h"
#include "platform/framework/application.h"
#include "platform/framework/classes.h"
#include "platform/framework/forms.h"

QUORVANE_EXCEPTION(EDGCScreen, platform::Exception);

enum TDisplayMode : uint8_t { dm640x480x8, dm320x200x8, dm800x600x8 };

/// Posted by the screen to the application's own window when the application becomes active
/// again; handling it restores the display memory and resumes the flip loop.
inline constexpr uint32_t WM_RESTORESURFACES = platform::WM_USER + 200;

class TDGCScreen : public platform::TComponent {
 public:
  QUORVANE_CLASS_NAME(TDGCScreen)

  /// At run time the owner's OnActivate is saved and replaced by the screen's own handler.
  explicit TDGCScreen(platform::TComponent* owner);
  ~TDGCScreen() override;

  void Loaded() override;
  void Notification(platform::TComponent* component, platform::TOperation operation) override;

  /// Opening and closing; each does nothing when the display already is in that state.
  void OpenDisplay();
  void CloseDisplay();
  /// The display counts as open while the device object exists.
  bool DisplayOpen() const { return m_directDraw != nullptr; }

  /// Valid while the display is open; null otherwise (and after an opening that failed before
  /// making them).
  TDGCSurface* FrontSurface() const { return m_frontSurface.get(); }
  TDGCSurface* BackSurface() const { return m_backSurface.get(); }

  /// The flip loop.
  bool FlippingEnabled() const { return m_flippingEnabled; }
  void SetFlippingEnabled(bool value);
  void HookIdle();
  void UnhookIdle();
  /// Shows the back surface; lost display memory is restored instead, and the frame skipped.
  void Flip();

  /// Palette and fades.
  void LoadPalette(const platform::TPalette& entries);
  void SetDefaultPalette();
  void WaitForVerticalBlank();
  void FadeToBlack(int32_t steps);
  void FadeFromBlack(int32_t steps);
  const platform::TPalette& PaletteCopy() const { return m_paletteCopy; }
  bool HasPalette() const { return m_palette != nullptr; }

  /// Image surfaces. A surface GetImageSurface returned is freed by the next SetImageLibrary
  /// and by every restore: fetch it again after any call that can restore (Flip, Erase, Draw,
  /// TileDraw, the restore message) instead of keeping it.
  void SetImageLibrary(TDGCImageLib* library, bool loadPalette);
  TDGCSurface* GetImageSurface(int32_t index) const;
  void FreeImageSurfaces();
  TDGCImageLib* AttachedLibrary() const { return m_attachedLibrary; }
  bool HasImageSurfaces() const { return m_imageSurfaces.has_value(); }
  int32_t ImageSurfaceCount() const { return m_imageSurfaceCount; }

  /// Lost display memory.
  void RestoreSurfaces();

  /// Published settings.
  TDisplayMode DisplayMode() const { return m_displayMode; }
  void SetDisplayMode(TDisplayMode mode) { m_displayMode = mode; }
  bool Debug() const { return m_debug; }
  void SetDebug(bool value) { m_debug = value; }
  TDGCImageLib* ImageLibrary() const { return m_imageLibrary; }
  void SetImageLibraryProperty(TDGCImageLib* library) { m_imageLibrary = library; }
  bool BeepOnException() const { return m_beepOnException; }
  void SetBeepOnException(bool value) { m_beepOnException = value; }

  platform::TNotifyEvent OnPaint;
  platform::TNotifyEvent OnFlip;
  platform::TNotifyEvent OnInitialize;
  platform::TNotifyEvent OnCleanUp;

  void DefinePublished(platform::TPropList& list) override;

 private:
  struct TModeSize {
    uint32_t Width;
    uint32_t Height;
  };
  static TModeSize ModeSize(TDisplayMode mode);

  platform::TForm& OwnerForm() const;
  void OwnerActivate(platform::TObject* sender);
  void StartAudioComponents();
  void OpenDevice();
  void MakeSurfaces();
  void ShowBlankDisplay();
  void ReleaseDriverObjects();

  /// Application and surface hooks (screen_events.cpp).
  void HookApplicationEvents();
  void UnhookApplicationEvents();
  void ApplicationIdle(platform::TObject* sender, bool& done);
  void ApplicationMessage(platform::TMsg& msg, bool& handled);
  void ApplicationException(platform::TObject* sender, const platform::Exception& e);
  void SurfaceLost(platform::TObject* sender);

  /// Palette helpers.
  void RequireDisplay() const;
  void CreateDisplayPalette();
  void FadePass(const platform::TPalette& copy, platform::TPalette& work, int32_t n, int32_t steps);

  /// Image surface helpers.
  void MakeImageSurfaces(TDGCImageLib& library);
  std::unique_ptr<TDGCSurface> MakeImageSurface(const ImgHdr& image);

  TDisplayMode m_displayMode = dm640x480x8;
  platform::IDirectDraw* m_directDraw = nullptr;
  platform::IDirectDrawPalette* m_palette = nullptr;
  platform::TPalette m_paletteCopy{};
  TDGCImageLib* m_attachedLibrary = nullptr;
  /// Absent while no library's images are in surfaces; an entry is empty until its surface
  /// is made.
  std::optional<std::vector<std::unique_ptr<TDGCSurface>>> m_imageSurfaces;
  int32_t m_imageSurfaceCount = 0;
  std::unique_ptr<TDGCSurface> m_frontSurface;
  std::unique_ptr<TDGCSurface> m_backSurface;
  bool m_flippingEnabled = false;
  bool m_debug = false;
  platform::TNotifyEvent m_savedActivate;
  TDGCImageLib* m_imageLibrary = nullptr;
  bool m_beepOnException = false;
  /// Every surface's OnSurfaceLost: SurfaceLost, bound once.
  platform::TNotifyEvent m_surfaceLost;
};

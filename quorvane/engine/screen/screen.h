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

#include "quorvane/engine/imagelib/image_lib.h"
#include "quorvane/engine/surface/surface.h"
#include "quorvane/platform/display/driver_objects.h"
#include "quorvane/platform/framework/application.h"
#include "quorvane/platform/framework/classes.h"
#include "quorvane/platform/framework/forms.h"

namespace quorvane {

/// What the screen raises when the driver refuses an operation or a call finds no display to
/// work on; the message is one of the fixed texts of screen_texts.h.
QUORVANE_EXCEPTION(EDGCScreen, platform::Exception);

/// The display modes a screen can open: width x height x 8 bits per pixel.
enum TDisplayMode : uint8_t {
  dm640x480x8,  ///< 640 x 480, the default
  dm320x200x8,  ///< 320 x 200
  dm800x600x8   ///< 800 x 600
};

/// Posted by the screen to the application's own window when the application becomes active
/// again; handling it restores the display memory and resumes the flip loop.
inline constexpr uint32_t WM_RESTORESURFACES = platform::WM_USER + 200;

/// The component that owns the display: put one on the main form and it opens the display on
/// the form's first activation, keeps the front and back surfaces, runs the flip loop from
/// the application's idle time, holds the palette, and restores lost display memory.
///
/// While the display is open the screen takes the application's OnMessage and OnException
/// events (and OnIdle while the flip loop runs): whatever they held before is dropped. The
/// screen owns the front and back surfaces, the palette and the image surfaces; it never owns
/// the image library it is given.
class TDGCScreen : public platform::TComponent {
 public:
  QUORVANE_CLASS_NAME(TDGCScreen)

  /// Makes a screen owned by owner, normally the main form. At run time the owner's
  /// OnActivate is saved and replaced by the screen's own handler, which calls the saved one,
  /// then opens the display and starts the form's TDGCAudio components (which the loss of
  /// the application's activation suspends). Set the form's
  /// OnActivate before making the screen. Raises EInvalidOperation "A TDGCScreen needs the
  /// application object: create it first" when Application is null.
  explicit TDGCScreen(platform::TComponent* owner);
  /// Closes the display (CloseDisplay).
  ~TDGCScreen() override;

  /// After loading, makes the owner form a borderless, black, stay-on-top window; raises
  /// EInvalidCast "Invalid class typecast" when the owner is not a TForm.
  void Loaded() override;
  /// Forgets an image library that is being freed, so a restore never reaches a freed one.
  void Notification(platform::TComponent* component, platform::TOperation operation) override;

  /// Opens the display: the driver's device in exclusive full-screen mode at DisplayMode, the
  /// front surface with its back buffer, the default palette, both buffers erased to index 0,
  /// the pointer hidden, the ImageLibrary property's library attached with its palette, then
  /// OnInitialize. Does nothing when the display is open. Raises EDGCScreen "Failed to create
  /// IDerectDraw object", "SetCooperativeLevel Failed" or "Set Display Mode Failed" (the
  /// display is then closed again), EDGCSurface when a surface cannot be made, and
  /// EInvalidCast when the owner is not a form. A failure after the device and mode leaves
  /// the display open with what was made.
  void OpenDisplay();
  /// Closes the display: stops the flip loop, calls OnCleanUp, frees the image surfaces, the
  /// front and back surfaces and the palette, gives the desktop's mode back and releases the
  /// application's events. Does nothing when the display is closed.
  void CloseDisplay();
  /// Whether the display is open: from OpenDisplay's making of the device to CloseDisplay.
  bool DisplayOpen() const { return m_directDraw != nullptr; }

  /// The surface the display shows. Owned by the screen; valid while the display is open,
  /// null otherwise (and after an opening that failed before making it).
  TDGCSurface* FrontSurface() { return m_frontSurface.get(); }
  /// FrontSurface, to look at.
  const TDGCSurface* FrontSurface() const { return m_frontSurface.get(); }
  /// The surface a frame is drawn on before Flip shows it. Owned by the screen; valid while
  /// the display is open, null otherwise (and after an opening that failed before making it).
  TDGCSurface* BackSurface() { return m_backSurface.get(); }
  /// BackSurface, to look at.
  const TDGCSurface* BackSurface() const { return m_backSurface.get(); }

  /// Whether the flip loop is on (the published FlippingEnabled).
  bool FlippingEnabled() const { return m_flippingEnabled; }
  /// Turns the flip loop on or off. While it is on, every idle turn of the application calls
  /// OnFlip, which draws the frame on BackSurface, then Flip; the loop then never waits for
  /// input. Deactivation pauses the loop and reactivation resumes it, without changing this
  /// setting. In design mode only the setting changes.
  void SetFlippingEnabled(bool value);
  /// Installs the screen's idle handler in Application->OnIdle (what SetFlippingEnabled(true)
  /// does); whatever OnIdle held is dropped.
  void HookIdle();
  /// Clears Application->OnIdle; does nothing when there is no application any more.
  void UnhookIdle();
  /// Shows the back surface: the front and back buffers swap. When the display memory was
  /// lost, restores it (RestoreSurfaces) instead and the frame is skipped. Raises EDGCScreen
  /// "The display has no front surface" without one, and "Flip Failed" when the driver
  /// refuses otherwise.
  void Flip();

  /// Makes entries the display's palette and keeps a copy of them (PaletteCopy), which fades
  /// start from. The first load makes the driver's palette and attaches it to the front
  /// surface. Raises EDGCScreen "The display is not open", "SetEntries Failed",
  /// "CreatePalette Failed", "SetPalette Failed" or "The display has no front surface".
  void LoadPalette(const platform::TPalette& entries);
  /// Loads the default palette: the system palette's twenty static colours at entries 0 to 9
  /// and 246 to 255, and colours from the program-wide generator (PaletteRandom) between, so
  /// the first default palette of a run is always the same. Raises as LoadPalette.
  void SetDefaultPalette();
  /// Returns at the start of the display's next vertical blank. Raises EDGCScreen "The display
  /// is not open", or "WaitForVericalBlankError" when the driver refuses.
  void WaitForVerticalBlank();
  /// Fades the display from PaletteCopy down to black in steps + 1 palettes, each shown at the
  /// start of a vertical blank; the copy stays as it was, so FadeFromBlack brings it back. A
  /// negative count shows nothing. Raises EDGCScreen "No palette set" before the first
  /// palette, and "A fade takes from 1 to 8421504 steps, not N" for 0 or more than 8421504.
  void FadeToBlack(int32_t steps);
  /// Fades the display from black up to PaletteCopy in steps + 1 palettes, each shown at the
  /// start of a vertical blank; the flags bytes of the shown palette are 0. A negative count
  /// shows nothing. Raises as FadeToBlack.
  void FadeFromBlack(int32_t steps);
  /// The palette as last loaded, whatever a fade shows now.
  const platform::TPalette& PaletteCopy() const { return m_paletteCopy; }
  /// Whether the driver's palette has been made (by the first LoadPalette).
  bool HasPalette() const { return m_palette != nullptr; }

  /// Puts every image of library into an off-screen surface of its own, with colour index 0
  /// as its transparent colour; with loadPalette, the library's palette becomes the display's
  /// first. The images of a file-based library are then cleared from memory: a restore reads
  /// the file again. Frees the image surfaces made before; a null or empty library only does
  /// that. The screen remembers the library for restores but does not own it. Raises
  /// EDGCScreen "The display is not open", and as LoadPalette and
  /// TDGCSurface::CreateOffscreen; a failure half-way keeps the surfaces made so far.
  void SetImageLibrary(TDGCImageLib* library, bool loadPalette);
  /// The surface of image index, owned by the screen. It is freed by the next SetImageLibrary
  /// and by every restore: fetch it again after any call that can restore (Flip, Erase, Draw,
  /// TileDraw, the restore message) instead of keeping it. Raises EDGCScreen "A library must
  /// be set with SetImageLibrary" before one is, "Image surface index N is outside the
  /// library" for an index outside 0 to ImageSurfaceCount() - 1, and "Image surface N was not
  /// made: attaching the library failed" for a surface a failed attachment left out, with what
  /// failed then (and the library's file) as the exception's Detail().
  TDGCSurface* GetImageSurface(int32_t index);
  /// GetImageSurface, to look at.
  const TDGCSurface* GetImageSurface(int32_t index) const;
  /// Frees every image surface; GetImageSurface then raises until the next SetImageLibrary.
  void FreeImageSurfaces();
  /// The library whose images are in surfaces now (the last SetImageLibrary's), else null.
  TDGCImageLib* AttachedLibrary() const { return m_attachedLibrary; }
  /// Whether image surfaces are made (SetImageLibrary with a library of at least one image).
  bool HasImageSurfaces() const { return m_imageSurfaces.has_value(); }
  /// The number of images of the library last attached.
  int32_t ImageSurfaceCount() const { return m_imageSurfaceCount; }

  /// Brings display memory back after another program took it: restores the front surface
  /// (and with it the back buffer), makes the image surfaces anew (reading a file-based
  /// library again first), then calls OnPaint. Every image surface handed out before is freed.
  /// Called by Flip, by every erase and draw that meets the loss, and on reactivation; does
  /// nothing without a front surface. Raises EDGCScreen "RestoreSurfaces Failed (Front)" when
  /// the driver refuses, after sending the driver's reason to the trace channel.
  void RestoreSurfaces();

  /// The mode OpenDisplay opens (the published DisplayMode); a change takes effect at the next
  /// opening.
  TDisplayMode DisplayMode() const { return m_displayMode; }
  /// Sets the mode the next OpenDisplay opens.
  void SetDisplayMode(TDisplayMode mode) { m_displayMode = mode; }
  /// The display's width in pixels at DisplayMode (640 x 480, 320 x 200 or 800 x 600).
  int32_t Width() const { return int32_t(ModeSize(m_displayMode).Width); }
  /// The display's height in pixels at DisplayMode.
  int32_t Height() const { return int32_t(ModeSize(m_displayMode).Height); }
  /// Whether an exception the application meets is sent to the trace channel (the published
  /// Debug); true from construction.
  bool Debug() const { return m_debug; }
  /// Sets Debug.
  void SetDebug(bool value) { m_debug = value; }
  /// The library OpenDisplay attaches (the published ImageLibrary), else null.
  TDGCImageLib* ImageLibrary() const { return m_imageLibrary; }
  /// Sets the library OpenDisplay attaches; the screen does not own it and forgets it when it
  /// is freed.
  void SetImageLibraryProperty(TDGCImageLib* library) { m_imageLibrary = library; }
  /// Whether an exception the application meets beeps (the published BeepOnException); true
  /// from construction.
  bool BeepOnException() const { return m_beepOnException; }
  /// Sets BeepOnException.
  void SetBeepOnException(bool value) { m_beepOnException = value; }

  /// Called after every restore of display memory, and on reactivation while the flip loop is
  /// off: redraw what a single picture shows.
  platform::TNotifyEvent OnPaint;
  /// Called on every idle turn while the flip loop is on, before the flip: draw the frame on
  /// BackSurface here.
  platform::TNotifyEvent OnFlip;
  /// Called at the end of OpenDisplay: set a palette, attach an image library, start the loop.
  platform::TNotifyEvent OnInitialize;
  /// Called by CloseDisplay while the surfaces still exist.
  platform::TNotifyEvent OnCleanUp;

  /// DisplayMode, FlippingEnabled, Debug, ImageLibrary, BeepOnException and the four events.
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
  void SuspendAudioComponents();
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
  /// Why the last attachment stopped half-way ("image 20 of FILE: ..."); empty when it did not.
  std::string m_attachFailure;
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

}  // namespace quorvane

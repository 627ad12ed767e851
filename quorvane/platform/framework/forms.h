/// @file
/// Forms: the top-level window of the game with the settings a stored description gives it,
/// its events, and the application-wide screen object.
#pragma once

#include <cstdint>
#include <string>

#include "quorvane/platform/framework/application.h"
#include "quorvane/platform/framework/classes.h"
#include "quorvane/platform/framework/graphics.h"
#include "quorvane/platform/framework/messages.h"
#include "quorvane/platform/system/rect.h"

namespace quorvane {
inline namespace platform {

/// A form's frame; a screen's form has none (bsNone).
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
/// The buttons on a form's frame, each a bit of TBorderIcons.
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = uint32_t;  ///< bit per TBorderIcon
/// How a form's window stands among others; a screen's form stays on top.
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

/// A key event: Key is the virtual-key code (a handler may change it), Shift the modifiers.
using TKeyEvent = TEvent<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;

/// A pointer's button, as OnMouseDown and OnMouseUp name it; a finger on a touch screen is mbLeft.
enum TMouseButton { mbLeft, mbRight, mbMiddle };
/// A pointer button's event: which button, the modifier keys and buttons held (ssLeft...), and
/// the point in the display's pixels.
using TMouseEvent =
    TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
/// The pointer moved to (X, Y), in the display's pixels, with the keys and buttons held.
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
/// The wheel turned: WheelDelta in WHEEL_DELTA units a notch, positive away from the user, with
/// the pointer at MousePos.
using TMouseWheelEvent =
    TEvent<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos)>;
/// A character typed: its Unicode code point, which a handler may change (0 drops it).
using TKeyPressEvent = TEvent<void(TObject* Sender, char32_t& Key)>;

/// A form: the program's top-level window, with the settings a stored description or the
/// program gives it, and its activation, show and key events. Make the main form with
/// TApplication::CreateForm, which makes the application its owner; the form owns the
/// components made with it as their owner. The installed backend shows its window.
class TForm : public TComponent, public TMainWindow {
 public:
  QUORVANE_CLASS_NAME(TForm)

  /// A hidden form owned by owner, 320 x 240 with a sizeable frame.
  explicit TForm(TComponent* owner);
  /// Hides the window if shown and gives its handle back.
  ~TForm() override;

  /// The form's own title.
  const std::string& Caption() const { return m_caption; }
  /// Sets the title; a shown window follows.
  void SetCaption(const std::string& caption);
  /// What the window's title bar (or the page's title) shows: the caption, or the program's
  /// title (Application->Title()) while the caption is empty.
  std::string WindowTitle() const;
  /// The window's left edge.
  int32_t Left() const { return m_left; }
  /// The window's top edge.
  int32_t Top() const { return m_top; }
  /// The window's width.
  int32_t Width() const { return m_width; }
  /// The window's height.
  int32_t Height() const { return m_height; }
  /// Places the window; a screen's display mode decides what the display shows regardless.
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  /// The window's frame.
  TFormBorderStyle BorderStyle() const { return m_borderStyle; }
  /// Sets the frame; a shown window follows.
  void SetBorderStyle(TFormBorderStyle style);
  /// The buttons on the frame.
  TBorderIcons BorderIcons() const { return m_borderIcons; }
  /// Sets the buttons on the frame; a shown window follows.
  void SetBorderIcons(TBorderIcons icons);
  /// How the window stands among others.
  TFormStyle FormStyle() const { return m_formStyle; }
  /// Sets how the window stands among others; a shown window follows.
  void SetFormStyle(TFormStyle style);
  /// The window's background colour.
  TColor Color() const { return m_color; }
  /// Sets the background colour; a shown window follows.
  void SetColor(TColor color);
  /// Whether the form scales with the desktop's font size (stored, not acted on).
  bool Scaled() const { return m_scaled; }
  /// The form's font, owned by it.
  TFont& Font() { return m_font; }
  /// The window's icon, owned by the form.
  TIcon& Icon() { return m_icon; }
  /// Whether the window is shown.
  bool Visible() const { return m_visible; }
  /// Whether the form is the active window.
  bool Active() const { return m_active; }

  /// The window handle, made on first use.
  HWND Handle() override;

  /// OnShow, then the window appears.
  void Show() override;
  /// Hides the window; closing the main form ends the application's loop.
  void Close();
  /// The form becomes (or stops being) the active window: OnActivate on every activation.
  void SetActive(bool active) override;

  /// Called on every activation of the form; a TDGCScreen on the form takes it over.
  TNotifyEvent OnActivate;
  /// Called when the form is shown, before its window appears.
  TNotifyEvent OnShow;
  /// Called for every key that goes down, automatic repeats included.
  TKeyEvent OnKeyDown;
  /// Called for every key that comes up.
  TKeyEvent OnKeyUp;
  /// Called for every character typed, as the keyboard's layout and its dead keys make it,
  /// apart from the key events; keys that type nothing (Enter, Backspace, the arrows) come only
  /// as key events.
  TKeyPressEvent OnKeyPress;
  /// Called when a pointer button goes down, a finger touching the screen too.
  TMouseEvent OnMouseDown;
  /// Called when a pointer button comes up.
  TMouseEvent OnMouseUp;
  /// Called when the pointer moves, held buttons or not.
  TMouseMoveEvent OnMouseMove;
  /// Called when the wheel turns.
  TMouseWheelEvent OnMouseWheel;

  /// The form's settings and its events.
  void DefinePublished(TPropList& list) override;

 protected:
  /// Reads this form's stored description: the form's own settings first, then its
  /// components in order, then their after-loading steps.
  void ReadDescription(std::string_view text);

 private:
  void WndProc(TMsg& msg);
  void PointerMessage(const TMsg& msg);
  void Changed();

  std::string m_caption;
  int32_t m_left = 0, m_top = 0, m_width = 320, m_height = 240;
  TFormBorderStyle m_borderStyle = bsSizeable;
  TBorderIcons m_borderIcons = (1u << biSystemMenu) | (1u << biMinimize) | (1u << biMaximize);
  TFormStyle m_formStyle = fsNormal;
  TColor m_color = clBtnFace;
  bool m_scaled = true;
  TFont m_font;
  TIcon m_icon;
  bool m_visible = false;
  bool m_active = false;
  HWND m_handle = 0;
};

/// The pointer shapes; crNone shows no pointer at all.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;  ///< the usual pointer
constexpr TCursor crNone = -1;    ///< no pointer

/// The application-wide screen object.
class TScreen {
 public:
  /// The pointer shown over the program's windows.
  TCursor Cursor() const { return m_cursor; }
  /// Sets the pointer; crNone hides it through the backend.
  void SetCursor(TCursor cursor);

 private:
  TCursor m_cursor = crDefault;
};

/// The one screen object of the program (not the engine's TDGCScreen).
extern TScreen Screen;

}  // namespace platform
}  // namespace quorvane

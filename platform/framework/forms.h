/// @file
/// Forms: the top-level window of the game with the settings a stored description gives it,
/// its events, and the application-wide screen object.
#pragma once

#include <cstdint>
#include <string>

#include "platform/framework/application.h"
#include "platform/framework/classes.h"
#include "platform/framework/graphics.h"
#include "platform/framework/messages.h"

namespace platform {

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = uint32_t;  ///< bit per TBorderIcon
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

using TKeyEvent = TEvent<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;

class TForm : public TComponent, public TMainWindow {
 public:
  QUORVANE_CLASS_NAME(TForm)

  explicit TForm(TComponent* owner);
  ~TForm() override;

  const std::string& Caption() const { return m_caption; }
  void SetCaption(const std::string& caption);
  int32_t Left() const { return m_left; }
  int32_t Top() const { return m_top; }
  int32_t Width() const { return m_width; }
  int32_t Height() const { return m_height; }
  void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);
  TFormBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TFormBorderStyle style);
  TBorderIcons BorderIcons() const { return m_borderIcons; }
  void SetBorderIcons(TBorderIcons icons);
  TFormStyle FormStyle() const { return m_formStyle; }
  void SetFormStyle(TFormStyle style);
  TColor Color() const { return m_color; }
  void SetColor(TColor color);
  bool Scaled() const { return m_scaled; }
  TFont& Font() { return m_font; }
  TIcon& Icon() { return m_icon; }
  bool Visible() const { return m_visible; }
  bool Active() const { return m_active; }

  /// The window handle, made on first use.
  HWND Handle() override;

  /// OnShow, then the window appears.
  void Show() override;
  /// Hides the window; closing the main form ends the application's loop.
  void Close();
  /// The form becomes (or stops being) the active window: OnActivate on every activation.
  void SetActive(bool active) override;

  TNotifyEvent OnActivate;
  TNotifyEvent OnShow;
  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;

  void DefinePublished(TPropList& list) override;

 protected:
  /// Reads this form's stored description: the form's own settings first, then its
  /// components in order, then their after-loading steps.
  void ReadDescription(std::string_view text);

 private:
  void WndProc(TMsg& msg);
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
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;

/// The application-wide screen object.
class TScreen {
 public:
  TCursor Cursor() const { return m_cursor; }
  void SetCursor(TCursor cursor);

 private:
  TCursor m_cursor = crDefault;
};

extern TScreen Screen;

}  // namespace platform

/*
 * Turns the window messages a form receives into typed events, and its property changes into
 * backend calls. Messages reach WndProc through the handle that Handle allocates from Application,
 * and pointer messages go on to PointerMessage. Setters store the value and then call Changed,
 * which tells the backend only while the form is visible. DefinePublished offers the same settings
 * by name, mostly through those setters, so a value set by name also reaches a shown window.
 */
#include "quorvane/platform/framework/forms.h"

#include "quorvane/platform/framework/application.h"
#include "quorvane/platform/framework/backend.h"
#include "quorvane/platform/framework/description.h"

namespace quorvane {
inline namespace platform {

TScreen Screen;

// The backend learns only whether a pointer is visible: crNone passes false, and crDefault or any
// other shape passes true. The shape itself is just kept in m_cursor.
void TScreen::SetCursor(TCursor cursor) {
  m_cursor = cursor;
  Backend().SetCursorVisible(cursor != crNone);
}

TForm::TForm(TComponent* owner) : TComponent(owner) {}

TForm::~TForm() {
  // The window is hidden while the form is still whole. The handle goes back next, because its
  // callback captured this form and must not outlive it. A form that never made a handle, or that
  // outlives Application, skips that step.
  if (m_visible) Backend().HideForm(*this);
  if (m_handle != 0 && Application != nullptr) Application->DeallocateHWnd(m_handle);
}

void TForm::ReadDescription(std::string_view text) { ReadComponentDescription(*this, text); }

// A hidden form only stores the new value; Show later hands the whole form to the backend, so
// nothing is lost.
void TForm::Changed() {
  if (m_visible) Backend().UpdateForm(*this);
}

void TForm::SetCaption(const std::string& caption) {
  m_caption = caption;
  Changed();
}

std::string TForm::WindowTitle() const {
  if (!m_caption.empty() || Application == nullptr) return m_caption;
  return Application->Title();
}

void TForm::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
  m_left = left;
  m_top = top;
  m_width = width;
  m_height = height;
  Changed();
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
  m_borderStyle = style;
  Changed();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
  m_borderIcons = icons;
  Changed();
}

void TForm::SetFormStyle(TFormStyle style) {
  m_formStyle = style;
  Changed();
}

void TForm::SetColor(TColor color) {
  m_color = color;
  Changed();
}

HWND TForm::Handle() {
  // Application must exist by the first call. Later calls return the same handle, even after
  // Close, which leaves m_handle alone.
  if (m_handle == 0) m_handle = Application->AllocateHWnd([this](TMsg& msg) { WndProc(msg); });
  return m_handle;
}

// OnShow runs while m_visible is still false, so settings changed in the handler are only stored
// and the window appears with them already in place. The handle is made before the backend is
// given the form. Calling this on a shown form does nothing, so OnShow isn't repeated.
void TForm::Show() {
  if (m_visible) return;
  if (OnShow) OnShow(this);
  m_visible = true;
  Handle();
  Backend().ShowForm(*this);
}

void TForm::Close() {
  if (m_visible) Backend().HideForm(*this);
  m_visible = false;
  // This runs even if the main form was already hidden. Closing any other form leaves the loop
  // running.
  if (Application != nullptr && Application->MainForm() == this) Application->Terminate();
}

void TForm::SetActive(bool active) {
  // Stored before the handler runs, so OnActivate sees Active() as true. Deactivation only updates
  // the flag.
  m_active = active;
  if (active && OnActivate) OnActivate(this);
}

void TForm::WndProc(TMsg& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_KEYUP: {
      // The handler takes the key by reference, so it gets this local copy; what it writes there
      // doesn't go back into msg.
      auto key = static_cast<uint16_t>(msg.wParam);
      const auto shift = static_cast<TShiftState>(msg.lParam);
      const TKeyEvent& handler = msg.message == WM_KEYDOWN ? OnKeyDown : OnKeyUp;
      if (handler) handler(this, key, shift);
      break;
    }
    case WM_CHAR: {
      auto character = static_cast<char32_t>(msg.wParam);
      if (OnKeyPress) OnKeyPress(this, character);
      break;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEWHEEL: PointerMessage(msg); break;
    case WM_ACTIVATE: SetActive(msg.wParam != 0); break;
    case WM_CLOSE: Close(); break;
    default: break;
  }
}

void TForm::PointerMessage(const TMsg& msg) {
  // The flags fill only the low byte; in a wheel message the upper 16 bits of the same wParam
  // carry the turn.
  const auto shift = static_cast<TShiftState>(msg.wParam & 0xFF);
  const int32_t x = PointParamX(msg.lParam), y = PointParamY(msg.lParam);
  switch (msg.message) {
    case WM_MOUSEMOVE:
      if (OnMouseMove) OnMouseMove(this, shift, x, y);
      break;
    case WM_MOUSEWHEEL:
      // The cast through int16_t restores the sign: one notch towards the user arrives as 0xFF88
      // in the upper bits and becomes -120.
      if (OnMouseWheel)
        OnMouseWheel(this, shift, int16_t(uint16_t(msg.wParam >> 16)), TPoint{.X = x, .Y = y});
      break;
    // WndProc forwards only the move, the wheel and six button messages, so just the buttons get
    // here.
    default: {
      const bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN ||
                        msg.message == WM_MBUTTONDOWN;
      // Relies on the message numbers rising from left to right to middle. WM_RBUTTONUP, 0x0205,
      // is above WM_LBUTTONUP, 0x0202, but not above itself, so it gives mbRight.
      const TMouseButton button = msg.message <= WM_LBUTTONUP   ? mbLeft
                                  : msg.message <= WM_RBUTTONUP ? mbRight
                                                                : mbMiddle;
      const TMouseEvent& handler = down ? OnMouseDown : OnMouseUp;
      if (handler) handler(this, button, shift, x, y);
    }
  }
}

void TForm::DefinePublished(TPropList& list) {
  TComponent::DefinePublished(list);
  // Each of the four bounds entries replaces one value and passes the other three as they are:
  // setting Width to 640 on a new form calls SetBounds(0, 0, 640, 240).
  list.Integer<TForm>(
      "Left", [](TForm& f) -> int64_t { return f.m_left; },
      [](TForm& f, int64_t v) {
        f.SetBounds(static_cast<int32_t>(v), f.m_top, f.m_width, f.m_height);
      });
  list.Integer<TForm>(
      "Top", [](TForm& f) -> int64_t { return f.m_top; },
      [](TForm& f, int64_t v) {
        f.SetBounds(f.m_left, static_cast<int32_t>(v), f.m_width, f.m_height);
      });
  list.Integer<TForm>(
      "Width", [](TForm& f) -> int64_t { return f.m_width; },
      [](TForm& f, int64_t v) {
        f.SetBounds(f.m_left, f.m_top, static_cast<int32_t>(v), f.m_height);
      });
  list.Integer<TForm>(
      "Height", [](TForm& f) -> int64_t { return f.m_height; },
      [](TForm& f, int64_t v) {
        f.SetBounds(f.m_left, f.m_top, f.m_width, static_cast<int32_t>(v));
      });
  // The names stand in the order of the enum, so a name's position is its value (bsDialog is 3).
  // The last argument matches the initial m_borderStyle; keep the two equal.
  list.Enumeration<TForm>(
      "BorderStyle",
      {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"},
      [](TForm& f) -> int64_t { return f.m_borderStyle; },
      [](TForm& f, int64_t v) { f.SetBorderStyle(static_cast<TFormBorderStyle>(v)); }, bsSizeable);
  // Names follow the bit numbers of TBorderIcon. The last argument is 1 | 2 | 4 = 7, the same as
  // the initial m_borderIcons.
  list.Set<TForm>(
      "BorderIcons", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"},
      [](TForm& f) -> int64_t { return f.m_borderIcons; },
      [](TForm& f, int64_t v) { f.SetBorderIcons(static_cast<TBorderIcons>(v)); },
      (1 << biSystemMenu) | (1 << biMinimize) | (1 << biMaximize));
  list.String<TForm>(
      "Caption", [](TForm& f) { return f.m_caption; },
      [](TForm& f, const std::string& v) { f.SetCaption(v); });
  list.Integer<TForm>(
      "Color", [](TForm& f) -> int64_t { return f.m_color; },
      [](TForm& f, int64_t v) { f.SetColor(static_cast<TColor>(v)); }, clBtnFace);
  // Last() means the entry just added, so this must directly follow "Color".
  list.Last().Constants = ColorIdentifiers();
  // Hands out a pointer to the form's own member; the form keeps ownership.
  list.Object<TForm>("Font", [](TForm& f) -> TPersistent* { return &f.m_font; });
  list.Enumeration<TForm>(
      "FormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"},
      [](TForm& f) -> int64_t { return f.m_formStyle; },
      [](TForm& f, int64_t v) { f.SetFormStyle(static_cast<TFormStyle>(v)); }, fsNormal);
  list.Object<TForm>("Icon", [](TForm& f) -> TPersistent* { return &f.m_icon; });
  // Written straight to the member without Changed, so the backend isn't told.
  list.Boolean<TForm>(
      "Scaled", [](TForm& f) { return f.m_scaled; }, [](TForm& f, bool v) { f.m_scaled = v; },
      true);
  list.Event<TForm>("OnActivate", &TForm::OnActivate);
  list.Event<TForm>("OnKeyDown", &TForm::OnKeyDown);
  list.Event<TForm>("OnKeyPress", &TForm::OnKeyPress);
  list.Event<TForm>("OnKeyUp", &TForm::OnKeyUp);
  list.Event<TForm>("OnMouseDown", &TForm::OnMouseDown);
  list.Event<TForm>("OnMouseMove", &TForm::OnMouseMove);
  list.Event<TForm>("OnMouseUp", &TForm::OnMouseUp);
  list.Event<TForm>("OnMouseWheel", &TForm::OnMouseWheel);
  list.Event<TForm>("OnShow", &TForm::OnShow);
}

}  // namespace platform
}  // namespace quorvane

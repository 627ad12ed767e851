/// @file
/// Window messages and virtual-key codes: our own small struct with the classic numbers, so
/// that code written against the framework's message protocol reads as it always has.
#pragma once

#include <cstdint>

namespace quorvane {
inline namespace platform {

/// A window handle: a number the application hands out; 0 is no window.
using HWND = uintptr_t;

/// A window message as the application queues and dispatches it.
struct TMsg {
  HWND hwnd = 0;         ///< the window it goes to
  uint32_t message = 0;  ///< what it says: WM_KEYDOWN, WM_ACTIVATEAPP, WM_USER + n...
  uintptr_t wParam = 0;  ///< the first argument (a key's code, an activation flag...)
  intptr_t lParam = 0;   ///< the second argument (a key's TShiftState...)
};

constexpr uint32_t WM_ACTIVATE = 0x0006;     ///< a window became active (wParam not 0) or not
constexpr uint32_t WM_CLOSE = 0x0010;        ///< a window is asked to close
constexpr uint32_t WM_QUIT = 0x0012;         ///< the loop is asked to end
constexpr uint32_t WM_ACTIVATEAPP = 0x001C;  ///< the program gained (wParam not 0) or lost focus
constexpr uint32_t WM_COPYDATA = 0x004A;     ///< data handed from another program
constexpr uint32_t WM_KEYDOWN = 0x0100;      ///< a key went down: wParam its code, lParam shift
constexpr uint32_t WM_KEYUP = 0x0101;        ///< a key came up: wParam its code, lParam shift
constexpr uint32_t WM_CHAR = 0x0102;         ///< a character typed: wParam its code point
constexpr uint32_t WM_TIMER = 0x0113;        ///< a TTimer's tick
/// The pointer's messages: wParam the TShiftState (the wheel's turn in its upper 16 bits, signed),
/// lParam the point in the display's pixels (PointParam).
///@{
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
///@}
/// One notch of a mouse wheel, in the units WM_MOUSEWHEEL counts its turn in; a smooth wheel or
/// a touchpad turns by less.
constexpr int32_t WHEEL_DELTA = 120;
constexpr uint32_t WM_USER = 0x0400;  ///< the first number free for a program's own messages

/// Virtual-key codes, as WM_KEYDOWN and WM_KEYUP carry them in wParam. Letters and digits are
/// their upper-case ASCII codes ('A' 65 to 'Z' 90, '0' 48 to '9' 57).
///@{
constexpr uint16_t VK_BACK = 8;
constexpr uint16_t VK_TAB = 9;
constexpr uint16_t VK_RETURN = 13;
constexpr uint16_t VK_SHIFT = 16;
constexpr uint16_t VK_CONTROL = 17;
constexpr uint16_t VK_MENU = 18;
constexpr uint16_t VK_PAUSE = 19;
constexpr uint16_t VK_CAPITAL = 20;
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_SPACE = 32;
constexpr uint16_t VK_PRIOR = 33;
constexpr uint16_t VK_NEXT = 34;
constexpr uint16_t VK_END = 35;
constexpr uint16_t VK_HOME = 36;
constexpr uint16_t VK_LEFT = 37;
constexpr uint16_t VK_UP = 38;
constexpr uint16_t VK_RIGHT = 39;
constexpr uint16_t VK_DOWN = 40;
constexpr uint16_t VK_INSERT = 45;
constexpr uint16_t VK_DELETE = 46;
constexpr uint16_t VK_F1 = 112;  ///< to VK_F12, 123
///@}

/// Modifier keys and mouse buttons that accompany a key or pointer event.
enum TShiftStateFlag : uint8_t {
  ssShift = 1,    ///< a Shift key
  ssAlt = 2,      ///< an Alt key
  ssCtrl = 4,     ///< a Ctrl key
  ssLeft = 8,     ///< the left mouse button (or a finger on a touch screen)
  ssRight = 16,   ///< the right mouse button
  ssMiddle = 32,  ///< the middle mouse button
};
/// The modifier keys and mouse buttons held, a bit per TShiftStateFlag.
using TShiftState = uint8_t;

/// A point as a pointer message's lParam carries it: x in the low 16 bits, y in the next 16,
/// each signed.
constexpr intptr_t PointParam(int32_t x, int32_t y) {
  return intptr_t(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16));
}
/// The x of a pointer message's lParam.
constexpr int32_t PointParamX(intptr_t lParam) { return int16_t(uint16_t(lParam & 0xFFFF)); }
/// The y of a pointer message's lParam.
constexpr int32_t PointParamY(intptr_t lParam) {
  return int16_t(uint16_t((uintptr_t(lParam) >> 16) & 0xFFFF));
}

}  // namespace platform
}  // namespace quorvane

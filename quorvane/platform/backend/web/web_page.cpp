// What the page's script (quorvane-page.js) calls, on the page's thread, with the backend it
// was handed at the start. Each entry passes the call on to the backend or its display.
#include <emscripten.h>

#include "quorvane/platform/backend/web/web_backend.h"

using quorvane::TWebBackend;

extern "C" {

EMSCRIPTEN_KEEPALIVE int quorvane_web_key(TWebBackend* backend, const char* code, int down,
                                          int shift, int alt, int ctrl) {
  const quorvane::TShiftState state =
      (shift ? quorvane::ssShift : 0) | (alt ? quorvane::ssAlt : 0) | (ctrl ? quorvane::ssCtrl : 0);
  return backend->Key(code, down != 0, state);
}

// kind: 0 a move, 1 a button down, 2 a button up; button: 0 left, 1 right, 2 middle.
EMSCRIPTEN_KEEPALIVE void quorvane_web_pointer(TWebBackend* backend, int kind, int x, int y,
                                               int button, int shift) {
  static constexpr quorvane::TBackendEvent::TKind kKinds[] = {quorvane::TBackendEvent::PointerMove,
                                                              quorvane::TBackendEvent::PointerDown,
                                                              quorvane::TBackendEvent::PointerUp};
  if (kind < 0 || kind > 2 || button < 0 || button > 2) return;
  backend->Pointer(kKinds[kind], x, y, static_cast<quorvane::TBackendEvent::TButton>(button),
                   static_cast<quorvane::TShiftState>(
                       shift & (quorvane::ssShift | quorvane::ssAlt | quorvane::ssCtrl)));
}

EMSCRIPTEN_KEEPALIVE void quorvane_web_wheel(TWebBackend* backend, int delta, int shift) {
  backend->Wheel(delta, static_cast<quorvane::TShiftState>(
                            shift & (quorvane::ssShift | quorvane::ssAlt | quorvane::ssCtrl)));
}

EMSCRIPTEN_KEEPALIVE void quorvane_web_typed(TWebBackend* backend, const char* text) {
  backend->Typed(text);
}

EMSCRIPTEN_KEEPALIVE void quorvane_web_gamepad(TWebBackend* backend, int pad, uint32_t buttons,
                                               float stickX, float stickY) {
  backend->Gamepad(pad, {.Buttons = buttons, .StickX = stickX, .StickY = stickY});
}

EMSCRIPTEN_KEEPALIVE void quorvane_web_gamepad_gone(TWebBackend* backend, int pad) {
  backend->GamepadGone(pad);
}

EMSCRIPTEN_KEEPALIVE void quorvane_web_page_active(TWebBackend* backend, int active) {
  backend->PageActive(active != 0);
}

EMSCRIPTEN_KEEPALIVE void quorvane_web_box_closed(TWebBackend* backend) { backend->BoxClosed(); }

EMSCRIPTEN_KEEPALIVE void quorvane_web_refresh(TWebBackend* backend) {
  backend->DisplayOutput().Refresh();
}

// The newest frame's pixels, its size written to size[0] and size[1]; 0 when the page has
// shown it already. The pixels stay as they are until the page's next take, and no lock is
// held meanwhile.
EMSCRIPTEN_KEEPALIVE const uint8_t* quorvane_web_take_frame(TWebBackend* backend, int32_t* size) {
  return backend->DisplayOutput().TakeFrame(size[0], size[1]);
}

}  // extern "C"

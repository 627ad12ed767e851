// TDGCScreen: every hook into the application and the surfaces, each handing its event down:
// the idle turn draws and flips a frame, the activation messages stop the loop and restore,
// an exception beeps and is traced, a lost surface restores.
#include "quorvane/engine/screen/screen.h"
#include "quorvane/engine/trace/send_trace.h"
#include "quorvane/platform/display/display_driver.h"
#include "quorvane/platform/system/beep.h"

namespace quorvane {

// Whatever the events held before is dropped, not chained.
void TDGCScreen::HookApplicationEvents() {
  Application->OnException =
      MakeEvent(this, &TDGCScreen::ApplicationException, "ApplicationException");
  Application->OnMessage = MakeEvent(this, &TDGCScreen::ApplicationMessage, "ApplicationMessage");
}

void TDGCScreen::UnhookApplicationEvents() {
  if (Application == nullptr) return;
  Application->OnException.Clear();
  Application->OnMessage.Clear();
}

void TDGCScreen::HookIdle() {
  Application->OnIdle = MakeEvent(this, &TDGCScreen::ApplicationIdle, "ApplicationIdle");
}

// Unhooking may come from a destructor that runs after the application object is gone.
void TDGCScreen::UnhookIdle() {
  if (Application != nullptr) Application->OnIdle.Clear();
}

// Done stays false, so the loop never waits while this handler is installed: one queued
// message, then one frame. Without both surfaces there is nothing to draw into or show.
void TDGCScreen::ApplicationIdle(TObject*, bool& done) {
  done = false;
  if (!DisplayOpen() || !m_frontSurface || !m_backSurface) return;
  if (OnFlip) OnFlip(this);
  Flip();
}

// Deactivation stops the loop and silences the sound components, and leaves FlippingEnabled as
// it was, to say whether the loop resumes. Reactivation restores later, from the queue, once the
// activation is handled.
void TDGCScreen::ApplicationMessage(TMsg& msg, bool&) {
  if (msg.message == WM_ACTIVATEAPP) {
    if ((msg.wParam & 0xFF) != 0) {
      PostMessage(Application->Handle(), WM_RESTORESURFACES, 0, 0);
    } else {
      UnhookIdle();
      SuspendAudioComponents();
    }
  } else if (msg.message == WM_RESTORESURFACES) {
    RestoreSurfaces();
    if (m_flippingEnabled) {
      HookIdle();
    } else if (OnPaint) {
      OnPaint(this);
    }
  }
}

void TDGCScreen::ApplicationException(TObject*, const Exception& e) {
  if (m_beepOnException) MessageBeep(MB_OK);
  if (m_debug) SendTrace(e.Message());
}

// The surface that met the loss is not looked at: one restore covers every surface.
void TDGCScreen::SurfaceLost(TObject*) { RestoreSurfaces(); }

}  // namespace quorvane

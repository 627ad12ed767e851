// TDGCScreen: the application's message and exception events, and the restoring of display
// memory that another program took away.
#include <array>

#include "engine/screen/screen.h"
#include "engine/screen/screen_texts.h"
#include "engine/trace/send_trace.h"
#include "platform/system/beep.h"

using namespace platform;
using namespace screen_texts;

namespace {

struct TRestoreText {
  TDDResult Result;
  const char* Text;
};

constexpr std::array<TRestoreText, 4> kRestoreTexts = {{
    {.Result = DDERR_GENERIC, .Text = kRestoreGeneric},
    {.Result = DDERR_INVALIDOBJECT, .Text = kRestoreInvalidObject},
    {.Result = DDERR_NOEXCLUSIVEMODE, .Text = kRestoreNoExclusive},
    {.Result = DDERR_WRONGMODE, .Text = kRestoreWrongMode},
}};

const char* RestoreText(TDDResult result) {
  for (const TRestoreText& entry : kRestoreTexts) {
    if (entry.Result == result) return entry.Text;
  }
  return kRestoreUnknown;
}

}  // namespace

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

TNotifyEvent TDGCScreen::SurfaceLostHandler() {
  return MakeEvent(this, &TDGCScreen::SurfaceLost, "SurfaceLost");
}

// Deactivation stops the loop and leaves FlippingEnabled as it was, to say whether the loop
// resumes. Reactivation restores later, from the queue, once the activation is handled.
void TDGCScreen::ApplicationMessage(TMsg& msg, bool&) {
  if (msg.message == WM_ACTIVATEAPP) {
    if ((msg.wParam & 0xFF) != 0) {
      PostMessage(Application->Handle(), WM_RESTORESURFACES, 0, 0);
    } else {
      UnhookIdle();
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

// Only the primary is restored (its back buffer comes back with it); the image surfaces are
// made anew, from a file-based library read again first. Every image surface handed out
// before is freed here. Without a front surface there is no display memory to restore.
void TDGCScreen::RestoreSurfaces() {
  if (!m_frontSurface) return;
  const TDDResult result = m_frontSurface->DDSurface()->Restore();
  if (result != DD_OK) {
    SendTrace(RestoreText(result));
    throw EDGCScreen(kRestoreFailed);
  }
  if (m_attachedLibrary != nullptr) {
    if (m_attachedLibrary->FileBased()) m_attachedLibrary->Reload();
    SetImageLibrary(m_attachedLibrary, true);
  }
  if (OnPaint) OnPaint(this);
}

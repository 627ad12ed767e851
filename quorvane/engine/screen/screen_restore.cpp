// TDGCScreen: the flip, and the restoring of display memory that another program took away.
#include <array>

#include "quorvane/engine/screen/screen.h"
#include "quorvane/engine/screen/screen_texts.h"
#include "quorvane/engine/trace/send_trace.h"
#include "quorvane/platform/display/display_driver.h"

namespace quorvane {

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

void TDGCScreen::Flip() {
  if (!m_frontSurface) throw EDGCScreen(kNoFrontSurface);
  const TDDResult result = m_frontSurface->DDSurface()->Flip(nullptr, DDFLIP_WAIT);
  if (result == DD_OK) return;
  if (result != DDERR_SURFACELOST) throw EDGCScreen(kFlipFailed);
  RestoreSurfaces();
}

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

}  // namespace quorvane

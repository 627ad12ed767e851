// TDGCScreen: the display's palette, the default palette, vertical blanks and the fades
// between the palette copy and black.
#include <span>

#include "quorvane/engine/screen/palette_random.h"
#include "quorvane/engine/screen/screen.h"
#include "quorvane/engine/screen/screen_texts.h"
#include "quorvane/platform/display/display_driver.h"
#include "quorvane/platform/system/system_palette.h"

namespace quorvane {

using namespace screen_texts;

namespace {

// CreatePalette: 8-bit indexes, all 256 entries settable (0 and 255 included).
constexpr uint32_t kPaletteCaps = DDPCAPS_8BIT | DDPCAPS_ALLOW256;
constexpr uint32_t kPaletteSize = 256;
// The default palette's own colours lie between the system palette's ten static colours at
// each end.
constexpr int kFirstFreeEntry = 10;
constexpr int kLastFreeEntry = 245;
constexpr int32_t kStaticCount = 10;
constexpr int32_t kUpperStaticStart = 246;
constexpr uint32_t kColourRange = 255;
// A fade scales each component as component * n div steps in 32 bits: 255 * steps must fit,
// and steps 0 would divide by zero.
constexpr int32_t kMaxFadeSteps = 8'421'504;

void CheckFadeSteps(int32_t steps) {
  if (steps == 0 || steps > kMaxFadeSteps) {
    throw EDGCScreen(FormatText(kFadeStepsOutOfRange, {std::to_string(steps)}));
  }
}

}  // namespace

void TDGCScreen::RequireDisplay() const {
  if (!DisplayOpen()) throw EDGCScreen(kDisplayNotOpen);
}

void TDGCScreen::LoadPalette(const TPalette& entries) {
  m_paletteCopy = entries;
  RequireDisplay();
  if (m_palette == nullptr) return CreateDisplayPalette();
  if (m_palette->SetEntries(0, 0, kPaletteSize, m_paletteCopy.data()) != DD_OK) {
    throw EDGCScreen(kSetEntriesFailed);
  }
}

// A palette that was made but could not be attached stays: later loads only set its entries.
void TDGCScreen::CreateDisplayPalette() {
  if (!m_frontSurface) throw EDGCScreen(kNoFrontSurface);
  if (m_directDraw->CreatePalette(kPaletteCaps, m_paletteCopy.data(), &m_palette) != DD_OK) {
    m_palette = nullptr;
    throw EDGCScreen(kCreatePaletteFailed);
  }
  if (m_frontSurface->DDSurface()->SetPalette(m_palette) != DD_OK)
    throw EDGCScreen(kSetPaletteFailed);
}

// Entries 10 to 245 come from the program-wide generator, so the first default palette of a
// run is always the same; the twenty static colours come from the system palette.
void TDGCScreen::SetDefaultPalette() {
  RequireDisplay();
  TPalette work{};
  for (int i = kFirstFreeEntry; i <= kLastFreeEntry; ++i) {
    work[i].peRed = static_cast<uint8_t>(PaletteRandom(kColourRange));
    work[i].peGreen = static_cast<uint8_t>(PaletteRandom(kColourRange));
    work[i].peBlue = static_cast<uint8_t>(PaletteRandom(kColourRange));
    work[i].peFlags = 0;
  }
  GetSystemPaletteEntries(0, kStaticCount, std::span(work.data(), kStaticCount));
  GetSystemPaletteEntries(kUpperStaticStart, kStaticCount,
                          std::span(work.data() + kUpperStaticStart, kStaticCount));
  LoadPalette(work);
}

void TDGCScreen::WaitForVerticalBlank() {
  RequireDisplay();
  if (m_directDraw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN) != DD_OK)
    throw EDGCScreen(kVerticalBlankFailed);
}

// One pass: the copy scaled by n / steps, shown at the start of a vertical blank. The flags
// bytes of work stay as they are. SetEntries' result is not looked at: a fade shows what it can.
void TDGCScreen::FadePass(const TPalette& copy, TPalette& work, int32_t n, int32_t steps) {
  for (size_t i = 0; i < work.size(); ++i) {
    work[i].peRed = static_cast<uint8_t>(copy[i].peRed * n / steps);
    work[i].peGreen = static_cast<uint8_t>(copy[i].peGreen * n / steps);
    work[i].peBlue = static_cast<uint8_t>(copy[i].peBlue * n / steps);
  }
  WaitForVerticalBlank();
  m_palette->SetEntries(0, 0, kPaletteSize, work.data());
}

// Steps + 1 passes from the copy down to black; a negative count shows nothing.
void TDGCScreen::FadeToBlack(int32_t steps) {
  if (m_palette == nullptr) throw EDGCScreen(kNoPalette);
  CheckFadeSteps(steps);
  TPalette work{};
  m_palette->GetEntries(0, 0, kPaletteSize, work.data());
  const TPalette copy = m_paletteCopy;
  for (int32_t n = steps; n >= 0; --n) FadePass(copy, work, n, steps);
}

// Steps + 1 passes from black up to the copy, flags bytes 0; a negative count shows nothing.
void TDGCScreen::FadeFromBlack(int32_t steps) {
  if (m_palette == nullptr) throw EDGCScreen(kNoPalette);
  TPalette work{};
  if (steps < 0) return;
  CheckFadeSteps(steps);
  const TPalette copy = m_paletteCopy;
  for (int32_t n = 0; n <= steps; ++n) FadePass(copy, work, n, steps);
}

}  // namespace quorvane

// Palettes: the program builds its own 256 colours in code, draws diagonal bands once per frame
// through a locked surface, and moves the colours instead of the pixels: every frame the ramp's
// 64 entries turn by one. Space fades the picture out to black and back in again; Escape quits.
#include <quorvane/quorvane.h>

using namespace quorvane;

namespace {

// Entries 16 to 79 are the ramp that cycles, 255 the text; the rest stays black.
constexpr int kRampStart = 16;
constexpr int kRampSize = 64;
constexpr uint8_t kText = 255;
constexpr int32_t kFadeSteps = 32;

// The ramp's colours: red to green to blue and back to red, each step of equal size.
TPaletteEntry RampColour(int i) {
  const int third = kRampSize / 3 + 1;  // 22 steps from one primary to the next
  const int part = i / third, step = (i % third) * 255 / third;
  const uint8_t rise = uint8_t(step), fall = uint8_t(255 - step);
  if (part == 0) return {.peRed = fall, .peGreen = rise, .peBlue = 0};
  if (part == 1) return {.peRed = 0, .peGreen = fall, .peBlue = rise};
  return {.peRed = rise, .peGreen = 0, .peBlue = fall};
}

// The palette with the ramp turned by turn entries: entry kRampStart + i shows colour i + turn.
TPalette CycledPalette(int turn) {
  TPalette palette{};
  for (int i = 0; i < kRampSize; ++i) palette[kRampStart + i] = RampColour((i + turn) % kRampSize);
  palette[kText] = {.peRed = 255, .peGreen = 255, .peBlue = 255};
  return palette;
}

}  // namespace

class TPaletteForm : public TForm {
 public:
  explicit TPaletteForm(TComponent* owner) : TForm(owner) {
    Screen1 = new TDGCScreen(this);
    Screen1->OnInitialize = MakeEvent(this, &TPaletteForm::Screen1Initialize, "Screen1Initialize");
    Screen1->OnFlip = MakeEvent(this, &TPaletteForm::Screen1Flip, "Screen1Flip");
    OnKeyDown = MakeEvent(this, &TPaletteForm::FormKeyDown, "FormKeyDown");
  }

  // The display has just opened with the default palette: ours replaces it; the frames start.
  void Screen1Initialize(TObject*) {
    Screen1->LoadPalette(CycledPalette(0));
    Screen1->SetFlippingEnabled(true);
  }

  // Band k of the diagonal bands, 8 pixels wide, has ramp entry k mod 64. While the picture is
  // faded out the palette stays black.
  void Screen1Flip(TObject*) {
    TDGCSurface& back = *Screen1->BackSurface();
    if (const TLockedSurface locked(back); locked.Pixels() != nullptr) {
      for (int32_t y = 0; y < back.Height(); ++y) {
        uint8_t* row = locked.Pixels() + y * back.Pitch();
        for (int32_t x = 0; x < back.Width(); ++x) row[x] = kRampStart + (x + y) / 8 % kRampSize;
      }
    }
    const TScopedCanvas canvas(back);
    canvas->Font().Color = clWhite;
    canvas->Brush().Color = clBlack;
    canvas->TextOut(8, 8, "Space: fade out and in   Escape: quit");
    if (!FadedOut) Screen1->LoadPalette(CycledPalette(++Turn % kRampSize));
  }

  void FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_ESCAPE) Close();
    if (Key != VK_SPACE) return;
    // A fade runs its steps at once, a vertical blank each, from the last palette loaded.
    if (FadedOut)
      Screen1->FadeFromBlack(kFadeSteps);
    else
      Screen1->FadeToBlack(kFadeSteps);
    FadedOut = !FadedOut;
  }

  TDGCScreen* Screen1 = nullptr;
  int Turn = 0;
  bool FadedOut = false;
};

TPaletteForm* PaletteForm = nullptr;

int main(int argc, char** argv) {
  return ProgramMain(argc, argv,
                     {.Title = "Palettes",
                      .Interface = {.PlayKeys = {VK_ESCAPE, VK_SPACE},
                                    .Controller = {.A = VK_SPACE, .Start = VK_ESCAPE},
                                    .ControlText = "Space: fade out and in   Escape: quit",
                                    .KeyNames = {{"Escape", VK_ESCAPE}, {"Space", VK_SPACE}}},
                      .CreateForms = [] { Application->CreateForm(PaletteForm); }});
}

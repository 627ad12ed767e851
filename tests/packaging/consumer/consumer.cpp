// A program outside the tree, built against the installed package alone: a form with a screen
// made in code runs headless for three frames, each the back surface erased and a greeting
// written on it; the last frame is checked and written as PNG. Prints one line, status 0 when
// the frame is as drawn.
#include <quorvane/engine/screen/screen.h>
#include <quorvane/engine/surface/surface_scopes.h>
#include <quorvane/platform/backend/headless/headless_backend.h>
#include <quorvane/platform/framework/application.h>
#include <quorvane/platform/framework/run_program.h>

#include <cstdio>

using namespace quorvane;

namespace {

constexpr uint8_t kBackground = 9;

class TMainForm : public TForm {
 public:
  explicit TMainForm(TComponent* owner) : TForm(owner), Screen1(new TDGCScreen(this)) {
    Screen1->OnFlip = MakeEvent(this, &TMainForm::Screen1Flip, "Screen1Flip");
    Screen1->SetFlippingEnabled(true);
  }

  void Screen1Flip(TObject*) {
    Screen1->BackSurface()->Erase(kBackground);
    TScopedCanvas(*Screen1->BackSurface())->TextOut(8, 8, "Made outside the tree");
    if (++Frames == 3) Close();
  }

  TDGCScreen* Screen1;
  int Frames = 0;
};

TMainForm* MainForm = nullptr;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer PNG\n");
    return 2;
  }
  THeadlessBackend backend;
  backend.Push({.Kind = TBackendEvent::Activate});
  const int status = RunProgram(
      backend, {.Title = "consumer", .CreateForms = [] { Application->CreateForm(MainForm); }});
  const THeadlessFrame frame = backend.DisplayOutput().Frame();
  int written = 0;  // pixels of the text's box that are not the background
  for (int32_t y = 8; y < 21; ++y)
    for (int32_t x = 8; x < 200; ++x) written += frame.At(x, y) != kBackground;
  const bool drawn = status == 0 && frame.Width == 640 && frame.At(0, 0) == kBackground &&
                     frame.At(639, 479) == kBackground && written > 50;
  backend.DisplayOutput().WriteFrame(argv[1]);
  std::printf("%s: status %d, %d x %d, %d text pixels\n", drawn ? "drawn" : "NOT drawn", status,
              frame.Width, frame.Height, written);
  return drawn ? 0 : 1;
}

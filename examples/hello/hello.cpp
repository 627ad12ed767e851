// The smallest program on the engine: a form whose screen is made in code, and a flip handler
// that writes a greeting on the back surface every frame. Escape closes it.
#include <quorvane/quorvane.h>

#include <string>

using namespace quorvane;

class THelloForm : public TForm {
 public:
  // The form owns what it makes: the screen is freed with the form.
  explicit THelloForm(TComponent* owner) : TForm(owner) {
    Screen1 = new TDGCScreen(this);
    Screen1->OnInitialize = MakeEvent(this, &THelloForm::Screen1Initialize, "Screen1Initialize");
    Screen1->OnFlip = MakeEvent(this, &THelloForm::Screen1Flip, "Screen1Flip");
    OnKeyDown = MakeEvent(this, &THelloForm::FormKeyDown, "FormKeyDown");
  }

  // The display is open (the form's first activation opens it): a frame whenever the
  // application is idle from now on.
  void Screen1Initialize(TObject*) { Screen1->SetFlippingEnabled(true); }

  // One frame, drawn on the back surface; the screen shows it as soon as this returns. The
  // greeting sits in the middle of the surface, whatever the display's size.
  void Screen1Flip(TObject*) {
    TDGCSurface& back = *Screen1->BackSurface();
    back.Erase(252);  // the default palette's blue
    const TScopedCanvas canvas(back);
    canvas->Font().Color = clYellow;
    canvas->Brush().Style = bsClear;  // the text only, no box behind it
    const std::string greeting = "Hello, Quorvane!";
    canvas->TextOut((back.Width() - int32_t(canvas->TextWidth(greeting))) / 2,
                    (back.Height() - canvas->TextHeight(greeting)) / 2, greeting);
  }

  void FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
    if (Key == VK_ESCAPE) Close();
  }

  TDGCScreen* Screen1 = nullptr;
};

THelloForm* HelloForm = nullptr;

int main(int argc, char** argv) {
  return ProgramMain(argc, argv,
                     {.Title = "Hello",
                      .Interface = {.PlayKeys = {VK_ESCAPE},
                                    .Controller = {.Start = VK_ESCAPE},
                                    .ControlText = "Escape: quit",
                                    .KeyNames = {{"Escape", VK_ESCAPE}}},
                      .CreateForms = [] { Application->CreateForm(HelloForm); }});
}

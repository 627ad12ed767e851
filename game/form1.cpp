#include "game/form1.h"

#include <string_view>

#include "game/activation.h"
#include "game/animation.h"
#include "game/frame.h"
#include "game/game_state.h"
#include "game/image_file.h"
#include "game/keys.h"
#include "quorvane/engine/audio/audio.h"
#include "quorvane/platform/framework/method_table.h"
#include "resources/Form1_dfm.h"

using namespace quorvane;

TForm1* Form1 = nullptr;

namespace {
const TMethodTable<TForm1>& Methods() {
  static const TMethodTable<TForm1> methods =
      TMethodTable<TForm1>()
          .Add("FormActivate", &TForm1::FormActivate)
          .Add("FormKeyDown", &TForm1::FormKeyDown)
          .Add("FormKeyUp", &TForm1::FormKeyUp)
          .Add("DGCScreen1Initialize", &TForm1::DGCScreen1Initialize)
          .Add("FormShow", &TForm1::FormShow)
          .Add("Timer1Timer", &TForm1::Timer1Timer)
          .Add("HiResTimer1Timer", &TForm1::HiResTimer1Timer)
          .Add("DGCScreen1Flip", &TForm1::DGCScreen1Flip);
  return methods;
}

template <class T>
T* RequireComponent(TForm& form, const char* name) {
  auto* component = dynamic_cast<T*>(form.FindComponent(name));
  if (component == nullptr) throw EReadError(std::string("The form's description lacks ") + name);
  return component;
}
}  // namespace

void RegisterGameClasses() {
  RegisterComponentClass<TDGCScreen>("TDGCScreen");
  RegisterComponentClass<TDGCAudio>("TDGCAudio");
  RegisterComponentClass<TDGCImageLib>("TDGCImageLib");
  RegisterComponentClass<TTimer>("TTimer");
  RegisterComponentClass<THiResTimer>("THiResTimer");
}

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  const auto bytes = resources::Form1_dfm();
  ReadDescription(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  DGCScreen1 = RequireComponent<TDGCScreen>(*this, "DGCScreen1");
  DGCImageLib1 = RequireComponent<TDGCImageLib>(*this, "DGCImageLib1");
  Timer1 = RequireComponent<TTimer>(*this, "Timer1");
  HiResTimer1 = RequireComponent<THiResTimer>(*this, "HiResTimer1");
}

std::any TForm1::FindMethod(const std::string& name) { return Methods().Find(this, name); }

void TForm1::UseImageFile(const std::string& fileName) { LoadGameImages(*DGCImageLib1, fileName); }

void TForm1::FormActivate(TObject*) { ResetForActivation(); }

void TForm1::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
  // Escape fades the last frame out and ends the program; the press is then recorded like any
  // other. A failing fade leaves the window open.
  if (Key == VK_ESCAPE) {
    DGCScreen1->FadeToBlack(100);
    Close();
  }
  PressKey(Key);
}

void TForm1::FormKeyUp(TObject*, uint16_t& Key, TShiftState) { ReleaseKey(Key); }

void TForm1::FormShow(TObject*) { HiResTimer1->SetEnabled(true); }

void TForm1::Timer1Timer(TObject*) { AnimateStep(); }

// Reading and clearing the counter is one exchange, so no frame counted meanwhile is lost.
void TForm1::HiResTimer1Timer(TObject*) {
  GameState.FramesPerSecond = GameState.FrameCount.exchange(0);
}

// The start-up fade: the blank screen faded out and in again, then the library attached once
// more, with its palette. A file-based library gave its pixels up at the first attachment, so
// it reads its file again first, as a restore does.
void TForm1::DGCScreen1Initialize(TObject*) {
  DGCScreen1->FadeToBlack(1);
  DGCScreen1->Flip();
  DGCScreen1->FadeFromBlack(100);
  if (DGCImageLib1->FileBased()) DGCImageLib1->Reload();
  DGCScreen1->SetImageLibrary(DGCImageLib1, true);
}

// One frame: the screen flips right after this returns.
void TForm1::DGCScreen1Flip(TObject*) { ComposeFrame(*DGCScreen1); }

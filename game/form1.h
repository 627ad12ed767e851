// The game's main window: it owns the engine's components and carries every event handler
// of the game. The handlers only call the game's routines.
#pragma once

#include <cstdint>
#include <string>

#include "quorvane/engine/imagelib/image_lib.h"
#include "quorvane/engine/screen/screen.h"
#include "quorvane/engine/timer/hi_res_timer.h"
#include "quorvane/platform/framework/forms.h"
#include "quorvane/platform/framework/timers.h"

class TForm1 : public quorvane::TForm {
 public:
  QUORVANE_CLASS_NAME(TForm1)

  // Created from the form's stored description, built into the program.
  explicit TForm1(quorvane::TComponent* owner);

  quorvane::TDGCScreen* DGCScreen1 = nullptr;
  quorvane::TDGCImageLib* DGCImageLib1 = nullptr;
  quorvane::TTimer* Timer1 = nullptr;
  quorvane::THiResTimer* HiResTimer1 = nullptr;

  // The pictures come from the library file from now on, read again at every restore, instead
  // of the built-in ones (LoadGameImages: its checks and message). Before the display opens.
  void UseImageFile(const std::string& fileName);

  void FormActivate(quorvane::TObject* Sender);
  void FormKeyDown(quorvane::TObject* Sender, uint16_t& Key, quorvane::TShiftState Shift);
  void FormKeyUp(quorvane::TObject* Sender, uint16_t& Key, quorvane::TShiftState Shift);
  void DGCScreen1Initialize(quorvane::TObject* Sender);
  void FormShow(quorvane::TObject* Sender);
  void Timer1Timer(quorvane::TObject* Sender);
  // On the high-resolution timer's worker thread: touches only the two frame counters.
  void HiResTimer1Timer(quorvane::TObject* Sender);
  void DGCScreen1Flip(quorvane::TObject* Sender);

  std::any FindMethod(const std::string& name) override;
};

// The one main form of the program.
extern TForm1* Form1;

// Makes the component classes of the form's description known to its reader.
void RegisterGameClasses();

// The game's main window: it owns the engine's components and carries every event handler
// of the game. The handlers only call the game's routines.
#pragma once

#include <cstdint>
#include <string>

#include "engine/imagelib/image_lib.h"
#include "engine/screen/screen.h"
#include "engine/timer/hi_res_timer.h"
#include "platform/framework/forms.h"
#include "platform/framework/timers.h"

class TForm1 : public platform::TForm {
 public:
  QUORVANE_CLASS_NAME(TForm1)

  // Created from the form's stored description, built into the program.
  explicit TForm1(platform::TComponent* owner);

  TDGCScreen* DGCScreen1 = nullptr;
  TDGCImageLib* DGCImageLib1 = nullptr;
  platform::TTimer* Timer1 = nullptr;
  THiResTimer* HiResTimer1 = nullptr;

  // The pictures come from the library file from now on, read again at every restore, instead
  // of the built-in ones (LoadGameImages: its checks and message). Before the display opens.
  void UseImageFile(const std::string& fileName);

  void FormActivate(platform::TObject* Sender);
  void FormKeyDown(platform::TObject* Sender, uint16_t& Key, platform::TShiftState Shift);
  void FormKeyUp(platform::TObject* Sender, uint16_t& Key, platform::TShiftState Shift);
  void DGCScreen1Initialize(platform::TObject* Sender);
  void FormShow(platform::TObject* Sender);
  void Timer1Timer(platform::TObject* Sender);
  // On the high-resolution timer's worker thread: touches only the two frame counters.
  void HiResTimer1Timer(platform::TObject* Sender);
  void DGCScreen1Flip(platform::TObject* Sender);

  std::any FindMethod(const std::string& name) override;
};

// The one main form of the program.
extern TForm1* Form1;

// Makes the component classes of the form's description known to its reader.
void RegisterGameClasses();

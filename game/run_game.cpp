// The game's run: the same on the desktop and in the browser.
#include "game/run_game.h"

#include <iostream>

#include "game/form1.h"
#include "game/game_interface.h"
#include "game/image_file.h"
#include "platform/framework/application.h"
#include "platform/system/run_main.h"

using namespace platform;

int RunGame(TBackend& backend, const std::string& imageFile) {
  const TBackendInstallation installed(backend);
  RegisterGameClasses();
  int status = 0;
  Application = new TApplication();
  Application->SetTitle(GameTitle);
  backend.UseGameInterface(GameInterface());
  try {
    Application->Initialize();
    Application->CreateForm(Form1);
    if (!imageFile.empty()) Form1->UseImageFile(imageFile);
    Application->Run();
  } catch (const EGameImages& e) {
    // The library file went bad under the running game (read again at a restore): the program
    // ends with the line its start gives for such a file, once the forms are gone.
    Free(Application);
    backend.ReportException(e.ClassName(), e.Message());
    throw;
  } catch (const Exception& e) {
    // The run ended on an exception nobody handled: the forms go first, then the report.
    Free(Application);
    WriteFailureLine(std::cerr, e.ClassName(), e.Message());
    backend.ReportException(e.ClassName(), e.Message());
    status = 1;
  } catch (...) {
    // Memory refused and the like: RunMain's line, once the forms are gone and the display is
    // given back.
    Free(Application);
    throw;
  }
  if (Application != nullptr) Free(Application);
  return status;
}

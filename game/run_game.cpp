// The game's run: the same on the desktop, in the browser and headless.
#include "game/run_game.h"

#include "game/form1.h"
#include "game/game_info.h"
#include "game/image_file.h"
#include "quorvane/platform/framework/application.h"

using namespace quorvane;

TProgram GameProgram(const std::string& imageFile) {
  return {.Title = GameTitle,
          .Interface = GameInterface(),
          .CreateForms =
              [imageFile] {
                Application->CreateForm(Form1);
                if (!imageFile.empty()) Form1->UseImageFile(imageFile);
              },
          // The library file went bad under the running game (read again at a restore): the
          // program ends with the line its start gives for such a file.
          .PassesOn =
              [](const Exception& e) { return dynamic_cast<const EGameImages*>(&e) != nullptr; }};
}

int RunGame(TBackend& backend, const std::string& imageFile) {
  RegisterGameClasses();
  return RunProgram(backend, GameProgram(imageFile));
}

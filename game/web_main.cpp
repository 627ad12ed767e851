// The game's program entry in the browser: the web backend below, the game above. It runs on
// a worker thread of its own, so the game's loop blocks as on the desktop; when the form
// closes, the program ends and the page says so.
#include "game/run_game.h"
#include "quorvane/platform/backend/web/web_backend.h"
#include "quorvane/platform/system/run_main.h"

using namespace quorvane;

int main() {
  // No command line: the usage is never shown.
  return RunMain("quorvane", "", [] {
    TWebBackend backend;
    return RunGame(backend, {});
  });
}

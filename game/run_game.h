// The game's run on the backend the program entry made: the application, its main form, the
// loop until the form closes.
#pragma once

#include <string>

#include "platform/framework/backend.h"

// Installs backend for the run and runs the game, with its title, keys, controller buttons,
// control text and beep handed to backend (game_interface.h); imageFile names an image library
// to run on instead of the built-in pictures (empty: the built-in ones). Returns the program's
// exit status: 0, or 1 when the run ended on an exception nobody handled, which the backend
// then reports.
int RunGame(platform::TBackend& backend, const std::string& imageFile);

// The game's run on the backend the program entry made: the application, its main form, the
// loop until the form closes.
#pragma once

#include <string>

#include "quorvane/platform/framework/backend.h"
#include "quorvane/platform/framework/run_program.h"

// The game as a program: its title, keys, controller buttons, control text and beep
// (game_interface.h), and its main form on the pictures of imageFile, an image library to run
// on instead of the built-in pictures (empty: the built-in ones). The game's classes must be
// registered before its forms are made (RegisterGameClasses).
quorvane::TProgram GameProgram(const std::string& imageFile);

// Installs backend for the run and runs the game (GameProgram) on it. Returns the program's exit
// status: 0, or 1 when the run ended on an exception nobody handled, which the backend then
// reports.
int RunGame(quorvane::TBackend& backend, const std::string& imageFile);

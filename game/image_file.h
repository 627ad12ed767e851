// The game's pictures from a library file (the --images option) instead of the library built
// into its form.
#pragma once

#include <cstdint>
#include <string>

#include "game/pictures.h"
#include "quorvane/engine/imagelib/image_lib.h"
#include "quorvane/platform/system/sysutils.h"

// A library file that will not do, at the start or at a later read: its message names the file
// and the problem, and it ends the program with that message as its one line.
QUORVANE_EXCEPTION(EGameImages, quorvane::Exception);

// Reads fileName into library, which is file-based from then on, and makes every later read of
// the library (Reload) check the same way. A file that is not a regular file, cannot be read as
// a library, or has fewer than GameImageCount images raises EGameImages, whose message names
// the file and the problem ("--images FILE: ..."): the system's reason, or what quorvane-iml
// check says; the library is then left as the failed read leaves it.
void LoadGameImages(quorvane::TDGCImageLib& library, const std::string& fileName);

// The same reading and checks on a library of its own, for a start that must stop before
// anything else happens (before a window opens).
void CheckGameImages(const std::string& fileName);

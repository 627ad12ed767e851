// quorvane-art: draws the game's pictures and palette and writes the image library, and on
// request review images of them.
#include <iostream>

#include "quorvane/platform/system/command_line.h"
#include "tools/art/art_command_line.h"

int main(int argc, char** argv) { return art::Run(quorvane::Arguments(argc, argv), std::cerr); }

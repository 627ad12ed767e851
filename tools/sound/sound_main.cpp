// quorvane-sound: builds, lists, checks and exports "QSND" sound libraries.
#include <iostream>

#include "quorvane/platform/system/command_line.h"
#include "tools/sound/sound_commands.h"

int main(int argc, char** argv) {
  return sound::Run(quorvane::Arguments(argc, argv), std::cout, std::cerr);
}

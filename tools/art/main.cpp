// quorvane-art: draws the game's pictures and palette and writes the image library, and on
// request review images of them.
#include <iostream>

#include "tools/art/command_line.h"

int main(int argc, char** argv) {
  return art::Run(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}

// quorvane-iml: lists, checks, exports and imports "IL10" image libraries.
#include <iostream>

#include "tools/iml/commands.h"

int main(int argc, char** argv) {
  return iml::Run(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}

// quorvane-iml: lists, checks, exports and imports "IL10" image libraries.
#include <malloc.h>

#include <iostream>

#include "quorvane/platform/files/interrupt_cleanup.h"
#include "quorvane/platform/system/command_line.h"
#include "tools/iml/iml_commands.h"

int main(int argc, char** argv) {
  // Picture and library blocks go straight to the system and back: otherwise the allocator
  // keeps freed blocks of a few megabytes for reuse, and the peak grows with every copy made.
  // A setting of the whole process, so the program makes it, not the library.
  ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
  // Ctrl+C during an import or an export leaves no temporary file and no folder it made.
  quorvane::RemoveRegisteredPathsOnInterrupt();
  return iml::Run(quorvane::Arguments(argc, argv), std::cout, std::cerr);
}

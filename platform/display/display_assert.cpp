// Reports a broken driver precondition and stops the program.
#include "platform/display/display_assert.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

void DisplayAssertFailed(const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: display driver: %s\n", file, line, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace platform

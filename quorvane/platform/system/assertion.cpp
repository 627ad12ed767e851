// Reports a broken assertion and stops the program.
#include "quorvane/platform/system/assertion.h"

#include <cstdio>
#include <cstdlib>

namespace quorvane {
inline namespace platform {

void AssertionFailed(const char* message, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, message);
  std::fflush(stderr);
  std::abort();
}

}  // namespace platform
}  // namespace quorvane

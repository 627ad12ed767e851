// Checks of the driver's preconditions that stay on in every build: a caller that breaks one
// (a BltFast rectangle outside its surface) would otherwise read or write outside a buffer.
// The message says how to fix the call.
#pragma once

namespace platform {

[[noreturn]] void DisplayAssertFailed(const char* message, const char* file, int line);

}  // namespace platform

#define QUORVANE_DISPLAY_ASSERT(condition, message)                                    \
  do {                                                                                 \
    if (!(condition)) ::platform::DisplayAssertFailed(message, __FILE__, __LINE__);    \
  } while (false)

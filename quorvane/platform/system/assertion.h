// The one assertion of the whole tree, on in every build: a broken invariant or precondition
// stops the program at once, where it would otherwise read or write outside a buffer or carry
// on with damaged state. The message says how to fix the caller.
#pragma once

namespace quorvane {
inline namespace platform {

[[noreturn]] void AssertionFailed(const char* message, const char* file, int line);

}  // namespace platform
}  // namespace quorvane

#define QUORVANE_ASSERT(condition, message)                                               \
  do {                                                                                    \
    if (!(condition)) ::quorvane::platform::AssertionFailed(message, __FILE__, __LINE__); \
  } while (false)

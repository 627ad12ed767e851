// Threads the platform starts: with the interrupt signals held back, and named when the system
// will not start them.
#pragma once

#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "quorvane/platform/system/interrupt_signals.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {

// A new thread running body. It starts with the interrupt signals held back and keeps them so:
// they are the main thread's (interrupt_signals.h). A system that will not start another thread
// (too many of them, or no memory for its stack) raises EOutOfResources "cannot start WHAT:
// reason", so that the failure says what could not start rather than a bare reason.
template <class Body>
std::thread StartThread(const std::string& what, Body&& body) {
  const TInterruptsDeferred interrupts;
  try {
    return std::thread(std::forward<Body>(body));
  } catch (const std::system_error& e) {
    throw EOutOfResources("cannot start " + what + ": " + e.code().message());
  }
}

}  // namespace platform
}  // namespace quorvane

/*
 * Builds the set of interrupt signals and blocks it for a scope's lifetime.
 */
#include "quorvane/platform/system/interrupt_signals.h"

#include <pthread.h>

#include <initializer_list>

namespace quorvane {
inline namespace platform {

sigset_t InterruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, signal);
  return set;
}

TInterruptsDeferred::TInterruptsDeferred() {
  const sigset_t set = InterruptSignals();
  pthread_sigmask(SIG_BLOCK, &set, &m_previous);
}

// Restores the saved mask instead of unblocking, so an inner scope's end leaves an outer one's
// signals held.
TInterruptsDeferred::~TInterruptsDeferred() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }

}  // namespace platform
}  // namespace quorvane

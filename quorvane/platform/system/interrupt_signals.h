/// @file
/// The signals that interrupt a program from outside (SIGINT, SIGTERM, SIGHUP), held back where
/// a step must not be cut in two. The threads the platform starts hold them back for good, so
/// that they always reach the main thread, whose handler (RemoveRegisteredPathsOnInterrupt)
/// then never runs while the main thread is inside such a step.
#pragma once

#include <signal.h>

namespace quorvane {
inline namespace platform {

/// SIGINT, SIGTERM and SIGHUP.
sigset_t InterruptSignals();

/// Holds SIGINT, SIGTERM and SIGHUP back in the calling thread for its lifetime (they arrive when
/// it ends), so that a step such as making a file and registering it happens as one. A thread
/// started meanwhile keeps them held back (the platform's threads are started so).
class TInterruptsDeferred {
 public:
  /// Blocks the three signals, keeping the signal mask it replaces.
  TInterruptsDeferred();
  /// Puts the previous signal mask back; a signal held back arrives now.
  ~TInterruptsDeferred();
  TInterruptsDeferred(const TInterruptsDeferred&) = delete;
  TInterruptsDeferred& operator=(const TInterruptsDeferred&) = delete;

 private:
  sigset_t m_previous;
};

}  // namespace platform
}  // namespace quorvane

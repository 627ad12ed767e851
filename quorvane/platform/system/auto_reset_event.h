/// @file
/// The auto-reset event: one waiter is released per signal, and a signal that comes while
/// nobody waits stays pending until the next wait (at most one is pending). The role the
/// kernel's unnamed auto-reset event plays for the high-resolution timer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace quorvane {
inline namespace platform {

/// How a TAutoResetEvent::Wait ended.
enum class TWaitResult {
  wrSignaled,  ///< the event was signalled and the signal taken
  wrTimeout    ///< the time ran out first
};

/// The timeout that never expires, the kernel's INFINITE.
inline constexpr uint32_t INFINITE = 0xFFFFFFFF;

/// An auto-reset event: one waiter is released per signal, and a signal that comes while
/// nobody waits stays pending until the next wait. Set and Wait may be called from any thread.
class TAutoResetEvent {
 public:
  /// The shared state of an event, which settle scopes keep alive.
  struct TState;

  /// Starts unsignalled.
  TAutoResetEvent();
  /// Frees the event; settle scopes that noted it then see it settled.
  ~TAutoResetEvent();
  TAutoResetEvent(const TAutoResetEvent&) = delete;
  TAutoResetEvent& operator=(const TAutoResetEvent&) = delete;

  /// Signals: releases one waiter, or stays pending for the next wait if nobody waits.
  void Set();
  /// Waits until signalled and consumes the signal, or until timeoutMs of real time passed
  /// (INFINITE: no limit; 0: only looks).
  TWaitResult Wait(uint32_t timeoutMs = INFINITE);

 private:
  /// Shared with settle scopes, which may outlive the event.
  std::shared_ptr<TState> m_state;
};

/// The hand-shake behind manually paced timer periods: while a scope lives on a thread, every
/// event Set on that thread is noted, and WaitUntilSettled returns once each of them has had
/// its signal taken and a waiter is blocked on it again (or the event is gone): the waiter has
/// finished what the signal asked of it. Meant for events with one waiter, such as a timer's
/// worker; with several, it may return while the one that took the signal still runs.
class TEventSettleScope {
 public:
  /// Starts noting the events Set on this thread; scopes nest.
  TEventSettleScope();
  /// Stops noting; the enclosing scope, if any, notes again.
  ~TEventSettleScope();
  TEventSettleScope(const TEventSettleScope&) = delete;
  TEventSettleScope& operator=(const TEventSettleScope&) = delete;

  /// Returns once every event Set on this thread since the scope began has had its signal
  /// taken and a waiter blocked on it again, or is gone; then forgets them.
  void WaitUntilSettled();

 private:
  friend class TAutoResetEvent;
  struct TNoted {
    std::shared_ptr<TAutoResetEvent::TState> state;
    uint64_t takenBefore;  ///< signals taken when it was set
  };

  std::vector<TNoted> m_noted;
  TEventSettleScope* m_outer;
};

}  // namespace platform
}  // namespace quorvane

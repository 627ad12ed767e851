// The auto-reset event: one waiter is released per signal, and a signal that comes while
// nobody waits stays pending until the next wait (at most one is pending). The role the
// kernel's unnamed auto-reset event plays for the high-resolution timer.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

enum class TWaitResult { wrSignaled, wrTimeout };

// The timeout that never expires, the kernel's INFINITE.
inline constexpr uint32_t INFINITE = 0xFFFFFFFF;

class TAutoResetEvent {
 public:
  // Starts unsignalled.
  TAutoResetEvent() = default;
  TAutoResetEvent(const TAutoResetEvent&) = delete;
  TAutoResetEvent& operator=(const TAutoResetEvent&) = delete;

  // Signals: releases one waiter, or stays pending for the next wait if nobody waits.
  void Set();
  // Waits until signalled and consumes the signal, or until timeoutMs of real time passed
  // (INFINITE: no limit; 0: only looks).
  TWaitResult Wait(uint32_t timeoutMs = INFINITE);

 private:
  std::mutex m_mutex;
  std::condition_variable m_signal;
  bool m_signaled = false;
};

}  // namespace platform

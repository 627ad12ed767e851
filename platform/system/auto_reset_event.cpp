// The auto-reset event on a mutex and a condition variable.
#include "platform/system/auto_reset_event.h"

#include <chrono>

namespace platform {

void TAutoResetEvent::Set() {
  {
    std::lock_guard lock(m_mutex);
    m_signaled = true;
  }
  // Notifying after the lock is released lets the woken waiter take the mutex at once.
  m_signal.notify_one();
}

TWaitResult TAutoResetEvent::Wait(uint32_t timeoutMs) {
  std::unique_lock lock(m_mutex);
  // Checked before sleeping and after each wake-up, so a pending signal returns immediately and a
  // spurious wake-up does not.
  auto signaled = [this] { return m_signaled; };
  if (timeoutMs == INFINITE) {
    m_signal.wait(lock, signaled);
  } else if (!m_signal.wait_for(lock, std::chrono::milliseconds(timeoutMs), signaled)) {
    return TWaitResult::wrTimeout;
  }
  // Cleared under the lock, so two waiters cannot both take one signal.
  m_signaled = false;
  return TWaitResult::wrSignaled;
}

}  // namespace platform

// A clock that moves only when a test says so, and whose sleepers really wait for it: the
// test sees where a periodic timer waits and lets each period fall due in turn.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <set>

#include "quorvane/platform/system/clock.h"

class TSteppedClock final : public quorvane::TClock {
 public:
  int64_t NowMicroseconds() const override {
    std::lock_guard lock(m_mutex);
    return m_now;
  }
  // Returns once the time reaches the deadline, or at once after Release.
  void SleepUntil(int64_t deadline) override {
    std::unique_lock lock(m_mutex);
    auto sleeper = m_sleeping.insert(deadline);
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_released || m_now >= deadline; });
    m_sleeping.erase(sleeper);
  }
  void AdvanceTo(int64_t time) {
    std::lock_guard lock(m_mutex);
    m_now = time;
    m_changed.notify_all();
  }
  // Returns once some thread sleeps until exactly this deadline.
  void WaitForSleeper(int64_t deadline) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_sleeping.contains(deadline); });
  }
  // Every sleep returns at once from now on: lets a stopping timer's worker leave its wait.
  void Release() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
  }

 private:
  mutable std::mutex m_mutex;
  std::condition_variable m_changed;
  int64_t m_now = 0;
  std::multiset<int64_t> m_sleeping;
  bool m_released = false;
};

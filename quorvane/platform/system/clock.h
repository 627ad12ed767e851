/// @file
/// The time the platform runs on: the real monotonic clock in the game, a virtual one that
/// only moves when told to in scripts and tests. The backend owns the clock; everything that
/// waits for time (vertical blank, timers) asks it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace quorvane {
inline namespace platform {

/// The time the platform runs on, in microseconds from an arbitrary start. The backend owns it.
/// All members may be called from any thread.
class TClock {
 public:
  /// A clock is owned by its backend.
  virtual ~TClock() = default;
  /// The time now; never goes back.
  virtual int64_t NowMicroseconds() const = 0;
  /// Returns once NowMicroseconds() has reached deadline.
  virtual void SleepUntil(int64_t deadlineMicroseconds) = 0;
  /// For a worker that others stop: waits, with lock held on entry and on return, until the
  /// deadline or until stopping is true (set under lock, with wake notified). By default it
  /// sleeps outside the lock (a virtual clock jumps to the deadline at no real cost), and a
  /// stop that comes meanwhile is seen at the caller's next check.
  virtual void WaitUntil(int64_t deadlineMicroseconds, std::unique_lock<std::mutex>& lock,
                         std::condition_variable& wake, const bool& stopping) {
    if (stopping) return;
    lock.unlock();
    SleepUntil(deadlineMicroseconds);
    lock.lock();
  }
};

/// The steady clock. Written here in full so that the null services can have one.
class TRealClock final : public TClock {
 public:
  /// The steady clock's time.
  int64_t NowMicroseconds() const override {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void SleepUntil(int64_t deadlineMicroseconds) override {
    std::this_thread::sleep_until(TimePoint(deadlineMicroseconds));
  }
  /// Waits on the condition variable, so that a stop wakes the waiter at once.
  void WaitUntil(int64_t deadlineMicroseconds, std::unique_lock<std::mutex>& lock,
                 std::condition_variable& wake, const bool& stopping) override {
    wake.wait_until(lock, TimePoint(deadlineMicroseconds), [&] { return stopping; });
  }

 private:
  static std::chrono::steady_clock::time_point TimePoint(int64_t microseconds) {
    return std::chrono::steady_clock::time_point(std::chrono::microseconds(microseconds));
  }
};

/// Moves only through Advance or SleepUntil, which jumps straight to its deadline: waiting on
/// a virtual clock costs no real time.
class TVirtualClock final : public TClock {
 public:
  /// The virtual time: 0 at the start, moved only by Advance and SleepUntil.
  int64_t NowMicroseconds() const override;
  /// Jumps to the deadline when it lies ahead, at once.
  void SleepUntil(int64_t deadlineMicroseconds) override;
  /// Moves the time on by microseconds.
  void Advance(int64_t microseconds);

 private:
  mutable std::mutex m_mutex;
  int64_t m_now = 0;
};

}  // namespace platform
}  // namespace quorvane

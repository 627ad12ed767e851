// The time the platform runs on: the real monotonic clock in the game, a virtual one that
// only moves when told to in scripts and tests. The backend owns the clock; everything that
// waits for time (vertical blank, timers) asks it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace platform {

class TClock {
 public:
  virtual ~TClock() = default;
  virtual int64_t NowMicroseconds() const = 0;
  // Returns once NowMicroseconds() has reached deadline.
  virtual void SleepUntil(int64_t deadlineMicroseconds) = 0;
};

class TRealClock final : public TClock {
 public:
  int64_t NowMicroseconds() const override;
  void SleepUntil(int64_t deadlineMicroseconds) override;
};

// Moves only through Advance or SleepUntil, which jumps straight to its deadline: waiting on
// a virtual clock costs no real time.
class TVirtualClock final : public TClock {
 public:
  int64_t NowMicroseconds() const override;
  void SleepUntil(int64_t deadlineMicroseconds) override;
  void Advance(int64_t microseconds);

 private:
  mutable std::mutex m_mutex;
  int64_t m_now = 0;
};

}  // namespace platform

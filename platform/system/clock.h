// The time the platform runs on: the real monotonic clock in the game, a virtual one that
// only moves when told to in scripts and tests. The backend owns the clock; everything that
// waits for time (vertical blank, timers) asks it.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

class TClock {
 public:
  virtual ~TClock() = default;
  virtual int64_t NowMicroseconds() const = 0;
  // Returns once NowMicroseconds() has reached deadline.
  virtual void SleepUntil(int64_t deadlineMicroseconds) = 0;
};

// The steady clock. Written here in full so that the framework's null backend can have one.
class TRealClock final : public TClock {
 public:
  int64_t NowMicroseconds() const override {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void SleepUntil(int64_t deadlineMicroseconds) override {
    using namespace std::chrono;
    std::this_thread::sleep_until(steady_clock::time_point(microseconds(deadlineMicroseconds)));
  }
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

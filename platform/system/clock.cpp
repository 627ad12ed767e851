/*
 * Real time comes from the steady clock; virtual time is a single counter behind a mutex, so
 * threads can read and move it concurrently.
 */
#include "platform/system/clock.h"

#include <chrono>
#include <thread>

namespace platform {

int64_t TRealClock::NowMicroseconds() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

void TRealClock::SleepUntil(int64_t deadlineMicroseconds) {
  using namespace std::chrono;
  std::this_thread::sleep_until(steady_clock::time_point(microseconds(deadlineMicroseconds)));
}

int64_t TVirtualClock::NowMicroseconds() const {
  std::lock_guard lock(m_mutex);
  return m_now;
}

void TVirtualClock::SleepUntil(int64_t deadlineMicroseconds) {
  std::lock_guard lock(m_mutex);
  // A deadline already passed leaves the time alone: at 100, sleeping until 50 stays at 100, and
  // until 250 jumps to 250.
  if (deadlineMicroseconds > m_now) m_now = deadlineMicroseconds;
}

void TVirtualClock::Advance(int64_t microseconds) {
  std::lock_guard lock(m_mutex);
  m_now += microseconds;
}

}  // namespace platform

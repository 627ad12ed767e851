// The virtual clock.
#include "quorvane/platform/system/clock.h"

namespace quorvane {
inline namespace platform {

int64_t TVirtualClock::NowMicroseconds() const {
  std::lock_guard lock(m_mutex);
  return m_now;
}

void TVirtualClock::SleepUntil(int64_t deadlineMicroseconds) {
  std::lock_guard lock(m_mutex);
  // A deadline already passed changes nothing, so time never runs back: at 500, SleepUntil(300)
  // leaves 500, while Advance(300) gives 800.
  if (deadlineMicroseconds > m_now) m_now = deadlineMicroseconds;
}

void TVirtualClock::Advance(int64_t microseconds) {
  std::lock_guard lock(m_mutex);
  m_now += microseconds;
}

}  // namespace platform
}  // namespace quorvane

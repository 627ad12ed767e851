// The periodic timer's worker: waits for each deadline (or each requested manual period) and
// runs the callback outside the lock, so the callback may stop its own timer.
#include "quorvane/platform/system/periodic_timer.h"

#include <algorithm>

#include "quorvane/platform/system/auto_reset_event.h"
#include "quorvane/platform/system/sysutils.h"
#include "quorvane/platform/system/thread_start.h"

namespace quorvane {
inline namespace platform {

namespace {

constexpr const char* kBadPeriod = "A periodic timer needs a positive period";
constexpr const char* kBadPeriodCount = "A periodic timer cannot run a negative number of periods";
constexpr const char* kNotManual = "Periods are fired on demand only in manual pacing";
constexpr const char* kFiredFromWorker =
    "A periodic timer cannot fire periods from its own callback";

}  // namespace

TPeriodicTimer::TPeriodicTimer(int64_t periodMicroseconds, TCallback callback, TClock* clock)
    : m_period(periodMicroseconds), m_callback(std::move(callback)), m_clock(clock),
      m_start(clock ? clock->NowMicroseconds() : 0) {
  if (m_period <= 0) throw EInvalidOperation(kBadPeriod);
  // The worker takes the lock first thing, so it sees its own id set.
  std::lock_guard lock(m_mutex);
  m_worker = StartThread("the multimedia timer's thread", [this] { Run(); });
  m_workerId = m_worker.get_id();
}

TPeriodicTimer::~TPeriodicTimer() { Stop(); }

void TPeriodicTimer::Stop() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    if (std::this_thread::get_id() == m_workerId) return;
  }
  m_wake.notify_all();
  std::lock_guard join(m_joinMutex);
  if (m_worker.joinable()) m_worker.join();
}

void TPeriodicTimer::FirePeriods(int64_t n) {
  if (n < 0) throw EInvalidOperation(kBadPeriodCount);
  if (!IsManual()) throw EInvalidOperation(kNotManual);
  std::unique_lock lock(m_mutex);
  if (std::this_thread::get_id() == m_workerId) throw EInvalidOperation(kFiredFromWorker);
  if (m_stopping) return;
  m_requested += n;
  const int64_t target = m_requested;
  m_wake.notify_all();
  m_progress.wait(lock, [&] { return m_fired >= target || m_finished; });
}

bool TPeriodicTimer::IsWorkerThread() const {
  std::lock_guard lock(m_mutex);
  return std::this_thread::get_id() == m_workerId;
}

bool TPeriodicTimer::Finished() const {
  std::lock_guard lock(m_mutex);
  return m_finished;
}

void TPeriodicTimer::Run() {
  std::unique_lock lock(m_mutex);
  if (IsManual()) {
    RunManual(lock);
  } else {
    RunClocked(lock);
  }
  m_finished = true;
  m_progress.notify_all();
}

void TPeriodicTimer::RunClocked(std::unique_lock<std::mutex>& lock) {
  int64_t period = 1;
  while (WaitForDeadline(lock, m_start + period * m_period)) {
    InvokeCallback(lock);
    period = NextPeriod(period);
  }
}

// The period after `period`, or, when the callback overran later deadlines, the last of them:
// it is already due, so the missed periods get one call at once.
int64_t TPeriodicTimer::NextPeriod(int64_t period) const {
  const int64_t lastDue = (m_clock->NowMicroseconds() - m_start) / m_period;
  return std::max(period + 1, lastDue);
}

// Returns false when the timer is stopping instead. The clock knows how to wait: the real one
// on the condition variable, so that Stop wakes the worker at once.
bool TPeriodicTimer::WaitForDeadline(std::unique_lock<std::mutex>& lock, int64_t deadline) {
  m_clock->WaitUntil(deadline, lock, m_wake, m_stopping);
  return !m_stopping;
}

// A manual period has run when its callback has returned and every auto-reset event it set has
// been taken by its waiter, which is waiting again: a timer whose callback only wakes a worker
// (the high-resolution timer) has thereby finished the worker's tick too.
void TPeriodicTimer::RunManual(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    m_wake.wait(lock, [this] { return m_stopping || m_fired < m_requested; });
    if (m_stopping) return;
    lock.unlock();
    {
      TEventSettleScope settle;
      m_callback();
      settle.WaitUntilSettled();
    }
    lock.lock();
    ++m_fired;
    m_progress.notify_all();
  }
}

void TPeriodicTimer::InvokeCallback(std::unique_lock<std::mutex>& lock) {
  lock.unlock();
  m_callback();
  lock.lock();
}

}  // namespace platform
}  // namespace quorvane

// A callback every period on a worker thread of the timer's own: the machinery under the
// multimedia timer functions (multimedia_timer.h). Periods follow a clock, or, in manual
// pacing, run only when asked for (FirePeriods), so scripts and tests need no real time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "quorvane/platform/system/clock.h"

namespace quorvane {
inline namespace platform {

class TPeriodicTimer {
 public:
  using TCallback = std::function<void()>;

  // Starts the worker at once. With a clock, the k-th period falls due at
  // start + k * periodMicroseconds, start being the clock's time now: deadlines come from
  // the start, never from the end of the previous callback, so nothing drifts. A callback
  // that overruns one or more deadlines is followed at once by one call for all of them,
  // and the schedule stays on its grid (missed periods merge, they do not pile up).
  // With no clock (manual pacing) periods run only through FirePeriods.
  // The callback must not throw.
  TPeriodicTimer(int64_t periodMicroseconds, TCallback callback, TClock* clock);
  // Stops the timer. Must not run on the worker (inside the callback): Stop there instead.
  ~TPeriodicTimer();
  TPeriodicTimer(const TPeriodicTimer&) = delete;
  TPeriodicTimer& operator=(const TPeriodicTimer&) = delete;

  // No callback begins once Stop has begun. From any other thread it returns when the worker
  // has ended, so no callback runs any more. From inside the callback it returns at once; the
  // worker ends as that callback returns.
  void Stop();
  // Manual pacing only: runs n periods on the worker, one after another, and returns when
  // they have run, or early if the timer is stopped meanwhile. Not from the worker itself.
  // A period has run when the callback has returned and every auto-reset event it set has
  // been taken by a waiter that is waiting on it again (TEventSettleScope): so a callback that
  // wakes a worker thread, as the high-resolution timer's does, counts only once that worker
  // has handled the tick. Such a waiter must come back to its wait, or this waits forever.
  void FirePeriods(int64_t n);

  bool IsManual() const { return m_clock == nullptr; }
  // True on the timer's worker thread (inside its callback).
  bool IsWorkerThread() const;
  // True once the worker has ended.
  bool Finished() const;

 private:
  void Run();
  void RunClocked(std::unique_lock<std::mutex>& lock);
  void RunManual(std::unique_lock<std::mutex>& lock);
  bool WaitForDeadline(std::unique_lock<std::mutex>& lock, int64_t deadline);
  int64_t NextPeriod(int64_t period) const;
  void InvokeCallback(std::unique_lock<std::mutex>& lock);

  const int64_t m_period;
  const TCallback m_callback;
  TClock* const m_clock;
  const int64_t m_start;

  mutable std::mutex m_mutex;
  std::condition_variable m_wake;      // the worker: stop, or a manual period asked for
  std::condition_variable m_progress;  // FirePeriods: a period ran, or the worker ended
  bool m_stopping = false;
  bool m_finished = false;
  int64_t m_requested = 0;  // manual periods asked for, in all
  int64_t m_fired = 0;      // manual periods run, in all
  std::thread::id m_workerId;

  std::mutex m_joinMutex;  // one joiner at a time
  std::thread m_worker;
};

}  // namespace platform
}  // namespace quorvane

// The multimedia timer functions: identifiers and failures, manual pacing through
// FirePeriodicTimers, pacing by a virtual clock, and killing, from outside and from within.
#include "quorvane/platform/system/multimedia_timer.h"

#include <gtest/gtest.h>

#include <latch>
#include <mutex>
#include <thread>
#include <vector>

#include "quorvane/platform/backend/headless/headless_backend.h"
#include "quorvane/platform/framework/thread.h"
#include "quorvane/platform/system/auto_reset_event.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
// Exercises the periodic timer functions against a headless backend that the fixture installs for
// each test. Callbacks append what they see to a log handed over as the user pointer, and the test
// body compares that log with the expected calls. Under manual pacing nothing runs until
// FirePeriodicTimers is called, and the callbacks have finished when it returns, so most tests
// read their logs without locking. The last test lets a virtual clock pace the timer instead and
// waits on a latch.
inline namespace platform {
namespace {

// What the callbacks saw, in order.
struct TCallLog {
  std::mutex mutex;
  std::vector<uint32_t> ids;
  std::vector<std::thread::id> threads;
  std::vector<void*> users;
  uint32_t killAfter = 0;  // the callback kills its own timer on this call (0: never)
  std::vector<uint32_t> killResults;

  // Records the call under the lock, then kills its own timer if this is the chosen call. The size
  // is at least 1 after the push, so a killAfter of 0 matches no call, while 2 matches the second.
  static void Callback(uint32_t timerId, uint32_t message, void* user, uintptr_t, uintptr_t) {
    auto* log = static_cast<TCallLog*>(user);
    std::unique_lock lock(log->mutex);
    log->ids.push_back(timerId);
    log->threads.push_back(std::this_thread::get_id());
    log->users.push_back(user);
    if (log->ids.size() != log->killAfter) return;
    // The log's mutex is not held across the call into the timer code; it is taken again only to
    // store the result.
    lock.unlock();
    const uint32_t result = timeKillEvent(timerId);
    lock.lock();
    log->killResults.push_back(result);
  }
};

class MultimediaTimerTest : public ::testing::Test {
 protected:
  // The headless backend paces manually unless told to follow its clock.
  void TearDown() override {
    // Tests may already have killed some of these. A second kill just returns an error, which is
    // ignored here.
    for (uint32_t id : m_started) timeKillEvent(id);
  }
  uint32_t Start(TCallLog& log, uint32_t delayMs = 10) {
    const uint32_t id = timeSetEvent(delayMs, 1, &TCallLog::Callback, &log, TIME_PERIODIC);
    m_started.push_back(id);
    return id;
  }

  // Declared before the installation that refers to it, so it is built first and destroyed last.
  // TearDown runs before either goes away.
  THeadlessBackend m_backend;
  const TBackendInstallation m_installed{m_backend};
  std::vector<uint32_t> m_started;
};

TEST_F(MultimediaTimerTest, RefusedRequestsReturnZeroAndStartNothing) {
  TCallLog log;
  struct TCase {
    const char* name;
    uint32_t delayMs;
    TTimeCallback callback;
    uint32_t flags;
  } const cases[] = {
      {"zero delay", 0, &TCallLog::Callback, TIME_PERIODIC},
      {"delay beyond the longest", MaxTimerDelayMs + 1, &TCallLog::Callback, TIME_PERIODIC},
      {"negative interval", static_cast<uint32_t>(-1), &TCallLog::Callback, TIME_PERIODIC},
      {"no callback", 10, nullptr, TIME_PERIODIC},
      {"one shot", 10, &TCallLog::Callback, TIME_ONESHOT},
      {"event set instead of a call", 10, &TCallLog::Callback, TIME_PERIODIC | 0x10},
  };
  // Each case breaks one condition and keeps the rest valid, so a zero result points to that
  // condition. The cast of -1 gives 4294967295, which is refused as a delay that is too long.
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(timeSetEvent(test.delayMs, 1, test.callback, &log, test.flags), 0u);
  }
  EXPECT_EQ(ActivePeriodicTimerCount(), 0u);
  // The longest delay itself is accepted, which pins the limit between this value and the refused
  // one above it.
  const uint32_t id = timeSetEvent(MaxTimerDelayMs, 1, &TCallLog::Callback, &log,
                                   TIME_PERIODIC | TIME_KILL_SYNCHRONOUS);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
}

TEST_F(MultimediaTimerTest, FireRunsPeriodsInOrderEachOnItsTimersOwnThread) {
  TCallLog log;
  const uint32_t first = Start(log);
  // The delay is a hundred times the first timer's, yet under manual pacing both run once for each
  // period fired.
  const uint32_t second = Start(log, 1000);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_NE(first, second);
  EXPECT_EQ(ActivePeriodicTimerCount(), 2u);

  FirePeriodicTimers(3);

  // Three periods of two timers give six calls, interleaved period by period in the order the
  // timers were started.
  EXPECT_EQ(log.ids, (std::vector<uint32_t>{first, second, first, second, first, second}));
  for (void* user : log.users) EXPECT_EQ(user, &log);
  const std::thread::id firstThread = log.threads[0];
  const std::thread::id secondThread = log.threads[1];
  EXPECT_NE(firstThread, std::this_thread::get_id());
  EXPECT_NE(secondThread, std::this_thread::get_id());
  EXPECT_NE(firstThread, secondThread);
  // Even positions belong to the first timer and odd ones to the second, so each timer must stay
  // on one thread throughout.
  for (size_t i = 0; i < log.threads.size(); ++i) {
    EXPECT_EQ(log.threads[i], i % 2 == 0 ? firstThread : secondThread);
  }
}

TEST_F(MultimediaTimerTest, KilledTimerRunsNoMorePeriodsAndItsIdIsGone) {
  TCallLog killed;
  TCallLog kept;
  const uint32_t killedId = Start(killed);
  Start(kept);
  FirePeriodicTimers(1);
  EXPECT_EQ(timeKillEvent(killedId), TIMERR_NOERROR);
  EXPECT_EQ(timeKillEvent(killedId), MMSYSERR_INVALPARAM);
  EXPECT_EQ(timeKillEvent(0), MMSYSERR_INVALPARAM);
  // The killed timer stays at its one call from before the kill, while the kept one reaches 1 + 2
  // = 3.
  FirePeriodicTimers(2);
  EXPECT_EQ(killed.ids.size(), 1u);
  EXPECT_EQ(kept.ids.size(), 3u);
  EXPECT_EQ(ActivePeriodicTimerCount(), 1u);
  // A new timer never takes the identifier of one that was killed.
  TCallLog later;
  EXPECT_NE(Start(later), killedId);
}

TEST_F(MultimediaTimerTest, KillFromInsideTheCallbackEndsTheTimerAfterThatCall) {
  TCallLog log;
  log.killAfter = 2;
  Start(log);
  // Five periods are asked for, but the second call kills the timer, so the request has to return
  // with the remaining three never run.
  FirePeriodicTimers(5);
  EXPECT_EQ(log.ids.size(), 2u);
  EXPECT_EQ(log.killResults, std::vector<uint32_t>{TIMERR_NOERROR});
  EXPECT_EQ(ActivePeriodicTimerCount(), 0u);
  // The retired timer is freed once its worker has ended; starting and killing others is
  // unaffected.
  TCallLog other;
  const uint32_t id = Start(other);
  FirePeriodicTimers(1);
  EXPECT_EQ(other.ids, std::vector<uint32_t>{id});
}

// The high-resolution timer's arrangement: the callback only sets an event, a worker thread
// waits on it and handles the tick.
class TTickWorker : public TThread {
 public:
  // An auto-reset event holds at most one pending signal: two Sets before the worker waits again
  // would count as a single tick.
  TAutoResetEvent event;
  std::atomic<int> ticks = 0;
  std::thread::id thread;

  // The flag must be set before the event. The other way round, the worker could wake, find itself
  // still wanted, count a tick and wait again for good. Joining here, and not in the base class,
  // keeps the members alive while Execute still uses them.
  ~TTickWorker() override {
    Terminate();
    event.Set();
    WaitFor();
  }
  static void Callback(uint32_t, uint32_t, void* user, uintptr_t, uintptr_t) {
    static_cast<TTickWorker*>(user)->event.Set();
  }

 protected:
  void Execute() override {
    thread = std::this_thread::get_id();
    while (!Terminated()) {
      event.Wait(INFINITE);
      // Checked again after the wait so that the wake-up sent by the destructor is not counted as
      // a tick.
      if (!Terminated()) ++ticks;
    }
  }
};

TEST_F(MultimediaTimerTest, FireWaitsForTheWorkerThatTheCallbackWakes) {
  auto worker = TThread::CreateStarted<TTickWorker>();
  const uint32_t id = timeSetEvent(1000, 1000, &TTickWorker::Callback, worker.get(), TIME_PERIODIC);
  m_started.push_back(id);
  FirePeriodicTimers(3);
  EXPECT_EQ(worker->ticks, 3);  // none merged, none still running
  FirePeriodicTimers(1);
  EXPECT_EQ(worker->ticks, 4);
  EXPECT_NE(worker->thread, std::this_thread::get_id());
  // The timer holds a bare pointer to the worker, so it is killed before the worker is destroyed
  // at the end of the scope.
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
}

TEST_F(MultimediaTimerTest, ATimerKeepsThePacingItStartedWith) {
  TCallLog log;
  Start(log);
  EXPECT_THROW(FirePeriodicTimers(-1), EInvalidOperation);
  THeadlessBackend clocked;
  clocked.SetPeriodicTimersPacedByClock(true);
  {
    // Installed only for this block. Firing is refused while the clock-paced backend is current,
    // and m_backend serves again afterwards.
    const TBackendInstallation installed(clocked);
    EXPECT_THROW(FirePeriodicTimers(1), EInvalidOperation) << "only in manual pacing";
  }
  FirePeriodicTimers(2);
  std::lock_guard lock(log.mutex);
  EXPECT_EQ(log.ids.size(), 2u) << "the manual timer still runs on demand";
}

TEST_F(MultimediaTimerTest, VirtualClockPacesPeriodsFromTheStart) {
  // Set before the timer starts, because a timer keeps the pacing it was started with.
  m_backend.SetPeriodicTimersPacedByClock(true);
  TVirtualClock& clock = m_backend.Clock();
  clock.Advance(5'000);
  struct TClockLog {
    TVirtualClock* clock = nullptr;
    std::mutex mutex;
    std::vector<int64_t> entries;
    // Counted down once, by the fourth call, hence the initial count of 1.
    std::latch fourCalls{1};
  } log;
  log.clock = &clock;
  auto callback = [](uint32_t, uint32_t, void* user, uintptr_t, uintptr_t) {
    auto* clockLog = static_cast<TClockLog*>(user);
    std::lock_guard lock(clockLog->mutex);
    // More periods may come due before the test kills the timer. They are ignored, so the log
    // stays at four entries and the latch is not counted down again.
    if (clockLog->entries.size() == 4) return;
    clockLog->entries.push_back(clockLog->clock->NowMicroseconds());
    clockLog->clock->Advance(2'000);  // work in the callback does not shift the grid
    if (clockLog->entries.size() == 4) clockLog->fourCalls.count_down();
  };
  const uint32_t id = timeSetEvent(10, 10, callback, &log, TIME_PERIODIC);
  ASSERT_NE(id, 0u);
  log.fourCalls.wait();
  EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);  // no callback runs once it returns
  // Started at 5'000 with a period of 10 ms, the first deadline is 15'000. That callback leaves
  // the clock at 17'000, and the next still enters at 25'000, not 27'000.
  EXPECT_EQ(log.entries, (std::vector<int64_t>{15'000, 25'000, 35'000, 45'000}));
  EXPECT_EQ(ActivePeriodicTimerCount(), 0u);
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

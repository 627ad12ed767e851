// The periodic timer on a virtual clock (exact deadlines, drift, overruns), in manual pacing
// (exact counts, its own thread) and its stopping, from outside and from its own callback.
#include "quorvane/platform/system/periodic_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {
namespace {

constexpr int64_t kPeriod = 10'000;  // microseconds

// Records the clock's time at each callback entry; the callback spends workAt(i) of virtual
// time, and the timer stops itself after `calls` callbacks.
struct TClockedRun {
  std::vector<int64_t> entries;
  std::vector<int64_t> work;

  void Run(size_t calls) {
    TVirtualClock clock;
    std::latch done(1);
    std::unique_ptr<TPeriodicTimer> timer;
    std::mutex timerMutex;  // the callback may run before `timer` is assigned
    auto callback = [&] {
      const size_t index = entries.size();
      entries.push_back(clock.NowMicroseconds());
      if (index < work.size()) clock.Advance(work[index]);
      if (entries.size() == calls) {
        std::lock_guard lock(timerMutex);
        timer->Stop();
        done.count_down();
      }
    };
    {
      std::lock_guard lock(timerMutex);
      timer = std::make_unique<TPeriodicTimer>(kPeriod, callback, &clock);
    }
    done.wait();
    timer->Stop();
  }
};

struct TPaceCase {
  const char* name;
  std::vector<int64_t> work;      // virtual time each callback takes
  std::vector<int64_t> expected;  // clock time at each callback's entry
};

TEST(PeriodicTimerTest, DeadlinesComeFromTheStartWhateverTheCallbacksTake) {
  const TPaceCase cases[] = {
      {"idle callbacks", {}, {10'000, 20'000, 30'000, 40'000, 50'000}},
      // 3 ms of work per call does not push the next deadline back.
      {"busy callbacks",
       {3'000, 3'000, 3'000, 3'000, 3'000},
       {10'000, 20'000, 30'000, 40'000, 50'000}},
      // The second call overruns the deadlines at 30 and 40 ms: one call at once, then the grid.
      {"overrun of 2.5 periods", {0, 25'000}, {10'000, 20'000, 45'000, 50'000, 60'000}},
      // Ending exactly on a deadline: that deadline is due at once.
      {"overrun to a deadline", {20'000}, {10'000, 30'000, 40'000, 50'000, 60'000}},
  };
  for (const TPaceCase& test : cases) {
    SCOPED_TRACE(test.name);
    TClockedRun run{{}, test.work};
    run.Run(test.expected.size());
    EXPECT_EQ(run.entries, test.expected);
  }
}

TEST(PeriodicTimerTest, StoppedFromItsOwnCallbackMakesThatCallTheLast) {
  for (size_t calls : {1u, 3u}) {
    TClockedRun run;
    run.Run(calls);  // joins the worker: every call that ever happened is recorded
    EXPECT_EQ(run.entries.size(), calls);
  }
}

TEST(PeriodicTimerTest, ManualPeriodsRunExactlyAsAskedOnTheTimersOwnThread) {
  std::vector<std::thread::id> threads;
  TPeriodicTimer timer(
      kPeriod, [&] { threads.push_back(std::this_thread::get_id()); }, nullptr);
  ASSERT_TRUE(timer.IsManual());
  timer.FirePeriods(3);
  EXPECT_EQ(threads.size(), 3u);
  timer.FirePeriods(0);
  EXPECT_EQ(threads.size(), 3u);
  timer.FirePeriods(2);
  ASSERT_EQ(threads.size(), 5u);
  for (std::thread::id id : threads) {
    EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_EQ(id, threads.front());
  }
}

TEST(PeriodicTimerTest, StopReturnsOnlyAfterTheRunningCallbackFinished) {
  std::latch entered(1);
  std::latch release(1);
  std::atomic<int> calls = 0;
  std::atomic<bool> exited = false;
  TPeriodicTimer timer(
      kPeriod,
      [&] {
        ++calls;
        entered.count_down();
        release.wait();
        exited = true;
      },
      nullptr);
  std::thread firer([&] { timer.FirePeriods(1); });
  entered.wait();
  std::atomic<bool> stopping = false;
  bool exitedWhenStopReturned = false;
  std::thread stopper([&] {
    stopping = true;
    timer.Stop();
    exitedWhenStopReturned = exited;
  });
  while (!stopping) std::this_thread::yield();
  release.count_down();
  stopper.join();
  firer.join();
  EXPECT_TRUE(exitedWhenStopReturned);
  EXPECT_EQ(calls, 1);
}

TEST(PeriodicTimerTest, ManualTimerStoppedFromItsCallbackRunsNoFurtherPeriod) {
  int calls = 0;
  std::unique_ptr<TPeriodicTimer> timer;
  timer = std::make_unique<TPeriodicTimer>(
      kPeriod,
      [&] {
        ++calls;
        timer->Stop();  // returns at once: waiting for itself would never end
      },
      nullptr);
  timer->FirePeriods(3);  // returns when the worker ends after the first call
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(timer->Finished());
  timer->FirePeriods(1);
  EXPECT_EQ(calls, 1);
}

TEST(PeriodicTimerTest, RefusesWhatCannotWork) {
  EXPECT_THROW(TPeriodicTimer(
                   0, [] {}, nullptr),
               EInvalidOperation);
  EXPECT_THROW(TPeriodicTimer(
                   -1, [] {}, nullptr),
               EInvalidOperation);

  TPeriodicTimer manual(
      kPeriod, [] {}, nullptr);
  EXPECT_THROW(manual.FirePeriods(-1), EInvalidOperation);

  TVirtualClock clock;
  TPeriodicTimer clocked(
      kPeriod, [] {}, &clock);
  EXPECT_THROW(clocked.FirePeriods(1), EInvalidOperation);
  clocked.Stop();

  // Firing its own timer from the callback would wait for itself.
  std::unique_ptr<TPeriodicTimer> self;
  bool refused = false;
  self = std::make_unique<TPeriodicTimer>(
      kPeriod,
      [&] {
        try {
          self->FirePeriods(1);
        } catch (const EInvalidOperation&) {
          refused = true;
        }
      },
      nullptr);
  self->FirePeriods(1);
  EXPECT_TRUE(refused);
}

TEST(PeriodicTimerTest, StopWakesATimerWaitingOnTheRealClock) {
  TRealClock clock;
  // A period of an hour: Stop must not wait for the deadline (the test would time out).
  TPeriodicTimer timer(
      3'600'000'000, [] { FAIL() << "no period is due"; }, &clock);
  timer.Stop();
  EXPECT_TRUE(timer.Finished());
}

TEST(PeriodicTimerTest, RealClockPeriodsArrive) {
  TRealClock clock;
  std::latch threeCalls(3);
  std::atomic<int> calls = 0;
  TPeriodicTimer timer(
      1'000,
      [&] {
        if (++calls <= 3) threeCalls.count_down();
      },
      &clock);
  threeCalls.wait();
  timer.Stop();
  EXPECT_GE(calls, 3);
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

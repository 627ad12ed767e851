// The high-resolution timer: its period on a stepped clock, exact tick counts in manual
// pacing, merged ticks behind a slow handler, disabling and destroying while a handler runs,
// the failure to start and the design-time message.
#include "quorvane/engine/timer/hi_res_timer.h"

#include <gmock/gmock.h>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <latch>
#include <memory>
#include <thread>
#include <vector>

#include "quorvane/platform/backend/headless/headless_backend.h"
#include "quorvane/platform/system/multimedia_timer.h"
#include "tests/engine/timer/stepped_clock.h"
#include "tests/support/expect_failure.h"

using namespace quorvane;

namespace {

constexpr int64_t kSecond = 1'000'000;  // microseconds

// What the handler saw, call by call; `work` runs inside each call with its 1-based number.
struct TTickLog {
  std::mutex mutex;
  std::condition_variable called;
  std::vector<int64_t> times;
  std::vector<std::thread::id> threads;
  std::vector<TObject*> senders;
  const TClock* clock = nullptr;
  std::function<void(size_t call)> work;

  TNotifyEvent Handler() {
    return TNotifyEvent([this](TObject* sender) { Record(sender); }, this, "Record");
  }
  void Record(TObject* sender) {
    size_t call;
    {
      std::lock_guard lock(mutex);
      times.push_back(clock ? clock->NowMicroseconds() : 0);
      threads.push_back(std::this_thread::get_id());
      senders.push_back(sender);
      call = times.size();
    }
    called.notify_all();
    if (work) work(call);
  }
  void WaitForCalls(size_t n) {
    std::unique_lock lock(mutex);
    called.wait(lock, [&] { return times.size() >= n; });
  }
  size_t Calls() {
    std::lock_guard lock(mutex);
    return times.size();
  }
};

class HiResTimerTest : public ::testing::Test {
 protected:
  void TearDown() override { timer.reset(); }
  void PaceBy(TSteppedClock& clock) {
    backend.SetPeriodicTimerPacing(&clock);
    log.clock = &clock;
  }
  THiResTimer& Make(int32_t interval) {
    timer = std::make_unique<THiResTimer>(nullptr);
    timer->SetInterval(interval);
    timer->SetOnTimer(log.Handler());
    return *timer;
  }
  // Runs `stop` on another thread while the stepped clock holds the periodic timer's worker:
  // once the timer is off the list the clock lets it go, so its Stop can end.
  static void StopReleasing(TSteppedClock& clock, const std::function<void()>& stop) {
    std::thread stopper(stop);
    while (ActivePeriodicTimerCount() != 0) std::this_thread::yield();
    clock.Release();
    stopper.join();
  }

  // Manual pacing unless a test paces the timers by a clock; the timers go before the backend.
  THeadlessBackend backend;
  const TBackendInstallation installed{backend};
  TTickLog log;
  std::unique_ptr<THiResTimer> timer;
};

TEST_F(HiResTimerTest, DefaultsAndAStoppedStart) {
  THiResTimer fresh(nullptr);
  EXPECT_FALSE(fresh.Enabled());
  EXPECT_EQ(fresh.Interval(), 100);
  EXPECT_EQ(fresh.Resolution(), 100);
  EXPECT_FALSE(fresh.OnTimer());
  EXPECT_EQ(fresh.Worker(), nullptr);
  EXPECT_EQ(ActivePeriodicTimerCount(), 0u);
}

TEST_F(HiResTimerTest, IntervalOfASecondCallsOnceASecondOnTheWorkerWithTheTimerAsSender) {
  TSteppedClock clock;
  PaceBy(clock);
  THiResTimer& t = Make(1000);
  t.SetEnabled(true);
  for (int64_t second = 1; second <= 3; ++second) {
    clock.WaitForSleeper(second * kSecond);
    EXPECT_EQ(log.Calls(), static_cast<size_t>(second - 1)) << "nothing before the period ends";
    clock.AdvanceTo(second * kSecond);
    log.WaitForCalls(second);
  }
  clock.WaitForSleeper(4 * kSecond);
  StopReleasing(clock, [&] { t.SetEnabled(false); });
  EXPECT_THAT(log.times, testing::ElementsAre(kSecond, 2 * kSecond, 3 * kSecond));
  EXPECT_THAT(log.senders, testing::Each(&t));
  EXPECT_NE(log.threads[0], std::this_thread::get_id());
  EXPECT_THAT(log.threads, testing::Each(log.threads[0]));
}

TEST_F(HiResTimerTest, IntervalIsReadOnlyWhenEnabling) {
  TSteppedClock clock;
  PaceBy(clock);
  THiResTimer& t = Make(1000);
  t.SetEnabled(true);
  t.SetInterval(10);
  clock.WaitForSleeper(kSecond);  // still a whole second away
  StopReleasing(clock, [&] { t.SetEnabled(false); });

  TSteppedClock second;
  PaceBy(second);
  second.AdvanceTo(5 * kSecond);
  t.SetEnabled(true);
  second.WaitForSleeper(5 * kSecond + 10'000);  // the new interval from the new start
  StopReleasing(second, [&] { t.SetEnabled(false); });
}

// The second call's handler takes 2.5 periods: the ticks that come meanwhile make one call at
// once, then the ticks keep to the grid.
TEST_F(HiResTimerTest, AHandlerTakingTwoAndAHalfPeriodsIsFollowedByExactlyOneCall) {
  TSteppedClock clock;
  PaceBy(clock);
  std::latch slowCallEntered(1);
  std::latch slowCallMayEnd(1);
  log.work = [&](size_t call) {
    if (call != 1) return;
    slowCallEntered.count_down();
    slowCallMayEnd.wait();
  };
  THiResTimer& t = Make(1000);
  t.SetEnabled(true);
  clock.AdvanceTo(kSecond);
  slowCallEntered.wait();
  clock.AdvanceTo(3 * kSecond + kSecond / 2);
  clock.WaitForSleeper(4 * kSecond);  // the ticks at 2 s and 3 s have come
  slowCallMayEnd.count_down();
  log.WaitForCalls(2);
  clock.AdvanceTo(4 * kSecond);
  log.WaitForCalls(3);
  clock.WaitForSleeper(5 * kSecond);
  StopReleasing(clock, [&] { t.SetEnabled(false); });
  EXPECT_THAT(log.times, testing::ElementsAre(kSecond, 3 * kSecond + kSecond / 2, 4 * kSecond));
}

TEST_F(HiResTimerTest, EnablingTwiceMakesOneWorkerAndDisablingTwiceNothingMore) {
  THiResTimer& t = Make(1000);
  t.SetEnabled(false);
  EXPECT_EQ(t.Worker(), nullptr);
  t.SetEnabled(true);
  const TTimerThread* worker = t.Worker();
  ASSERT_NE(worker, nullptr);
  t.SetEnabled(true);
  EXPECT_EQ(t.Worker(), worker);
  EXPECT_EQ(ActivePeriodicTimerCount(), 1u);
  FirePeriodicTimers(3);
  EXPECT_EQ(log.Calls(), 3u);
  EXPECT_THAT(log.threads, testing::Each(log.threads[0]));
  t.SetEnabled(false);
  t.SetEnabled(false);
  EXPECT_FALSE(t.Enabled());
  EXPECT_EQ(t.Worker(), nullptr);
  EXPECT_EQ(ActivePeriodicTimerCount(), 0u);
  FirePeriodicTimers(1);
  EXPECT_EQ(log.Calls(), 3u);
}

TEST_F(HiResTimerTest, AnEmptyHandlerIsWokenEveryPeriodAndAHandlerSetMeanwhileRunsAtTheNextTick) {
  THiResTimer& t = Make(1000);
  t.SetOnTimer({});
  t.SetEnabled(true);
  FirePeriodicTimers(2);  // returns only once the worker took both ticks
  EXPECT_EQ(log.Calls(), 0u);
  t.SetOnTimer(log.Handler());
  FirePeriodicTimers(1);
  EXPECT_EQ(log.Calls(), 1u);
}

// Disabling (or destroying) begins while the first call runs and a second tick is pending:
// it waits for the running call, and the pending tick calls nothing.
TEST_F(HiResTimerTest, DisablingOrDestroyingWhileAHandlerRunsWaitsForItAndBeginsNoOtherCall) {
  struct TCase {
    const char* name;
    std::function<void(std::unique_ptr<THiResTimer>&)> stop;
  } const cases[] = {
      {"disable", [](std::unique_ptr<THiResTimer>& t) { t->SetEnabled(false); }},
      {"destroy", [](std::unique_ptr<THiResTimer>& t) { t.reset(); }},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    TTickLog runLog;
    TSteppedClock clock;
    backend.SetPeriodicTimerPacing(&clock);
    runLog.clock = &clock;
    std::latch entered(1);
    std::latch mayEnd(1);
    std::atomic<bool> ended = false;
    runLog.work = [&](size_t call) {
      entered.count_down();
      mayEnd.wait();
      ended = true;
    };
    timer = std::make_unique<THiResTimer>(nullptr);
    timer->SetInterval(1000);
    timer->SetOnTimer(runLog.Handler());
    timer->SetEnabled(true);
    clock.AdvanceTo(kSecond);
    entered.wait();
    clock.AdvanceTo(2 * kSecond);
    clock.WaitForSleeper(3 * kSecond);  // the tick at 2 s is pending

    bool endedWhenStopped = false;
    std::thread stopper([&] {
      test.stop(timer);
      endedWhenStopped = ended;
    });
    while (ActivePeriodicTimerCount() != 0) std::this_thread::yield();  // stopping has begun
    mayEnd.count_down();
    clock.Release();
    stopper.join();
    EXPECT_TRUE(endedWhenStopped);
    EXPECT_EQ(runLog.Calls(), 1u);
    timer.reset();
    backend.SetPeriodicTimerPacing(nullptr);
  }
}

TEST_F(HiResTimerTest, APeriodicTimerThatCannotStartRaisesAndLeavesNoWorker) {
  for (int32_t interval : {0, -1, static_cast<int32_t>(MaxTimerDelayMs) + 1}) {
    SCOPED_TRACE(interval);
    THiResTimer& t = Make(interval);
    try {
      t.SetEnabled(true);
      ADD_FAILURE() << "enabling succeeded";
    } catch (const EHiResTimer& e) {
      EXPECT_STREQ(e.what(), "Unable to create a timer");
    }
    EXPECT_FALSE(t.Enabled());
    EXPECT_EQ(t.Worker(), nullptr);
    EXPECT_EQ(ActivePeriodicTimerCount(), 0u);
  }
  timer->SetInterval(1000);
  timer->SetEnabled(true);
  FirePeriodicTimers(1);
  EXPECT_EQ(log.Calls(), 1u);
}

TEST_F(HiResTimerTest, InDesignModeEnablingOnlyShowsHowToDoItAndDisablingStillStopsTheWorker) {
  THiResTimer& t = Make(1000);
  t.SetDesigning(true);
  t.SetEnabled(true);
  EXPECT_THAT(backend.Reports(), testing::ElementsAre("Set to True in Form's OnShow event"));
  EXPECT_FALSE(t.Enabled());
  EXPECT_EQ(ActivePeriodicTimerCount(), 0u);

  t.SetDesigning(false);
  t.SetEnabled(true);
  t.SetDesigning(true);
  t.SetEnabled(false);
  EXPECT_EQ(t.Worker(), nullptr);
  EXPECT_EQ(ActivePeriodicTimerCount(), 0u);
  EXPECT_EQ(backend.Reports().size(), 1u);
}

TEST_F(HiResTimerTest, TheHandlerCannotDisableItsOwnTimer) {
  std::exception_ptr refusal;  // what the handler met on the worker, looked at once it has run
  log.work = [&](size_t call) {
    if (call > 1) return;
    try {
      timer->SetEnabled(false);
    } catch (...) {
      refusal = std::current_exception();
    }
  };
  Make(1000).SetEnabled(true);
  FirePeriodicTimers(1);
  ASSERT_TRUE(refusal) << "the handler disabled its own timer";
  ExpectFailure(
      [&] { std::rethrow_exception(refusal); }, "EInvalidOperation",
      "A high-resolution timer cannot be enabled or disabled from its own OnTimer handler: "
      "do it on the main thread");
  EXPECT_TRUE(timer->Enabled());
  FirePeriodicTimers(1);
  EXPECT_EQ(log.Calls(), 2u);
}

TEST_F(HiResTimerTest, StoredIntervalsAndResolutionsBeyond32BitsAreRefused) {
  THiResTimer& t = Make(1000);
  for (const char* property : {"Interval", "Resolution"}) {
    ExpectFailure([&] { t.Published().Find(property)->SetOrdinal(t, int64_t{1} << 32); },
                  "EReadError",
                  "A high-resolution timer's Interval and Resolution are 32-bit values");
  }
  EXPECT_EQ(t.Interval(), 1000);
  EXPECT_EQ(t.Resolution(), 100);
}

// On the real clock with a 1 ms period, so that ticks race with the enabling and disabling.
TEST_F(HiResTimerTest, AThousandEnableDisableCyclesLeaveNothingRunning) {
  static TRealClock realClock;
  backend.SetPeriodicTimerPacing(&realClock);
  std::atomic<int> calls = 0;
  THiResTimer& t = Make(1);
  t.SetOnTimer(TNotifyEvent([&](TObject*) { ++calls; }, this, "Count"));
  for (int cycle = 0; cycle < 1000; ++cycle) {
    t.SetEnabled(true);
    if (cycle % 100 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(3));
    t.SetEnabled(false);
    ASSERT_EQ(t.Worker(), nullptr);
    ASSERT_EQ(ActivePeriodicTimerCount(), 0u);
  }
  const int after = calls;
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(calls, after) << "a call came after disabling";
}

}  // namespace

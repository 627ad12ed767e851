// The auto-reset event: a pending signal, timeouts, and one signal consumed by one waiter.
#include "quorvane/platform/system/auto_reset_event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quorvane {
inline namespace platform {
namespace {

TEST(AutoResetEventTest, SignalSetBeforeTheWaitIsPendingAndConsumedOnce) {
  TAutoResetEvent event;
  EXPECT_EQ(event.Wait(0), TWaitResult::wrTimeout);  // starts unsignalled
  event.Set();
  event.Set();  // signals while nobody waits are not counted
  EXPECT_EQ(event.Wait(0), TWaitResult::wrSignaled);
  EXPECT_EQ(event.Wait(0), TWaitResult::wrTimeout);
  event.Set();
  EXPECT_EQ(event.Wait(INFINITE), TWaitResult::wrSignaled);
}

TEST(AutoResetEventTest, WaitWithoutSignalTimesOut) {
  TAutoResetEvent event;
  EXPECT_EQ(event.Wait(5), TWaitResult::wrTimeout);
}

TEST(AutoResetEventTest, SetReleasesABlockedWaiterAndResetsForTheNext) {
  TAutoResetEvent event;
  TWaitResult seen = TWaitResult::wrTimeout;
  std::thread waiter([&] { seen = event.Wait(INFINITE); });
  event.Set();
  waiter.join();
  EXPECT_EQ(seen, TWaitResult::wrSignaled);
  // Whether the set came before or during the wait, the waiter consumed it.
  EXPECT_EQ(event.Wait(0), TWaitResult::wrTimeout);
}

TEST(AutoResetEventTest, EachSignalReleasesOneOfSeveralWaiters) {
  TAutoResetEvent event;
  TAutoResetEvent released;
  std::atomic<int> done = 0;
  auto wait = [&] {
    event.Wait(INFINITE);
    ++done;
    released.Set();
  };
  std::thread first(wait);
  std::thread second(wait);
  event.Set();
  released.Wait(INFINITE);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(event.Wait(0), TWaitResult::wrTimeout);  // the one signal is gone
  event.Set();
  first.join();
  second.join();
  EXPECT_EQ(done, 2);
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

namespace quorvane {
inline namespace platform {
namespace {

// A worker as the high-resolution timer has one: waits, handles the signal, waits again.
struct TCountingWaiter {
  TAutoResetEvent event;
  std::atomic<int> handled = 0;
  std::atomic<bool> stop = false;
  std::thread thread{[this] {
    while (event.Wait(INFINITE) == TWaitResult::wrSignaled && !stop) ++handled;
  }};

  ~TCountingWaiter() {
    stop = true;
    event.Set();
    thread.join();
  }
};

TEST(EventSettleScopeTest, WaitsUntilTheWaiterHandledEachSignalAndWaitsAgain) {
  TCountingWaiter waiter;
  for (int round = 1; round <= 3; ++round) {
    TEventSettleScope settle;
    waiter.event.Set();
    settle.WaitUntilSettled();
    EXPECT_EQ(waiter.handled, round);
  }
}

TEST(EventSettleScopeTest, NotesOnlyEventsSetWhileItLivesOnThisThread) {
  TAutoResetEvent outside;
  outside.Set();  // nobody waits for this one: it must not be waited for
  TEventSettleScope settle;
  std::thread other([&] { outside.Set(); });
  other.join();
  settle.WaitUntilSettled();
  EXPECT_EQ(outside.Wait(0), TWaitResult::wrSignaled);
}

TEST(EventSettleScopeTest, AnEventFreedBeforeItWasTakenCountsAsSettled) {
  TEventSettleScope settle;
  {
    TAutoResetEvent event;
    event.Set();
  }
  settle.WaitUntilSettled();
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

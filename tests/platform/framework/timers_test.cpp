// TTimer ticks on the virtual clock: never faster than 64 a second, coalesced like the
// system's timer when the loop falls behind.
#include "quorvane/platform/framework/timers.h"

#include <gtest/gtest.h>

#include "tests/platform/framework/application_fixture.h"

using namespace quorvane;

namespace {

class TimerPaceTest : public ApplicationFixture {
 protected:
  void SetUp() override {
    ApplicationFixture::SetUp();
    backend.SetTimersFollowClock(true);
    timer = new TTimer(Application);
    timer->OnTimer = TNotifyEvent([this](TObject*) { ++ticks; }, this, "Tick");
  }

  // Runs the loop's message handling every step for the given time.
  void RunFor(int64_t microseconds, int64_t step) {
    for (int64_t t = 0; t < microseconds; t += step) {
      backend.Clock().Advance(step);
      Application->ProcessMessages();
    }
  }

  TTimer* timer = nullptr;
  int ticks = 0;
};

TEST_F(TimerPaceTest, TicksFollowTheIntervalButNeverFasterThan64ASecond) {
  const struct {
    uint32_t interval;
    int expectedPerSecond;
  } cases[] = {{1, 64}, {15, 64}, {16, 62}, {100, 10}, {1000, 1}};
  for (const auto& c : cases) {
    timer->SetInterval(c.interval);
    ticks = 0;
    RunFor(1'000'000, 1000);
    EXPECT_EQ(ticks, c.expectedPerSecond) << "interval " << c.interval;
  }
}

TEST_F(TimerPaceTest, DueTicksCoalesceWhileTheLoopIsBusy) {
  timer->SetInterval(1);
  backend.Clock().Advance(1'000'000);
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 1);
  RunFor(1'000'000, 1000);
  EXPECT_EQ(ticks, 65);
}

TEST_F(TimerPaceTest, ADisabledTimerOrOneWithoutHandlerNeverTicks) {
  timer->SetInterval(1);
  timer->SetEnabled(false);
  RunFor(100'000, 1000);
  EXPECT_EQ(ticks, 0);
  timer->SetEnabled(true);
  timer->OnTimer.Clear();
  RunFor(100'000, 1000);
  EXPECT_EQ(ticks, 0);
}

TEST_F(TimerPaceTest, AnIdleLoopSleepsUntilTheNextTick) {
  timer->SetInterval(1);
  Application->OnIdle.Clear();
  for (int i = 0; i < 20; ++i) Application->HandleMessage();
  // Each wait jumps the virtual clock to the next due tick: ten ticks in twenty turns.
  EXPECT_EQ(ticks, 10);
  EXPECT_EQ(backend.Clock().NowMicroseconds(), 10 * kMinimumTimerPeriodMicroseconds);
}

TEST_F(TimerPaceTest, ScriptedTicksIgnoreTheClock) {
  backend.SetTimersFollowClock(false);
  RunFor(1'000'000, 1000);
  EXPECT_EQ(ticks, 0);
  Application->PostTimerTicks();
  Application->PostTimerTicks();
  Application->ProcessMessages();
  EXPECT_EQ(ticks, 2);
}

}  // namespace

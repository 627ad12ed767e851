// The beep reaches the installed sink once per call, and nothing without one.
#include "platform/system/beep.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

class BeepTest : public ::testing::Test {
 protected:
  void TearDown() override { SetBeepSink(nullptr); }
};

TEST_F(BeepTest, EveryBeepCallsTheSinkOnce) {
  int beeps = 0;
  SetBeepSink([&] { ++beeps; });
  MessageBeep(MB_OK);
  MessageBeep(0x10);
  EXPECT_EQ(beeps, 2);
}

TEST_F(BeepTest, WithoutASinkNothingHappens) {
  int beeps = 0;
  SetBeepSink([&] { ++beeps; });
  SetBeepSink(nullptr);
  MessageBeep(MB_OK);  // must not call an empty function
  EXPECT_EQ(beeps, 0);
}

TEST_F(BeepTest, ASinkMayReplaceItselfWhileBeeping) {
  int first = 0;
  int second = 0;
  SetBeepSink([&] {
    ++first;
    SetBeepSink([&] { ++second; });
  });
  MessageBeep(MB_OK);
  MessageBeep(MB_OK);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace platform

// Second keys: what the form receives for a sequence of key events, with Space pressing End
// and X pressing Delete.
#include "quorvane/platform/framework/second_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using quorvane::TBackendEvent;
using quorvane::TSecondKey;
using quorvane::TSecondKeys;

// Letter keys use their uppercase character codes, so kX is 88 and kA is 65; that is why the
// expected text for A reads "+65 -65".
constexpr uint16_t kSpace = 32, kEnd = 35, kDelete = 46, kX = 'X', kA = 'A';
constexpr TSecondKey kPairs[] = {{.Key = kSpace, .Presses = kEnd}, {.Key = kX, .Presses = kDelete}};

// One event written as "+K" (down) or "-K" (up), K a key code.
struct TStep {
  char Kind;
  uint16_t Key;
};

// Take may rewrite the event in place, and its result says whether the form gets it. The text is
// therefore built from the event after the call: a Space press comes out as "+35 ", and a
// swallowed event leaves nothing.
std::string Received(TSecondKeys& keys, const std::vector<TStep>& steps) {
  std::string out;
  for (const TStep& step : steps) {
    TBackendEvent event{.Kind = step.Kind == '+' ? TBackendEvent::KeyDown : TBackendEvent::KeyUp,
                        .Key = step.Key};
    if (keys.Take(event))
      out += (event.Kind == TBackendEvent::KeyDown ? "+" : "-") + std::to_string(event.Key) + " ";
  }
  return out;
}

TEST(SecondKeysTest, TheFormReceivesTheKeyPressedHeldAsLongAsEitherKeyIs) {
  struct TCase {
    const char* Name;
    std::vector<TStep> Steps;
    // With End held and Space released first, the Space release is swallowed, since End still
    // holds the key down; only the last release gives "-35".
    const char* Expected;
  } cases[] = {
      {"Space alone", {{'+', kSpace}, {'+', kSpace}, {'-', kSpace}}, "+35 +35 -35 "},
      {"X alone", {{'+', kX}, {'-', kX}}, "+46 -46 "},
      {"End itself", {{'+', kEnd}, {'-', kEnd}}, "+35 -35 "},
      {"other keys pass", {{'+', kA}, {'-', kA}, {'+', kDelete}}, "+65 -65 +46 "},
      {"End held, Space up first",
       {{'+', kEnd}, {'+', kSpace}, {'-', kSpace}, {'-', kEnd}},
       "+35 +35 -35 "},
      {"Space held, End up first",
       {{'+', kSpace}, {'+', kEnd}, {'-', kEnd}, {'-', kSpace}},
       "+35 +35 -35 "},
      {"a release never pressed", {{'-', kX}, {'-', kEnd}}, "-46 -35 "},
  };
  for (const TCase& c : cases) {
    // A new object for each case, so keys left down by one case, such as Delete in "other keys
    // pass", cannot affect the next.
    TSecondKeys keys;
    keys.Bind(kPairs);
    EXPECT_EQ(Received(keys, c.Steps), c.Expected) << c.Name;
  }
}

TEST(SecondKeysTest, AKeyHeldWhileThePairsChangeReleasesWhatItPressed) {
  TSecondKeys keys;
  keys.Bind(kPairs);
  EXPECT_EQ(Received(keys, {{'+', kSpace}}), "+35 ");
  // The pairs go while Space is down. Its release must still be End's, or the form would see End
  // held forever; the next press of Space is plain 32.
  keys.Bind({});
  EXPECT_EQ(Received(keys, {{'-', kSpace}, {'+', kSpace}, {'-', kSpace}}), "-35 +32 -32 ");
}

TEST(SecondKeysTest, OtherEventsPassUntouched) {
  TSecondKeys keys;
  keys.Bind(kPairs);
  // The key is one that is bound, so an unchanged 32 shows that the event's kind decides, not its
  // key alone.
  TBackendEvent event{.Kind = TBackendEvent::Activate, .Key = kSpace};
  EXPECT_TRUE(keys.Take(event));
  EXPECT_EQ(event.Key, kSpace);
}

}  // namespace

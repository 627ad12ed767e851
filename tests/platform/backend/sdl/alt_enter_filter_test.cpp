// The Alt+Enter filter: which key events reach the form, and when the window mode switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/platform/backend/sdl/sdl_keyboard.h"

namespace quorvane {
inline namespace platform {
namespace {

// One key event in a short text: "+M" Alt pressed, "-M" released, "*M" repeated; M is Alt,
// E Enter, R Right. An Enter while Alt is down carries Alt in its shift state, as SDL's does.
struct TKeyStep {
  char Action;
  char Key;
};

uint16_t KeyCode(char key) { return key == 'M' ? VK_MENU : key == 'E' ? VK_RETURN : VK_RIGHT; }

char KeyLetter(uint16_t code) { return code == VK_MENU ? 'M' : code == VK_RETURN ? 'E' : 'R'; }

// Runs the steps; returns what reached the form in the same notation and counts the switches.
std::string Filter(const std::vector<TKeyStep>& steps, int& switches) {
  TAltEnterFilter filter;
  std::deque<TBackendEvent> out;
  bool altDown = false;
  switches = 0;
  for (const TKeyStep& step : steps) {
    if (step.Key == 'M') altDown = step.Action != '-';
    const TBackendEvent event{
        .Kind = step.Action == '-' ? TBackendEvent::KeyUp : TBackendEvent::KeyDown,
        .Key = KeyCode(step.Key),
        .Shift = altDown ? TShiftState(ssAlt) : TShiftState(0)};
    switches += filter.Take(event, step.Action == '*', out);
  }
  std::string seen;
  for (const TBackendEvent& event : out) {
    seen += event.Kind == TBackendEvent::KeyDown ? '+' : '-';
    seen += KeyLetter(event.Key);
  }
  return seen;
}

struct TFilterCase {
  const char* Name;
  std::vector<TKeyStep> Steps;
  const char* Seen;
  int Switches;
};

TEST(AltEnterFilterTest, NeitherKeyOfAltEnterReachesTheForm) {
  const TFilterCase cases[] = {
      {"Alt+Enter", {{'+', 'M'}, {'+', 'E'}, {'-', 'E'}, {'-', 'M'}}, "", 1},
      {"Enter released after Alt", {{'+', 'M'}, {'+', 'E'}, {'-', 'M'}, {'-', 'E'}}, "", 1},
      {"held with repeats",
       {{'+', 'M'}, {'*', 'M'}, {'+', 'E'}, {'*', 'E'}, {'*', 'M'}, {'-', 'E'}, {'-', 'M'}},
       "",
       1},
      {"twice in one Alt",
       {{'+', 'M'}, {'+', 'E'}, {'-', 'E'}, {'+', 'E'}, {'-', 'E'}, {'-', 'M'}},
       "",
       2},
      {"Alt alone is a tap", {{'+', 'M'}, {'*', 'M'}, {'-', 'M'}}, "+M-M", 0},
      {"Alt then another key",
       {{'+', 'M'}, {'+', 'R'}, {'*', 'M'}, {'-', 'R'}, {'-', 'M'}},
       "+M+R+M-R-M",
       0},
      {"Enter after Alt went through",
       {{'+', 'M'}, {'+', 'R'}, {'+', 'E'}, {'-', 'E'}, {'-', 'M'}},
       "+M+R-M",
       1},
      {"Enter without Alt", {{'+', 'E'}, {'*', 'E'}, {'-', 'E'}}, "+E+E-E", 0},
      {"Enter held before Alt", {{'+', 'E'}, {'+', 'M'}, {'-', 'E'}, {'-', 'M'}}, "+E+M-E-M", 0},
      {"keys around it untouched",
       {{'+', 'R'}, {'+', 'M'}, {'+', 'E'}, {'-', 'E'}, {'-', 'M'}, {'-', 'R'}},
       "+R-R",
       1},
  };
  for (const TFilterCase& test : cases) {
    int switches = 0;
    EXPECT_EQ(Filter(test.Steps, switches), test.Seen) << test.Name;
    EXPECT_EQ(switches, test.Switches) << test.Name;
  }
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

// Controller samples to key presses and releases, by the map handed down (here the game's: the
// d-pad or the left stick as the arrows, A as End, X as Delete, Start as Escape), each key
// pressed once however many inputs hold it; nothing pressed before a map is handed.
#include "quorvane/platform/backend/web/web_gamepad.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "quorvane/platform/framework/messages.h"

namespace quorvane {
inline namespace platform {
namespace {

constexpr uint32_t Bit(TWebGamepads::TButton button) { return 1u << button; }

// One sample of one controller (Gone: the controller went away) and the key changes it must
// make, written "+L" for Left pressed, "-L" released (L R U D arrows, E End, X Delete, S Escape).
struct TSample {
  int Pad;
  TGamepadState State;
  std::string Changes;
  bool Gone = false;
};

struct TGamepadCase {
  const char* Name;
  std::vector<TSample> Samples;
};

char Letter(uint16_t key) {
  switch (key) {
    case VK_LEFT: return 'L';
    case VK_RIGHT: return 'R';
    case VK_UP: return 'U';
    case VK_DOWN: return 'D';
    case VK_END: return 'E';
    case VK_DELETE: return 'X';
    case VK_ESCAPE: return 'S';
    default: return '?';
  }
}

constexpr TControllerMap kMap = {.Up = VK_UP,
                                 .Down = VK_DOWN,
                                 .Left = VK_LEFT,
                                 .Right = VK_RIGHT,
                                 .A = VK_END,
                                 .X = VK_DELETE,
                                 .Start = VK_ESCAPE};

const float kPress = TControllerKeys::PressAt + 0.01f;
const float kBetween = (TControllerKeys::PressAt + TControllerKeys::ReleaseAt) / 2;
const float kInside = TControllerKeys::ReleaseAt - 0.01f;

const TGamepadCase kCases[] = {
    {"buttons",
     {{0, {.Buttons = Bit(TWebGamepads::A)}, "+E"},
      {0, {.Buttons = Bit(TWebGamepads::A) | Bit(TWebGamepads::X)}, "+X"},
      {0, {.Buttons = Bit(TWebGamepads::Start)}, "-E-X+S"},
      {0, {}, "-S"}}},
    {"the d-pad",
     {{0, {.Buttons = Bit(TWebGamepads::DpadLeft) | Bit(TWebGamepads::DpadUp)}, "+U+L"},
      {0, {.Buttons = Bit(TWebGamepads::DpadRight) | Bit(TWebGamepads::DpadDown)}, "-U+D-L+R"},
      {0, {}, "-D-R"}}},
    {"unused buttons make nothing",
     {{0,
       {.Buttons =
            0xFFFFFFFFu & ~(Bit(TWebGamepads::A) | Bit(TWebGamepads::X) | Bit(TWebGamepads::Start) |
                            Bit(TWebGamepads::DpadUp) | Bit(TWebGamepads::DpadDown) |
                            Bit(TWebGamepads::DpadLeft) | Bit(TWebGamepads::DpadRight))},
       ""}}},
    {"the stick presses past PressAt and releases inside ReleaseAt",
     {{0, {.StickX = kBetween}, ""},
      {0, {.StickX = kPress}, "+R"},
      {0, {.StickX = kBetween}, ""},
      {0, {.StickX = kInside}, "-R"},
      {0, {.StickY = -kPress}, "+U"},
      {0, {.StickY = kPress}, "-U+D"},
      {0, {.StickX = -1, .StickY = 1}, "+L"},
      {0, {}, "-L-D"}}},
    {"the d-pad and the stick hold one arrow together",
     {{0, {.Buttons = Bit(TWebGamepads::DpadLeft)}, "+L"},
      {0, {.Buttons = Bit(TWebGamepads::DpadLeft), .StickX = -1}, ""},
      {0, {.StickX = -1}, ""},
      {0, {}, "-L"}}},
    {"two controllers hold one key together",
     {{0, {.Buttons = Bit(TWebGamepads::A)}, "+E"},
      {1, {.Buttons = Bit(TWebGamepads::A)}, ""},
      {0, {}, ""},
      {1, {}, "-E"}}},
    {"a controller that goes away releases what it held",
     {{2, {.Buttons = Bit(TWebGamepads::X), .StickY = 1}, "+X+D"},
      {2, {}, "-D-X", true},
      {2, {}, "", true}}},
};

TEST(WebGamepadTest, SamplesMakeTheDesktopsKeys) {
  for (const TGamepadCase& c : kCases) {
    TWebGamepads gamepads;
    gamepads.Bind(kMap);
    for (size_t i = 0; i < c.Samples.size(); ++i) {
      const TSample& sample = c.Samples[i];
      std::deque<TBackendEvent> changes;
      if (sample.Gone)
        gamepads.Remove(sample.Pad, changes);
      else
        gamepads.Sample(sample.Pad, sample.State, changes);
      std::string seen;
      for (const TBackendEvent& change : changes) {
        seen += change.Kind == TBackendEvent::KeyDown ? '+' : '-';
        seen += Letter(change.Key);
      }
      EXPECT_EQ(seen, sample.Changes) << c.Name << ", sample " << i;
    }
  }
}

// Each key event as "+J" or "-J", by the key's code.
std::string Written(const std::deque<TBackendEvent>& changes) {
  std::string written;
  for (const TBackendEvent& change : changes)
    written += (change.Kind == TBackendEvent::KeyDown ? "+" : "-") + std::to_string(change.Key);
  return written;
}

// Before a map is handed no input presses a key; an input held through the binding presses its
// key at the next sample, and an input the map leaves at 0 never does.
TEST(WebGamepadTest, OnlyTheMapHandedDownPressesKeys) {
  TWebGamepads gamepads;
  std::deque<TBackendEvent> changes;
  gamepads.Sample(0, {.Buttons = Bit(TWebGamepads::A), .StickX = 1}, changes);
  EXPECT_EQ(Written(changes), "");
  gamepads.Bind({.Right = VK_RIGHT, .A = 'J'});
  gamepads.Sample(0, {.Buttons = Bit(TWebGamepads::A), .StickX = 1}, changes);
  EXPECT_EQ(Written(changes), "+74+" + std::to_string(VK_RIGHT));
  changes.clear();
  gamepads.Sample(0, {.Buttons = Bit(TWebGamepads::X) | Bit(TWebGamepads::DpadUp)}, changes);
  EXPECT_EQ(Written(changes), "-74-" + std::to_string(VK_RIGHT));
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

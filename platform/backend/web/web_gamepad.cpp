// Controller samples to key presses and releases. Every input that can press a key (a button,
// one direction of the stick) is one bit of its controller; a key goes down when the first
// input holds it and up when the last lets go, so the d-pad and the stick together never
// press an arrow twice or release it early.
#include "platform/backend/web/web_gamepad.h"

#include <array>

#include "platform/framework/messages.h"

namespace platform {
namespace {

enum TInput {
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  StickUp,
  StickDown,
  StickLeft,
  StickRight,
  ButtonA,
  ButtonX,
  ButtonStart,
  InputCount
};

constexpr std::array<uint16_t, InputCount> kInputKeys = {VK_UP,  VK_DOWN,   VK_LEFT,  VK_RIGHT,
                                                         VK_UP,  VK_DOWN,   VK_LEFT,  VK_RIGHT,
                                                         VK_END, VK_DELETE, VK_ESCAPE};

struct TButtonInput {
  TWebGamepads::TButton Button;
  TInput Input;
};

constexpr TButtonInput kButtonInputs[] = {
    {TWebGamepads::DpadUp, DpadUp},     {TWebGamepads::DpadDown, DpadDown},
    {TWebGamepads::DpadLeft, DpadLeft}, {TWebGamepads::DpadRight, DpadRight},
    {TWebGamepads::A, ButtonA},         {TWebGamepads::X, ButtonX},
    {TWebGamepads::Start, ButtonStart},
};

bool IsHeld(uint32_t held, int input) { return (held >> input) & 1u; }

// One direction of the stick with hysteresis.
bool StickPressed(bool wasPressed, float towards) {
  return wasPressed ? towards > TWebGamepads::ReleaseAt : towards > TWebGamepads::PressAt;
}

}  // namespace

void TWebGamepads::Sample(int pad, const TGamepadState& state, std::vector<TKeyChange>& out) {
  uint32_t& held = m_held[pad];
  for (const TButtonInput& entry : kButtonInputs)
    Set(held, entry.Input, IsHeld(state.Buttons, entry.Button), out);
  // Per axis the release goes first: a stick flicked across lets one arrow go before it
  // presses the other.
  const struct {
    float Value;
    TInput Negative, Positive;
  } axes[] = {{state.StickX, StickLeft, StickRight}, {state.StickY, StickUp, StickDown}};
  for (const auto& axis : axes) {
    const bool negative = StickPressed(IsHeld(held, axis.Negative), -axis.Value);
    const bool positive = StickPressed(IsHeld(held, axis.Positive), axis.Value);
    Set(held, positive ? axis.Negative : axis.Positive, false, out);
    Set(held, axis.Positive, positive, out);
    Set(held, axis.Negative, negative && !positive, out);
  }
}

void TWebGamepads::Remove(int pad, std::vector<TKeyChange>& out) {
  const auto found = m_held.find(pad);
  if (found == m_held.end()) return;
  for (int input = 0; input < InputCount; ++input) Set(found->second, input, false, out);
  m_held.erase(found);
}

void TWebGamepads::Set(uint32_t& held, int input, bool pressed, std::vector<TKeyChange>& out) {
  if (IsHeld(held, input) == pressed) return;
  held ^= 1u << input;
  const uint16_t key = kInputKeys[input];
  int& holders = m_holders[key];
  holders += pressed ? 1 : -1;
  if (pressed && holders == 1) out.push_back({.Key = key, .Down = true});
  if (!pressed && holders == 0) out.push_back({.Key = key, .Down = false});
}

}  // namespace platform

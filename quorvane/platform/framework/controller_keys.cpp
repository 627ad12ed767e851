// Every input that can press a key (a button, one direction of the stick) is one bit of its
// controller; a key goes down when the first input holds it and up when the last lets go, so
// the d-pad and the stick, or two controllers, never press a key twice or release it early.
#include "quorvane/platform/framework/controller_keys.h"

#include "quorvane/platform/system/assertion.h"

namespace quorvane {
inline namespace platform {
namespace {

// Released in this order when a controller goes away.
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

constexpr const char* kBoundWhileHeld =
    "TControllerKeys::Bind: bind while no key is held, before the first input";

// By TControllerKeys::TButton.
constexpr TInput kButtonInputs[] = {DpadUp,  DpadDown, DpadLeft,   DpadRight,
                                    ButtonA, ButtonX,  ButtonStart};

// The stick's two inputs on one axis: toward negative positions and toward positive ones.
struct TAxisInputs {
  TInput Negative, Positive;
};

constexpr TAxisInputs kAxisInputs[] = {{StickLeft, StickRight}, {StickUp, StickDown}};

bool IsHeld(uint32_t held, int input) { return (held >> input) & 1u; }

// One direction of the stick with hysteresis.
bool StickPressed(bool wasPressed, float towards) {
  return wasPressed ? towards > TControllerKeys::ReleaseAt : towards > TControllerKeys::PressAt;
}

}  // namespace

void TControllerKeys::Bind(const TControllerMap& map) {
  static_assert(std::tuple_size_v<decltype(m_inputKeys)> == InputCount);
  for (const auto& [key, holders] : m_holders) QUORVANE_ASSERT(holders == 0, kBoundWhileHeld);
  m_inputKeys = {map.Up,   map.Down,  map.Left, map.Right, map.Up,   map.Down,
                 map.Left, map.Right, map.A,    map.X,     map.Start};
  // Inputs held through the binding are forgotten: each presses its key when next seen pressed.
  m_held.clear();
}

void TControllerKeys::Button(int controller, TButton button, bool pressed,
                             std::deque<TBackendEvent>& out) {
  Set(m_held[controller], kButtonInputs[button], pressed, out);
}

void TControllerKeys::Stick(int controller, TStickAxis axis, float position,
                            std::deque<TBackendEvent>& out) {
  uint32_t& held = m_held[controller];
  const TAxisInputs inputs = kAxisInputs[axis];
  const bool negative = StickPressed(IsHeld(held, inputs.Negative), -position);
  const bool positive = StickPressed(IsHeld(held, inputs.Positive), position);
  // The release first: a stick flicked across lets one arrow go before it presses the other.
  if (positive) {
    Set(held, inputs.Negative, false, out);
    Set(held, inputs.Positive, true, out);
  } else {
    Set(held, inputs.Positive, false, out);
    Set(held, inputs.Negative, negative, out);
  }
}

void TControllerKeys::Remove(int controller, std::deque<TBackendEvent>& out) {
  const auto found = m_held.find(controller);
  if (found == m_held.end()) return;
  for (int input = 0; input < InputCount; ++input) Set(found->second, input, false, out);
  m_held.erase(found);
}

void TControllerKeys::Set(uint32_t& held, int input, bool pressed, std::deque<TBackendEvent>& out) {
  if (IsHeld(held, input) == pressed) return;
  held ^= 1u << input;
  const uint16_t key = m_inputKeys[input];
  if (key == 0) return;
  int& holders = m_holders[key];
  holders += pressed ? 1 : -1;
  if (pressed && holders == 1) out.push_back({.Kind = TBackendEvent::KeyDown, .Key = key});
  if (!pressed && holders == 0) out.push_back({.Kind = TBackendEvent::KeyUp, .Key = key});
}

}  // namespace platform
}  // namespace quorvane

// Controller buttons and the left stick to virtual-key presses and releases. Every input
// that can press a key (a button, one direction of the stick) is one bit of its controller;
// a key goes down when the first input holds it and up when the last lets go, so the d-pad
// and the stick together never press an arrow twice or release it early.
#include "platform/backend/sdl/sdl_controllers.h"

#include <SDL.h>

#include <array>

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
  uint8_t Button;
  TInput Input;
};

constexpr TButtonInput kButtonInputs[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, DpadUp},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, DpadLeft}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, DpadRight},
    {SDL_CONTROLLER_BUTTON_A, ButtonA},          {SDL_CONTROLLER_BUTTON_X, ButtonX},
    {SDL_CONTROLLER_BUTTON_START, ButtonStart},
};

// The stick's two inputs on one axis: toward negative values and toward positive ones.
struct TAxisInputs {
  uint8_t Axis;
  TInput Negative, Positive;
};

constexpr TAxisInputs kAxisInputs[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, StickLeft, StickRight},
    {SDL_CONTROLLER_AXIS_LEFTY, StickUp, StickDown},
};

bool IsHeld(uint32_t held, int input) { return (held >> input) & 1u; }

// One direction of the stick with hysteresis: pressed beyond PressAt, released inside ReleaseAt.
bool StickPressed(bool wasPressed, int32_t towards) {
  return wasPressed ? towards > TSdlControllers::ReleaseAt : towards > TSdlControllers::PressAt;
}

}  // namespace

TSdlControllers::TSdlControllers() {
  // The game is played in the foreground; events while the window is unfocused (and on the
  // dummy video driver, which has no focus) would otherwise be dropped.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  m_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

TSdlControllers::~TSdlControllers() {
  for (auto& [instance, controller] : m_controllers) SDL_GameControllerClose(controller.Handle);
  if (m_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool TSdlControllers::Take(const SDL_Event& event, std::deque<TBackendEvent>& out) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which, out); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      Button(event.cbutton.which, event.cbutton.button, event.cbutton.state == SDL_PRESSED, out);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      Axis(event.caxis.which, event.caxis.axis, event.caxis.value, out);
      return true;
    default: return false;
  }
}

// The added event names a device index; every later event names the joystick's instance.
void TSdlControllers::Open(int32_t deviceIndex) {
  SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
  if (handle == nullptr) return;
  const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
  if (m_controllers.contains(instance)) {
    SDL_GameControllerClose(handle);  // opened twice: SDL counts references
    return;
  }
  m_controllers[instance].Handle = handle;
}

void TSdlControllers::Close(int32_t instance, std::deque<TBackendEvent>& out) {
  const auto found = m_controllers.find(instance);
  if (found == m_controllers.end()) return;
  for (int input = 0; input < InputCount; ++input) Set(found->second, input, false, out);
  SDL_GameControllerClose(found->second.Handle);
  m_controllers.erase(found);
}

void TSdlControllers::Button(int32_t instance, uint8_t button, bool pressed,
                             std::deque<TBackendEvent>& out) {
  const auto found = m_controllers.find(instance);
  if (found == m_controllers.end()) return;
  for (const TButtonInput& entry : kButtonInputs)
    if (entry.Button == button) Set(found->second, entry.Input, pressed, out);
}

void TSdlControllers::Axis(int32_t instance, uint8_t axis, int16_t value,
                           std::deque<TBackendEvent>& out) {
  const auto found = m_controllers.find(instance);
  if (found == m_controllers.end()) return;
  TController& controller = found->second;
  for (const TAxisInputs& entry : kAxisInputs) {
    if (entry.Axis != axis) continue;
    const bool negative = StickPressed(IsHeld(controller.Held, entry.Negative), -int32_t(value));
    const bool positive = StickPressed(IsHeld(controller.Held, entry.Positive), value);
    // The release first: a stick flicked across lets one arrow go before it presses the other.
    if (positive) {
      Set(controller, entry.Negative, false, out);
      Set(controller, entry.Positive, true, out);
    } else {
      Set(controller, entry.Positive, false, out);
      Set(controller, entry.Negative, negative, out);
    }
  }
}

void TSdlControllers::Set(TController& controller, int input, bool pressed,
                          std::deque<TBackendEvent>& out) {
  if (IsHeld(controller.Held, input) == pressed) return;
  controller.Held ^= 1u << input;
  const uint16_t key = kInputKeys[input];
  int& holders = m_holders[key];
  holders += pressed ? 1 : -1;
  if (pressed && holders == 1) out.push_back({.Kind = TBackendEvent::KeyDown, .Key = key});
  if (!pressed && holders == 0) out.push_back({.Kind = TBackendEvent::KeyUp, .Key = key});
}

}  // namespace platform

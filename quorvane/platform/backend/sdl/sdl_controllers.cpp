// SDL's controller events to the platform's controller inputs.
#include "quorvane/platform/backend/sdl/sdl_controllers.h"

#include <SDL.h>

namespace quorvane {
inline namespace platform {
namespace {

struct TButtonInput {
  uint8_t Button;
  TControllerKeys::TButton Input;
};

constexpr TButtonInput kButtonInputs[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, TControllerKeys::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, TControllerKeys::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, TControllerKeys::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, TControllerKeys::DpadRight},
    {SDL_CONTROLLER_BUTTON_A, TControllerKeys::A},
    {SDL_CONTROLLER_BUTTON_X, TControllerKeys::X},
    {SDL_CONTROLLER_BUTTON_START, TControllerKeys::Start},
};

}  // namespace

TSdlControllers::TSdlControllers() {
  // The game is played in the foreground; events while the window is unfocused (and on the
  // dummy video driver, which has no focus) would otherwise be dropped.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  m_started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

TSdlControllers::~TSdlControllers() {
  for (auto& [instance, handle] : m_controllers) SDL_GameControllerClose(handle);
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
  m_controllers[instance] = handle;
}

void TSdlControllers::Close(int32_t instance, std::deque<TBackendEvent>& out) {
  const auto found = m_controllers.find(instance);
  if (found == m_controllers.end()) return;
  m_keys.Remove(instance, out);
  SDL_GameControllerClose(found->second);
  m_controllers.erase(found);
}

void TSdlControllers::Button(int32_t instance, uint8_t button, bool pressed,
                             std::deque<TBackendEvent>& out) {
  if (!m_controllers.contains(instance)) return;
  for (const TButtonInput& entry : kButtonInputs)
    if (entry.Button == button) m_keys.Button(instance, entry.Input, pressed, out);
}

// The left stick only; its full deflection is 32767 either way (-32768 counts as full).
void TSdlControllers::Axis(int32_t instance, uint8_t axis, int16_t value,
                           std::deque<TBackendEvent>& out) {
  if (!m_controllers.contains(instance)) return;
  const float position = float(value) / 32767.0f;
  if (axis == SDL_CONTROLLER_AXIS_LEFTX)
    m_keys.Stick(instance, TControllerKeys::StickX, position, out);
  if (axis == SDL_CONTROLLER_AXIS_LEFTY)
    m_keys.Stick(instance, TControllerKeys::StickY, position, out);
}

}  // namespace platform
}  // namespace quorvane

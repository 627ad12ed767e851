// The standard mapping's buttons and left stick to the platform's controller inputs.
#include "quorvane/platform/backend/web/web_gamepad.h"

namespace quorvane {
inline namespace platform {
namespace {

struct TButtonInput {
  TWebGamepads::TButton Button;
  TControllerKeys::TButton Input;
};

// Buttons without a row here, such as bit 1, are dropped and never reach m_keys.
constexpr TButtonInput kButtonInputs[] = {
    {TWebGamepads::DpadUp, TControllerKeys::DpadUp},
    {TWebGamepads::DpadDown, TControllerKeys::DpadDown},
    {TWebGamepads::DpadLeft, TControllerKeys::DpadLeft},
    {TWebGamepads::DpadRight, TControllerKeys::DpadRight},
    {TWebGamepads::A, TControllerKeys::A},
    {TWebGamepads::X, TControllerKeys::X},
    {TWebGamepads::Start, TControllerKeys::Start},
};

}  // namespace

void TWebGamepads::Sample(int pad, const TGamepadState& state, std::deque<TBackendEvent>& out) {
  // Each row's state is passed on at every sample, pressed or not, so a release gets through as
  // well as a press. Buttons = 0x1001 has bits 0 and 12 set: A and DpadUp go in as true, the other
  // five as false.
  for (const TButtonInput& entry : kButtonInputs)
    m_keys.Button(pad, entry.Input, (state.Buttons >> entry.Button) & 1u, out);
  // The stick goes on unscaled, with no dead zone applied here.
  m_keys.Stick(pad, TControllerKeys::StickX, state.StickX, out);
  m_keys.Stick(pad, TControllerKeys::StickY, state.StickY, out);
}

}  // namespace platform
}  // namespace quorvane

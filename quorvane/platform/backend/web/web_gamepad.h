// Game controllers from the Gamepad API's standard mapping, as keys (controller_keys.h): the
// page samples each controller once a refresh and hands its state here. Plain C++ with no
// browser in it, so that the mapping is tested natively.
#pragma once

#include <cstdint>
#include <deque>

#include "quorvane/platform/framework/backend.h"
#include "quorvane/platform/framework/controller_keys.h"

namespace quorvane {
inline namespace platform {

// One sample of a controller in the standard mapping.
struct TGamepadState {
  uint32_t Buttons = 0;  // bit i: button i pressed (0 A, 2 X, 9 Start, 12-15 the d-pad)
  float StickX = 0;      // the left stick, -1 (left) to 1 (right)
  float StickY = 0;      // -1 (up) to 1 (down)
};

class TWebGamepads {
 public:
  // The standard mapping's button numbers that press keys.
  enum TButton : uint8_t { A = 0, X = 2, Start = 9, DpadUp = 12, DpadDown, DpadLeft, DpadRight };

  // Which key each input presses (controller_keys.h).
  void Bind(const TControllerMap& map) { m_keys.Bind(map); }
  // The key events since controller pad's last sample, appended to out.
  void Sample(int pad, const TGamepadState& state, std::deque<TBackendEvent>& out);
  // The controller went away: every key it held is released.
  void Remove(int pad, std::deque<TBackendEvent>& out) { m_keys.Remove(pad, out); }

 private:
  TControllerKeys m_keys;
};

}  // namespace platform
}  // namespace quorvane

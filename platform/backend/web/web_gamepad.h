// Game controllers as keys, from the Gamepad API's standard mapping: the d-pad or the left
// stick as the arrows, A as End, X as Delete, Start as Escape, as on the desktop. The page
// samples each controller once a refresh and hands its state here; the form receives key
// presses and releases, a release for every press: a controller that goes away releases every
// key it held. Plain C++ with no browser in it, so that the mapping is tested natively.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace platform {

// One sample of a controller in the standard mapping.
struct TGamepadState {
  uint32_t Buttons = 0;  // bit i: button i pressed (0 A, 2 X, 9 Start, 12-15 the d-pad)
  float StickX = 0;      // the left stick, -1 (left) to 1 (right)
  float StickY = 0;      // -1 (up) to 1 (down)
};

struct TKeyChange {
  uint16_t Key = 0;
  bool Down = false;
  bool operator==(const TKeyChange&) const = default;
};

class TWebGamepads {
 public:
  // The standard mapping's button numbers that the game uses.
  enum TButton : uint8_t { A = 0, X = 2, Start = 9, DpadUp = 12, DpadDown, DpadLeft, DpadRight };

  // The stick presses an arrow beyond PressAt of its full deflection and releases it only back
  // inside ReleaseAt, so that a stick resting near one threshold does not chatter (the
  // desktop's thresholds, 16000 and 8000 of 32767).
  static constexpr float PressAt = 16000.0f / 32767.0f;
  static constexpr float ReleaseAt = 8000.0f / 32767.0f;

  // The key changes since controller pad's last sample, appended to out.
  void Sample(int pad, const TGamepadState& state, std::vector<TKeyChange>& out);
  // The controller went away: every key it held is released.
  void Remove(int pad, std::vector<TKeyChange>& out);

 private:
  void Set(uint32_t& held, int input, bool pressed, std::vector<TKeyChange>& out);

  std::map<int, uint32_t> m_held;      // per controller: one bit per input now pressing its key
  std::map<uint16_t, int> m_holders;   // per key: how many inputs hold it now
};

}  // namespace platform

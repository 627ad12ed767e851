/// @file
/// Game controllers as the keyboard's keys, the same on every backend: the program hands down
/// which key each input presses (TControllerMap), the d-pad and the left stick pressing the same
/// four. A backend hands in its controllers' button changes and stick positions; the form
/// receives key presses and releases, a release for every press: a controller that goes away
/// releases every key it held.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>

#include "quorvane/platform/framework/backend.h"

namespace quorvane {
inline namespace platform {

/// The key each input of a controller presses; 0 for one that presses none.
struct TControllerMap {
  uint16_t Up = 0;     ///< the d-pad's up, and the left stick pushed up
  uint16_t Down = 0;   ///< the d-pad's down, and the left stick pulled down
  uint16_t Left = 0;   ///< the d-pad's left, and the left stick pushed left
  uint16_t Right = 0;  ///< the d-pad's right, and the left stick pushed right
  uint16_t A = 0;      ///< the A button
  uint16_t X = 0;      ///< the X button
  uint16_t Start = 0;  ///< the Start button
};

/// Turns game controllers' buttons and sticks into key presses and releases for the form, the
/// same on every backend: a release for every press, and a key two inputs hold is released
/// when the last lets go.
class TControllerKeys {
 public:
  /// The buttons the map binds.
  enum TButton : uint8_t { DpadUp, DpadDown, DpadLeft, DpadRight, A, X, Start };
  /// The left stick's axes.
  enum TStickAxis : uint8_t { StickX, StickY };

  /// The stick presses a direction beyond PressAt of its full deflection and releases it only back
  /// inside ReleaseAt, so that a stick resting near one threshold does not chatter.
  static constexpr float PressAt = 16000.0f / 32767.0f;
  /// The deflection a pressed direction must come back inside to be released.
  static constexpr float ReleaseAt = 8000.0f / 32767.0f;

  /// Which key each input presses, bound while no key is held: until then no input presses a
  /// key.
  void Bind(const TControllerMap& map);

  /// Controllers are told apart by any number the backend keeps for each. Every call appends
  /// the key events it makes to out; a button already in the state given makes none.
  void Button(int controller, TButton button, bool pressed, std::deque<TBackendEvent>& out);
  /// position: -1 (left, up) to 1 (right, down).
  void Stick(int controller, TStickAxis axis, float position, std::deque<TBackendEvent>& out);
  /// The controller went away.
  void Remove(int controller, std::deque<TBackendEvent>& out);

 private:
  void Set(uint32_t& held, int input, bool pressed, std::deque<TBackendEvent>& out);

  std::array<uint16_t, 11> m_inputKeys{};  ///< the key of each input, by its bit in m_held
  std::map<int, uint32_t> m_held;     ///< per controller: one bit per input now pressing its key
  std::map<uint16_t, int> m_holders;  ///< per key: how many inputs hold it now
};

}  // namespace platform
}  // namespace quorvane

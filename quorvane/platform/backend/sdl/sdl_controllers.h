/// @file
/// Game controllers as keys (controller_keys.h), through SDL's game-controller mappings: SDL's
/// controllers are opened as they are plugged in and their buttons and left stick handed on.
#pragma once

#include <cstdint>
#include <deque>
#include <map>

#include "quorvane/platform/framework/backend.h"
#include "quorvane/platform/framework/controller_keys.h"

struct _SDL_GameController;
union SDL_Event;

namespace quorvane {
inline namespace platform {

/// The SDL backend's game controllers: each is opened as it is plugged in, and its buttons and
/// left stick become key events through the bound controller map. Owns the controllers it
/// opened and SDL's controller support, both given back when it goes.
class TSdlControllers {
 public:
  /// Starts SDL's game-controller support; without it (no joystick subsystem) no controller
  /// is ever seen and the game is played on the keyboard.
  TSdlControllers();
  /// Closes every controller and ends SDL's controller support if this object started it.
  ~TSdlControllers();
  TSdlControllers(const TSdlControllers&) = delete;
  TSdlControllers& operator=(const TSdlControllers&) = delete;

  /// Which key each input presses (controller_keys.h).
  void Bind(const TControllerMap& map) { m_keys.Bind(map); }
  /// Takes one SDL event if it is a controller's, appending the key events it makes to out.
  bool Take(const SDL_Event& event, std::deque<TBackendEvent>& out);

 private:
  void Open(int32_t deviceIndex);
  void Close(int32_t instance, std::deque<TBackendEvent>& out);
  void Button(int32_t instance, uint8_t button, bool pressed, std::deque<TBackendEvent>& out);
  void Axis(int32_t instance, uint8_t axis, int16_t value, std::deque<TBackendEvent>& out);

  bool m_started = false;
  std::map<int32_t, _SDL_GameController*> m_controllers;  ///< by joystick instance id
  TControllerKeys m_keys;                                 ///< by joystick instance id too
};

}  // namespace platform
}  // namespace quorvane

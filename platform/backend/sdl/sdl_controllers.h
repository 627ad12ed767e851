// Game controllers as keys, through SDL's game-controller mappings: the d-pad or the left
// stick as the arrows, A as End, X as Delete, Start as Escape. The form receives them as the
// keyboard's codes, a release for every press: when a controller is unplugged, every key it
// held is released.
#pragma once

#include <cstdint>
#include <deque>
#include <map>

#include "platform/framework/backend.h"

struct _SDL_GameController;
union SDL_Event;

namespace platform {

class TSdlControllers {
 public:
  // Starts SDL's game-controller support; without it (no joystick subsystem) no controller
  // is ever seen and the game is played on the keyboard.
  TSdlControllers();
  ~TSdlControllers();
  TSdlControllers(const TSdlControllers&) = delete;
  TSdlControllers& operator=(const TSdlControllers&) = delete;

  // Takes one SDL event if it is a controller's, appending the key events it makes to out.
  bool Take(const SDL_Event& event, std::deque<TBackendEvent>& out);

  // The left stick presses an arrow beyond PressAt and releases it only back inside
  // ReleaseAt, so that a stick resting near one threshold does not chatter.
  static constexpr int16_t PressAt = 16000;
  static constexpr int16_t ReleaseAt = 8000;

 private:
  struct TController {
    _SDL_GameController* Handle = nullptr;
    uint32_t Held = 0;  // one bit per input (TInput) now pressing its key
  };

  void Open(int32_t deviceIndex);
  void Close(int32_t instance, std::deque<TBackendEvent>& out);
  void Button(int32_t instance, uint8_t button, bool pressed, std::deque<TBackendEvent>& out);
  void Axis(int32_t instance, uint8_t axis, int16_t value, std::deque<TBackendEvent>& out);
  void Set(TController& controller, int input, bool pressed, std::deque<TBackendEvent>& out);

  bool m_started = false;
  std::map<int32_t, TController> m_controllers;  // by joystick instance id
  std::map<uint16_t, int> m_holders;             // per key: how many inputs hold it now
};

}  // namespace platform

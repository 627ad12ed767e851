/// @file
/// The keyboard as the form receives it: SDL keys as virtual-key codes, with Alt+Enter taken
/// out for the backend, which switches between full screen and a window on it.
#pragma once

#include <cstdint>
#include <deque>

#include "quorvane/platform/framework/backend.h"

namespace quorvane {
inline namespace platform {

/// The virtual-key code of an SDL key, 0 for keys the game's platform has no code for.
uint16_t VirtualKeyFromSdl(int32_t sdlKeycode);

/// Takes Alt+Enter out of the key events. Neither key of it reaches the form, press or
/// release, so the form's view of the keyboard is as if it had not been pressed. An Alt press
/// is held back until the next key event shows whether Enter follows: another key, or Alt's
/// own release, lets it through first.
class TAltEnterFilter {
 public:
  /// Appends to out what the form receives for one key event (repeat: an automatic repeat);
  /// true when the event was the Enter of an Alt+Enter.
  bool Take(const TBackendEvent& key, bool repeat, std::deque<TBackendEvent>& out);

 private:
  enum class TAlt { Up, HeldBack, Delivered, Consumed };

  bool TakeAlt(const TBackendEvent& key, bool repeat, std::deque<TBackendEvent>& out);
  void DeliverHeldAlt(std::deque<TBackendEvent>& out);

  TAlt m_alt = TAlt::Up;
  TBackendEvent m_heldAlt;
  bool m_enterConsumed = false;  ///< the Enter held now was an Alt+Enter: its release goes too
};

}  // namespace platform
}  // namespace quorvane

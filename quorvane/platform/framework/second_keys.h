/// @file
/// Keys that press another key, for keyboards that lack it (a laptop without End takes Space in
/// its place): the game hands down the pairs, and a backend passes each key event of its
/// keyboard through one TSecondKeys before queueing it, so that the form only ever sees the key
/// pressed. The same on every backend that has a real keyboard.
#pragma once

#include <cstdint>
#include <map>
#include <span>

#include "quorvane/platform/framework/backend.h"

namespace quorvane {
inline namespace platform {

/// One pair: Key also presses Presses; the form receives Presses, never Key.
struct TSecondKey {
  uint16_t Key = 0;      ///< the second key, as the keyboard gives it
  uint16_t Presses = 0;  ///< the key the form receives in its place
};

/// Turns the keyboard's key events into the keys they press, holding a key pressed by two keys
/// until the last of them is released.
class TSecondKeys {
 public:
  /// The pairs, bound while no key is held.
  void Bind(std::span<const TSecondKey> keys);

  /// Turns a key event into the one the form receives; false when the form receives none: the
  /// release of one of two keys that press the same key while the other stays down, so that
  /// the key pressed is held as long as either is. Other events pass untouched.
  bool Take(TBackendEvent& event);

 private:
  uint16_t Pressed(uint16_t key) const;

  std::map<uint16_t, uint16_t> m_pairs;  ///< the second key, and the key it presses
  std::map<uint16_t, uint16_t> m_held;   ///< each key held now, and the key it pressed
};

}  // namespace platform
}  // namespace quorvane

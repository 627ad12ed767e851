// Second keys: key events turned into the keys they press, with the releases held back while
// another key still holds the same one.
#include "quorvane/platform/framework/second_keys.h"

namespace quorvane {
inline namespace platform {

void TSecondKeys::Bind(std::span<const TSecondKey> keys) {
  m_pairs.clear();
  for (const TSecondKey& key : keys) m_pairs[key.Key] = key.Presses;
}

uint16_t TSecondKeys::Pressed(uint16_t key) const {
  const auto pair = m_pairs.find(key);
  return pair == m_pairs.end() ? key : pair->second;
}

bool TSecondKeys::Take(TBackendEvent& event) {
  if (event.Kind != TBackendEvent::KeyDown && event.Kind != TBackendEvent::KeyUp) return true;
  const uint16_t key = event.Key;
  if (event.Kind == TBackendEvent::KeyDown) {
    event.Key = Pressed(key);
    m_held[key] = event.Key;
    return true;
  }
  // A key held since before the pairs were bound releases what it pressed then.
  const auto held = m_held.find(key);
  event.Key = held == m_held.end() ? Pressed(key) : held->second;
  if (held != m_held.end()) m_held.erase(held);
  for (const auto& [other, pressed] : m_held)
    if (pressed == event.Key) return false;
  return true;
}

}  // namespace platform
}  // namespace quorvane

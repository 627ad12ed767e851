// The page's keyboard as the form receives it: KeyboardEvent.code names to virtual-key codes,
// the same keys the desktop maps, and which of them the page keeps from the browser (the keys
// the game plays with). Plain C++ with no browser in it, so that the table is tested natively.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace quorvane {
inline namespace platform {

struct TWebKey {
  uint16_t Key = 0;  // the virtual-key code; 0 for keys the platform has no code for
  // The browser's default action (scrolling the page, moving the focus...) is stopped.
  bool StopsDefault = false;
};

// The key of a KeyboardEvent's code ("ArrowLeft", "KeyA", "Digit7", "F5", "Delete"...), which
// names the key's place whatever the keyboard layout, as the desktop's key codes do. Only
// playKeys stop the browser's default: every other key keeps its browser action (F5 reloads,
// Tab moves on).
TWebKey WebKeyFromCode(std::string_view code, std::span<const uint16_t> playKeys);

}  // namespace platform
}  // namespace quorvane

// The page's keyboard as the form receives it: KeyboardEvent.code names to virtual-key codes,
// the same keys the desktop maps, and which of them the page keeps from the browser. Plain C++
// with no browser in it, so that the table is tested natively.
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

struct TWebKey {
  uint16_t Key = 0;  // the virtual-key code; 0 for keys the platform has no code for
  // The browser's default action (scrolling the page, moving the focus...) is stopped: the
  // keys the game plays with.
  bool StopsDefault = false;
};

// The key of a KeyboardEvent's code ("ArrowLeft", "KeyA", "Digit7", "F5", "Delete"...), which
// names the key's place whatever the keyboard layout, as the desktop's key codes do.
TWebKey WebKeyFromCode(std::string_view code);

}  // namespace platform

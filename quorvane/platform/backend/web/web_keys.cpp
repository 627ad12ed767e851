// KeyboardEvent.code names to virtual-key codes: letters, digits and function keys by their
// place in the name, the rest by a table.
#include "quorvane/platform/backend/web/web_keys.h"

#include <algorithm>

#include "quorvane/platform/framework/messages.h"

namespace quorvane {
inline namespace platform {
namespace {

struct TNamedKey {
  std::string_view Code;
  uint16_t Key;
};

constexpr TNamedKey kNamedKeys[] = {
    {"Backspace", VK_BACK},
    {"Tab", VK_TAB},
    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN},
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"Pause", VK_PAUSE},
    {"CapsLock", VK_CAPITAL},
    {"Escape", VK_ESCAPE},
    {"Space", VK_SPACE},
    {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},
    {"End", VK_END},
    {"Home", VK_HOME},
    {"ArrowLeft", VK_LEFT},
    {"ArrowUp", VK_UP},
    {"ArrowRight", VK_RIGHT},
    {"ArrowDown", VK_DOWN},
    {"Insert", VK_INSERT},
    {"Delete", VK_DELETE},
};

// The number that ends a code with the given prefix ("F" and "12" in "F12"), or -1.
int NumberAfter(std::string_view code, std::string_view prefix) {
  if (!code.starts_with(prefix) || code.size() == prefix.size() || code.size() > prefix.size() + 2)
    return -1;
  int number = 0;
  for (const char digit : code.substr(prefix.size())) {
    if (digit < '0' || digit > '9') return -1;
    number = number * 10 + (digit - '0');
  }
  return number;
}

// The key code of a KeyboardEvent's code, 0 for none.
uint16_t KeyFromCode(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return uint16_t(code[3]);
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return uint16_t(code[5]);
  if (const int f = NumberAfter(code, "F"); f >= 1 && f <= 12) return uint16_t(VK_F1 + f - 1);
  for (const TNamedKey& named : kNamedKeys)
    if (named.Code == code) return named.Key;
  return 0;
}

}  // namespace

TWebKey WebKeyFromCode(std::string_view code, std::span<const uint16_t> playKeys) {
  const uint16_t key = KeyFromCode(code);
  return {.Key = key,
          .StopsDefault =
              key != 0 && std::find(playKeys.begin(), playKeys.end(), key) != playKeys.end()};
}

}  // namespace platform
}  // namespace quorvane

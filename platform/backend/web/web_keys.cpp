// KeyboardEvent.code names to virtual-key codes: letters, digits and function keys by their
// place in the name, the rest by a table.
#include "platform/backend/web/web_keys.h"

#include "platform/framework/messages.h"

namespace platform {
namespace {

struct TNamedKey {
  std::string_view Code;
  uint16_t Key;
  bool StopsDefault;
};

// The keys the game plays with (arrows, End, Delete, Escape) keep the page from scrolling or
// leaving; every other key keeps its browser action (F5 reloads, Tab moves on).
constexpr TNamedKey kNamedKeys[] = {
    {"Backspace", VK_BACK, false},     {"Tab", VK_TAB, false},
    {"Enter", VK_RETURN, false},       {"NumpadEnter", VK_RETURN, false},
    {"ShiftLeft", VK_SHIFT, false},    {"ShiftRight", VK_SHIFT, false},
    {"ControlLeft", VK_CONTROL, false}, {"ControlRight", VK_CONTROL, false},
    {"AltLeft", VK_MENU, false},       {"AltRight", VK_MENU, false},
    {"Pause", VK_PAUSE, false},        {"CapsLock", VK_CAPITAL, false},
    {"Escape", VK_ESCAPE, true},       {"Space", VK_SPACE, false},
    {"PageUp", VK_PRIOR, false},       {"PageDown", VK_NEXT, false},
    {"End", VK_END, true},             {"Home", VK_HOME, false},
    {"ArrowLeft", VK_LEFT, true},      {"ArrowUp", VK_UP, true},
    {"ArrowRight", VK_RIGHT, true},    {"ArrowDown", VK_DOWN, true},
    {"Insert", VK_INSERT, false},      {"Delete", VK_DELETE, true},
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

}  // namespace

TWebKey WebKeyFromCode(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return {.Key = uint16_t(code[3])};
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return {.Key = uint16_t(code[5])};
  if (const int f = NumberAfter(code, "F"); f >= 1 && f <= 12)
    return {.Key = uint16_t(VK_F1 + f - 1)};
  for (const TNamedKey& named : kNamedKeys)
    if (named.Code == code) return {.Key = named.Key, .StopsDefault = named.StopsDefault};
  return {};
}

}  // namespace platform

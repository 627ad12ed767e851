// The page's key names to the form's key codes, and which keys the page keeps from the browser:
// those it is handed as the keys a game plays with.
#include "quorvane/platform/backend/web/web_keys.h"

#include <gtest/gtest.h>

#include "quorvane/platform/framework/messages.h"

namespace quorvane {
inline namespace platform {
namespace {

struct TKeyCase {
  const char* Code;
  uint16_t Key;
  bool StopsDefault;
};

// The keys a game plays with, as one would hand them down.
constexpr uint16_t kPlayKeys[] = {VK_ESCAPE, VK_END, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_DELETE};

constexpr TKeyCase kKeyCases[] = {
    // The play keys, which must not scroll the page.
    {"ArrowLeft", VK_LEFT, true},
    {"ArrowUp", VK_UP, true},
    {"ArrowRight", VK_RIGHT, true},
    {"ArrowDown", VK_DOWN, true},
    {"End", VK_END, true},
    {"Delete", VK_DELETE, true},
    {"Escape", VK_ESCAPE, true},
    // The rest as the desktop maps them, with the browser's own actions left alone.
    {"KeyA", 'A', false},
    {"KeyZ", 'Z', false},
    {"Digit0", '0', false},
    {"Digit9", '9', false},
    {"F1", VK_F1, false},
    {"F5", VK_F1 + 4, false},
    {"F12", VK_F1 + 11, false},
    {"Enter", VK_RETURN, false},
    {"NumpadEnter", VK_RETURN, false},
    {"ShiftRight", VK_SHIFT, false},
    {"ControlLeft", VK_CONTROL, false},
    {"AltRight", VK_MENU, false},
    {"Space", VK_SPACE, false},
    {"Tab", VK_TAB, false},
    {"Backspace", VK_BACK, false},
    {"Home", VK_HOME, false},
    {"PageUp", VK_PRIOR, false},
    {"PageDown", VK_NEXT, false},
    {"Insert", VK_INSERT, false},
    {"Pause", VK_PAUSE, false},
    {"CapsLock", VK_CAPITAL, false},
    // Keys the platform has no code for, and names that are no key.
    {"F13", 0, false},
    {"F0", 0, false},
    {"F", 0, false},
    {"F1x", 0, false},
    {"Key", 0, false},
    {"Keya", 0, false},
    {"KeyAB", 0, false},
    {"Digit", 0, false},
    {"Numpad5", 0, false},
    {"MetaLeft", 0, false},
    {"arrowleft", 0, false},
    {"", 0, false},
};

TEST(WebKeysTest, EveryCodeMapsLikeTheDesktop) {
  for (const TKeyCase& c : kKeyCases) {
    const TWebKey key = WebKeyFromCode(c.Code, kPlayKeys);
    EXPECT_EQ(key.Key, c.Key) << c.Code;
    EXPECT_EQ(key.StopsDefault, c.StopsDefault) << c.Code;
    const TWebKey withoutPlayKeys = WebKeyFromCode(c.Code, {});
    EXPECT_EQ(withoutPlayKeys.Key, c.Key) << c.Code;
    EXPECT_FALSE(withoutPlayKeys.StopsDefault) << c.Code << " stops without being a play key";
  }
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

// The SDL backend on SDL's dummy video driver: a game controller fed through SDL's virtual
// joystick reaches the form as the keys it was handed, and Alt+Enter switches the window between
// full screen and the whole-factor window without reaching the form.
#include "quorvane/platform/backend/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "quorvane/platform/backend/sdl/sdl_display.h"
#include "quorvane/platform/framework/application.h"
#include "quorvane/platform/framework/forms.h"
#include "quorvane/platform/framework/game_interface.h"

namespace quorvane {
inline namespace platform {
namespace {

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }

  // The key events the backend hands out now, as text: "+37" a press of 37, "-37" a release.
  static std::string TakeKeys(TSdlBackend& backend) {
    std::string keys;
    TBackendEvent event;
    while (backend.PollEvent(event)) {
      if (event.Kind == TBackendEvent::KeyDown) keys += "+" + std::to_string(event.Key);
      if (event.Kind == TBackendEvent::KeyUp) keys += "-" + std::to_string(event.Key);
    }
    return keys;
  }
};

// A virtual joystick with a standard controller's buttons and axes, mapped by SDL as one.
class VirtualController {
 public:
  VirtualController() {
    m_index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
    EXPECT_GE(m_index, 0) << SDL_GetError();
    m_joystick = SDL_JoystickOpen(m_index);
    EXPECT_NE(m_joystick, nullptr) << SDL_GetError();
  }
  ~VirtualController() { Unplug(); }

  void Button(SDL_GameControllerButton button, bool pressed) {
    SDL_JoystickSetVirtualButton(m_joystick, button, pressed ? SDL_PRESSED : SDL_RELEASED);
    SDL_JoystickUpdate();
  }
  void Axis(SDL_GameControllerAxis axis, int16_t value) {
    SDL_JoystickSetVirtualAxis(m_joystick, axis, value);
    SDL_JoystickUpdate();
  }
  void Unplug() {
    if (m_joystick == nullptr) return;
    SDL_JoystickClose(m_joystick);
    SDL_JoystickDetachVirtual(m_index);
    m_joystick = nullptr;
  }

 private:
  int m_index = -1;
  SDL_Joystick* m_joystick = nullptr;
};

// The controller's keys as a program hands them down: the arrows, and letters for the buttons.
TGameInterface ControllerGame() {
  TGameInterface game;
  game.Controller = {.Up = VK_UP,
                     .Down = VK_DOWN,
                     .Left = VK_LEFT,
                     .Right = VK_RIGHT,
                     .A = 'J',
                     .X = 'K',
                     .Start = 'P'};
  return game;
}
const std::string Left = std::to_string(VK_LEFT), Up = std::to_string(VK_UP),
                  Right = std::to_string(VK_RIGHT), Down = std::to_string(VK_DOWN),
                  ButtonA = std::to_string('J'), ButtonX = std::to_string('K'),
                  Start = std::to_string('P');

TEST_F(SdlBackendTest, ControllerButtonsArriveAsTheKeyboardsKeys) {
  TSdlBackend backend;
  backend.UseGameInterface(ControllerGame());
  VirtualController pad;
  TakeKeys(backend);
  const struct {
    SDL_GameControllerButton Button;
    const std::string& Key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Left},   {SDL_CONTROLLER_BUTTON_DPAD_UP, Up},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Right}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Down},
      {SDL_CONTROLLER_BUTTON_A, ButtonA},        {SDL_CONTROLLER_BUTTON_X, ButtonX},
      {SDL_CONTROLLER_BUTTON_START, Start},
  };
  for (const auto& test : cases) {
    pad.Button(test.Button, true);
    EXPECT_EQ(TakeKeys(backend), "+" + test.Key) << test.Key;
    pad.Button(test.Button, false);
    EXPECT_EQ(TakeKeys(backend), "-" + test.Key) << test.Key;
  }
  pad.Button(SDL_CONTROLLER_BUTTON_B, true);
  pad.Button(SDL_CONTROLLER_BUTTON_Y, true);
  EXPECT_EQ(TakeKeys(backend), "") << "B and Y press nothing";
}

TEST_F(SdlBackendTest, StickPressesAnArrowBeyondItsDeadZoneWithoutChattering) {
  TSdlBackend backend;
  backend.UseGameInterface(ControllerGame());
  VirtualController pad;
  TakeKeys(backend);
  // The thresholds in SDL's units: full deflection is 32767.
  const int16_t press = int16_t(std::lround(TControllerKeys::PressAt * 32767) + 1),
                release = int16_t(std::lround(TControllerKeys::ReleaseAt * 32767));
  const struct {
    SDL_GameControllerAxis Axis;
    int16_t Value;
    std::string Keys;
  } steps[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, int16_t(press - 2), ""},  // inside the dead zone
      {SDL_CONTROLLER_AXIS_LEFTX, press, "+" + Right},
      {SDL_CONTROLLER_AXIS_LEFTX, int16_t(press - 2), ""},  // wobbling at the threshold
      {SDL_CONTROLLER_AXIS_LEFTX, press, ""},
      {SDL_CONTROLLER_AXIS_LEFTX, int16_t(release + 1), ""},
      {SDL_CONTROLLER_AXIS_LEFTX, release, "-" + Right},
      {SDL_CONTROLLER_AXIS_LEFTX, int16_t(-press), "+" + Left},
      {SDL_CONTROLLER_AXIS_LEFTX, press, "-" + Left + "+" + Right},  // flicked across
      {SDL_CONTROLLER_AXIS_LEFTX, 0, "-" + Right},
      {SDL_CONTROLLER_AXIS_LEFTY, int16_t(-press), "+" + Up},
      {SDL_CONTROLLER_AXIS_LEFTY, 0, "-" + Up},
      {SDL_CONTROLLER_AXIS_LEFTY, 32767, "+" + Down},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, "-" + Down + "+" + Up},
      {SDL_CONTROLLER_AXIS_RIGHTX, 32767, ""},  // the right stick does nothing
  };
  for (const auto& step : steps) {
    pad.Axis(step.Axis, step.Value);
    EXPECT_EQ(TakeKeys(backend), step.Keys) << "axis " << step.Axis << " at " << step.Value;
  }
}

TEST_F(SdlBackendTest, DpadAndStickHoldingOneArrowPressAndReleaseItOnce) {
  TSdlBackend backend;
  backend.UseGameInterface(ControllerGame());
  VirtualController pad;
  TakeKeys(backend);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  EXPECT_EQ(TakeKeys(backend), "+" + Right);
  pad.Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  EXPECT_EQ(TakeKeys(backend), "") << "the stick still holds it";
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  EXPECT_EQ(TakeKeys(backend), "-" + Right);
}

TEST_F(SdlBackendTest, UnpluggingReleasesEveryKeyTheControllerHeld) {
  TSdlBackend backend;
  backend.UseGameInterface(ControllerGame());
  VirtualController pad;
  TakeKeys(backend);
  pad.Button(SDL_CONTROLLER_BUTTON_A, true);
  pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  EXPECT_EQ(TakeKeys(backend), "+" + ButtonA + "+" + Left);
  pad.Unplug();
  EXPECT_EQ(TakeKeys(backend), "-" + Left + "-" + ButtonA);
}

// SDL's keyboard events as the keyboard makes them.
void PushKey(SDL_Keycode key, bool down, uint16_t mod) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  SDL_PushEvent(&e);
}

void PushAltEnter() {
  PushKey(SDLK_LALT, true, KMOD_LALT);
  PushKey(SDLK_RETURN, true, KMOD_LALT);
  PushKey(SDLK_RETURN, false, KMOD_LALT);
  PushKey(SDLK_LALT, false, KMOD_NONE);
}

// The keyboard's keys pass through the game's second keys: Space reaches the form as the key it
// presses, and other keys as themselves.
TEST_F(SdlBackendTest, SecondKeysReachTheFormAsTheKeyTheyPress) {
  TSdlBackend backend;
  TGameInterface game;
  game.SecondKeys = {{.Key = VK_SPACE, .Presses = VK_END}};
  backend.UseGameInterface(game);
  TakeKeys(backend);
  PushKey(SDLK_SPACE, true, KMOD_NONE);
  PushKey(SDLK_RIGHT, true, KMOD_NONE);
  PushKey(SDLK_SPACE, false, KMOD_NONE);
  PushKey(SDLK_RIGHT, false, KMOD_NONE);
  const std::string End = std::to_string(VK_END);
  EXPECT_EQ(TakeKeys(backend), "+" + End + "+" + Right + "-" + End + "-" + Right);
}

struct TWindowState {
  bool FullScreen = false;
  int Width = 0, Height = 0;
};

TWindowState WindowOf(TSdlBackend& backend) {
  SDL_Window* window = static_cast<TSdlDisplay&>(backend.DisplayOutput()).Window();
  TWindowState state{.FullScreen =
                         (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0};
  SDL_GetWindowSize(window, &state.Width, &state.Height);
  return state;
}

TEST_F(SdlBackendTest, AltEnterSwitchesBetweenFullScreenAndTheWholeFactorWindow) {
  SDL_Rect desktop;
  TSdlBackend backend;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &desktop), 0) << SDL_GetError();
  const int factor = std::max(std::min(desktop.w / 320, desktop.h / 200), 1);
  backend.DisplayOutput().SetDisplayMode(320, 200);
  TWindowState window = WindowOf(backend);
  EXPECT_TRUE(window.FullScreen);
  PushKey(SDLK_RIGHT, true, KMOD_NONE);
  PushAltEnter();
  PushKey(SDLK_RIGHT, false, KMOD_NONE);
  EXPECT_EQ(TakeKeys(backend), "+" + Right + "-" + Right) << "Alt and Enter reach nobody";
  window = WindowOf(backend);
  EXPECT_FALSE(window.FullScreen);
  EXPECT_EQ(window.Width, 320 * factor);
  EXPECT_EQ(window.Height, 200 * factor);
  PushAltEnter();
  EXPECT_EQ(TakeKeys(backend), "");
  EXPECT_TRUE(WindowOf(backend).FullScreen);
}

TEST_F(SdlBackendTest, WindowedStartShowsTheDisplayInAWindow) {
  TSdlBackend backend({.Windowed = true});
  backend.DisplayOutput().SetDisplayMode(640, 480);
  EXPECT_FALSE(WindowOf(backend).FullScreen);
  EXPECT_EQ(WindowOf(backend).Width % 640, 0);
  PushAltEnter();
  TakeKeys(backend);
  EXPECT_TRUE(WindowOf(backend).FullScreen);
  backend.DisplayOutput().RestoreDisplayMode();
  EXPECT_FALSE(WindowOf(backend).FullScreen);
}

// A form made in code has no caption: its window carries the program's title, as message boxes
// do, until the form names one of its own.
TEST_F(SdlBackendTest, TheWindowShowsTheFormsCaptionOrElseTheProgramsTitle) {
  TSdlBackend backend;
  const TBackendInstallation installed{backend};
  Application = new TApplication();
  Application->SetTitle("Program");
  TForm* form = nullptr;
  Application->CreateForm(form);
  backend.ShowForm(*form);
  SDL_Window* window = static_cast<TSdlDisplay&>(backend.DisplayOutput()).Window();
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Program");
  form->SetCaption("Form");
  backend.UpdateForm(*form);
  EXPECT_STREQ(SDL_GetWindowTitle(window), "Form");
  Free(Application);
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

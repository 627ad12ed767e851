// The SDL backend on SDL's dummy video driver: a game controller fed through SDL's virtual
// joystick reaches the form as the keys it was handed, and Alt+Enter switches the window between
// full screen and the whole-factor window without reaching the form.
#include "quorvane/platform/backend/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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

// The pointer's and the keyboard's text, as the backend hands them out: "move 100,50",
// "down0 100,50", "wheel -120", "char 233".
std::string TakeInput(TSdlBackend& backend) {
  std::string input;
  TBackendEvent event;
  while (backend.PollEvent(event)) {
    const std::string at = " " + std::to_string(event.X) + "," + std::to_string(event.Y);
    if (!input.empty()) input += "; ";
    switch (event.Kind) {
      case TBackendEvent::PointerMove: input += "move" + at; break;
      case TBackendEvent::PointerDown: input += "down" + std::to_string(event.Button) + at; break;
      case TBackendEvent::PointerUp: input += "up" + std::to_string(event.Button) + at; break;
      case TBackendEvent::Wheel: input += "wheel " + std::to_string(event.WheelDelta); break;
      case TBackendEvent::Typed: input += "char " + std::to_string(event.Character); break;
      default: input += "other"; break;
    }
  }
  return input;
}

void PushMouse(uint32_t type, int x, int y, uint8_t button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

// The window's points reach the program as the display's pixels, through the whole factor the
// window shows it at; the bars around it and points past the window give the nearest edge.
TEST_F(SdlBackendTest, ThePointerArrivesInTheDisplaysPixelsThroughTheScale) {
  TSdlBackend backend({.Windowed = true});
  backend.DisplayOutput().SetDisplayMode(320, 200);
  const std::vector<uint8_t> frame(320 * 200);
  backend.DisplayOutput().Present(frame.data(), 320, 200, 320, TPalette{});
  const int factor = WindowOf(backend).Width / 320;
  ASSERT_GE(factor, 1);
  TakeInput(backend);
  PushMouse(SDL_MOUSEMOTION, 100 * factor + factor - 1, 50 * factor);
  PushMouse(SDL_MOUSEBUTTONDOWN, 319 * factor, 199 * factor + factor - 1);
  PushMouse(SDL_MOUSEBUTTONUP, -5, 100000, SDL_BUTTON_RIGHT);
  PushMouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_X1);  // a button the form has no name for
  EXPECT_EQ(TakeInput(backend), "move 100,50; down0 319,199; up1 0,199");
}

TEST_F(SdlBackendTest, TheWheelAndTypedTextArriveAsTheyWereMeant) {
  TSdlBackend backend({.Windowed = true});
  TakeInput(backend);
  for (const auto& [turn, direction] : {std::pair<float, uint32_t>{1.0f, SDL_MOUSEWHEEL_NORMAL},
                                        {1.0f, SDL_MOUSEWHEEL_FLIPPED},
                                        {0.25f, SDL_MOUSEWHEEL_NORMAL},
                                        {0.001f, SDL_MOUSEWHEEL_NORMAL}}) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseY = turn;
    e.wheel.y = int(turn);
    e.wheel.direction = direction;
    SDL_PushEvent(&e);
  }
  // What an input method hands over; a broken character and a control are dropped.
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s",
                "\xc3\xa9"
                "a"
                "\xc3"
                "\x1b"
                "\xf0\x9f\x98\x80");
  SDL_PushEvent(&text);
  EXPECT_EQ(TakeInput(backend), "wheel 120; wheel -120; wheel 30; char 233; char 97; char 128512");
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

// The pointer and typed characters, from the backend's events to the form's handlers: the
// buttons held travel with every message, the wheel turns where the pointer was last, and a
// character reaches OnKeyPress apart from the key events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "application_fixture.h"
#include "quorvane/platform/framework/forms.h"

namespace {

using namespace quorvane;

// Pushes input events into the headless backend and compares what the form's handlers log with the
// expected lines. Deliver queues the events, lets ProcessMessages carry them to the form and
// returns the log. A pointer line holds the kind, the button number, the shift set as a decimal
// bit mask and the position, so "down b1 s24 12,22" is button 1 with bits 8 and 16 set at (12,
// 22). The log is never cleared, so a second Deliver in a test would return the earlier lines as
// well.
class InputForm : public TForm {
 public:
  explicit InputForm(TComponent* owner) : TForm(owner) {
    OnMouseDown = TMouseEvent([this](TObject*, TMouseButton button, TShiftState shift, int32_t x,
                                     int32_t y) { Log("down", button, shift, x, y); },
                              this, "MouseDown");
    OnMouseUp = TMouseEvent([this](TObject*, TMouseButton button, TShiftState shift, int32_t x,
                                   int32_t y) { Log("up", button, shift, x, y); },
                            this, "MouseUp");
    // Moves and wheel turns carry no button, so they log a fixed 0; "b0" on those lines does not
    // mean the left button.
    OnMouseMove = TMouseMoveEvent(
        [this](TObject*, TShiftState shift, int32_t x, int32_t y) { Log("move", 0, shift, x, y); },
        this, "MouseMove");
    OnMouseWheel = TMouseWheelEvent(
        [this](TObject*, TShiftState shift, int32_t delta, TPoint at) {
          Log("wheel " + std::to_string(delta), 0, shift, at.X, at.Y);
        },
        this, "MouseWheel");
    OnKeyPress = TKeyPressEvent(
        [this](TObject*, char32_t& key) { log.push_back("char " + std::to_string(key)); }, this,
        "KeyPress");
    OnKeyDown = TKeyEvent([this](TObject*, uint16_t& key,
                                 TShiftState) { log.push_back("key " + std::to_string(key)); },
                          this, "KeyDown");
  }

  void Log(const std::string& what, int button, TShiftState shift, int32_t x, int32_t y) {
    log.push_back(what + " b" + std::to_string(button) + " s" + std::to_string(shift) + " " +
                  std::to_string(x) + "," + std::to_string(y));
  }

  std::vector<std::string> log;
};

class FormInput : public ApplicationFixture {
 protected:
  void SetUp() override {
    ApplicationFixture::SetUp();
    // Must follow the base SetUp, which creates Application; the call sets form through the
    // reference.
    Application->CreateForm(form);
  }

  // An empty list still runs the loop, which delivers messages that a test has posted itself.
  std::vector<std::string> Deliver(std::initializer_list<TBackendEvent> events) {
    for (const TBackendEvent& event : events) backend.Push(event);
    Application->ProcessMessages();
    return form->log;
  }

  InputForm* form = nullptr;
};

// Events bring only the keys in their Shift; the button bits build up from earlier presses. A
// press counts its own button and a release no longer does: the left press logs 1 + 8 = 9, and the
// left release logs 16 after 24 were held. The ssShift of the first press is gone by the second,
// so keys are not carried over.
TEST_F(FormInput, ButtonsHeldComeWithEveryPointerMessage) {
  EXPECT_THAT(
      Deliver(
          {{.Kind = TBackendEvent::PointerMove, .X = 10, .Y = 20},
           {.Kind = TBackendEvent::PointerDown, .Shift = ssShift, .X = 11, .Y = 21},
           {.Kind = TBackendEvent::PointerDown, .X = 12, .Y = 22, .Button = TBackendEvent::Right},
           {.Kind = TBackendEvent::PointerMove, .Shift = ssCtrl, .X = 639, .Y = 479},
           {.Kind = TBackendEvent::PointerUp, .X = 639, .Y = 479},
           {.Kind = TBackendEvent::PointerUp, .X = 0, .Y = 0, .Button = TBackendEvent::Right},
           {.Kind = TBackendEvent::PointerDown, .X = 5, .Y = 6, .Button = TBackendEvent::Middle},
           {.Kind = TBackendEvent::PointerMove, .X = 7, .Y = 8}}),
      testing::ElementsAre("move b0 s0 10,20",
                           "down b0 s9 11,21",     // ssShift | ssLeft
                           "down b1 s24 12,22",    // ssLeft | ssRight
                           "move b0 s28 639,479",  // ssCtrl | ssLeft | ssRight
                           "up b0 s16 639,479",    // the left button no longer held
                           "up b1 s0 0,0",         //
                           "down b2 s32 5,6",      // ssMiddle
                           "move b0 s32 7,8"));
}

// The wheel events give no position, so 300,200 can come only from the move before them. A delta
// of 40, a third of WHEEL_DELTA, must arrive as it is, neither rounded nor saved up.
TEST_F(FormInput, TheWheelTurnsWhereThePointerWasLastEitherWay) {
  EXPECT_THAT(
      Deliver({{.Kind = TBackendEvent::PointerMove, .X = 300, .Y = 200},
               {.Kind = TBackendEvent::Wheel, .WheelDelta = WHEEL_DELTA},
               {.Kind = TBackendEvent::Wheel, .Shift = ssAlt, .WheelDelta = -3 * WHEEL_DELTA},
               {.Kind = TBackendEvent::Wheel, .WheelDelta = 40}}),
      testing::ElementsAre("move b0 s0 300,200", "wheel 120 b0 s0 300,200",
                           "wheel -360 b0 s2 300,200", "wheel 40 b0 s0 300,200"));
}

// The key press adds no character of its own: "char 65" comes from the Typed event. The last
// character, 128512, does not fit in 16 bits and must arrive as one value, not as a surrogate
// pair.
TEST_F(FormInput, CharactersComeApartFromKeysInTheOrderTyped) {
  EXPECT_THAT(Deliver({{.Kind = TBackendEvent::KeyDown, .Key = 'A', .Shift = ssShift},
                       {.Kind = TBackendEvent::Typed, .Character = U'A'},
                       {.Kind = TBackendEvent::Typed, .Character = U'é'},
                       {.Kind = TBackendEvent::Typed, .Character = U'\U0001F600'}}),
              testing::ElementsAre("key 65", "char 65", "char 233", "char 128512"));
}

// Messages posted by a program of its own, as a Windows program would post them, reach the same
// handlers with negative points intact.
TEST_F(FormInput, PointParamsKeepSignedCoordinates) {
  // -32768 and 32767 are the limits of a signed 16-bit half; without sign extension, -1 would come
  // back as 65535.
  for (const auto& [x, y] : {std::pair{0, 0}, {-1, -32768}, {32767, 479}, {-300, 12}}) {
    const intptr_t param = PointParam(x, y);
    EXPECT_EQ(PointParamX(param), x);
    EXPECT_EQ(PointParamY(param), y);
  }
  // Posted straight to the form's window, with no backend event, so the 8 in the log is the ssLeft
  // given here.
  Application->PostMessage(form->Handle(), WM_MOUSEMOVE, ssLeft, PointParam(-5, 7));
  EXPECT_THAT(Deliver({}), testing::ElementsAre("move b0 s8 -5,7"));
}

}  // namespace

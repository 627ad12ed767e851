// The pointer and typed text in a script: each line reaches the program's form as the player's
// own input would, and a point the display does not hold ends the line with the script's error.
#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

#include "quorvane/platform/backend/headless/script_runner.h"
#include "quorvane/platform/framework/application.h"
#include "quorvane/platform/framework/forms.h"

using namespace quorvane;

namespace {

// The handlers below capture nothing, so they write to this shared log. It outlives a single test,
// which is why SetUp empties it.
std::vector<std::string> g_log;

class PointerForm : public TForm {
 public:
  explicit PointerForm(TComponent* owner) : TForm(owner) {
    // The second test relies on this size: until a display mode is set, 319,239 is the last point
    // a script may name.
    SetBounds(0, 0, 320, 240);
    OnMouseMove = TMouseMoveEvent(
        [](TObject*, TShiftState shift, int32_t x, int32_t y) {
          // The shift state is logged as a plain number, so a held button shows: 0 with none down,
          // 8 for the move between "mousedown" and "mouseup".
          g_log.push_back("move " + std::to_string(shift) + " " + std::to_string(x) + "," +
                          std::to_string(y));
        },
        this, "MouseMove");
    OnMouseDown = TMouseEvent(
        [](TObject*, TMouseButton button, TShiftState, int32_t x, int32_t y) {
          g_log.push_back("down " + std::to_string(button) + " " + std::to_string(x) + "," +
                          std::to_string(y));
        },
        this, "MouseDown");
    OnMouseUp = TMouseEvent([](TObject*, TMouseButton button, TShiftState, int32_t,
                               int32_t) { g_log.push_back("up " + std::to_string(button)); },
                            this, "MouseUp");
    OnMouseWheel = TMouseWheelEvent(
        [](TObject*, TShiftState, int32_t delta, TPoint at) {
          g_log.push_back("wheel " + std::to_string(delta) + " at " + std::to_string(at.X));
        },
        this, "MouseWheel");
    // The key is a whole code point, not a UTF-8 byte, and is logged in decimal: ë gives one
    // entry, 235, and 😀 one entry, 128512.
    OnKeyPress = TKeyPressEvent(
        [](TObject*, char32_t& key) { g_log.push_back("char " + std::to_string(key)); }, this,
        "KeyPress");
  }
};

class ScriptInput : public ::testing::Test {
 protected:
  void SetUp() override {
    g_log.clear();
    TProgram program{.Title = "Pointer", .CreateForms = [] {
                       PointerForm* form = nullptr;
                       Application->CreateForm(form);
                     }};
    runner = std::make_unique<TScriptRunner>(backend, out, program);
    runner->RunLine("show");
  }

  // The script's error for the line, or "" when it ran.
  std::string Refusal(const std::string& line) {
    // Only the script's own error becomes text; an exception of another type escapes and fails the
    // test.
    try {
      runner->RunLine(line);
      return "";
    } catch (const TScriptError& e) {
      return e.what();
    }
  }

  // The order of these members matters: they are destroyed in reverse, so the runner goes before
  // the stream and backend it was given, and the installation ends before its backend does.
  THeadlessBackend backend;
  const TBackendInstallation installed{backend};
  std::ostringstream out;
  std::unique_ptr<TScriptRunner> runner;
};

TEST_F(ScriptInput, PointerAndTextReachTheFormInOrder) {
  // Buttons and wheel name no point and use the last one moved to, 11,21. Each wheel step counts
  // 120, so -2 arrives as -240.
  for (const char* line : {"mouse 10 20", "mousedown", "mouse 11 21", "mouseup", "mousedown right",
                           "wheel -2", "type Zoë 😀"})
    runner->RunLine(line);
  EXPECT_THAT(g_log, testing::ElementsAre("move 0 10,20", "down 0 10,20", "move 8 11,21", "up 0",
                                          "down 1 11,21", "wheel -240 at 11", "char 90", "char 111",
                                          "char 235", "char 32", "char 128512"));
}

// Before a display mode the form's own size bounds the pointer, after it the display's.
TEST_F(ScriptInput, APointOutsideTheDisplayIsTheScriptsError) {
  EXPECT_EQ(Refusal("mouse 319 239"), "");
  EXPECT_EQ(Refusal("mouse 320 0"), "mouse: 320 0 is outside the display (320 x 240)");
  EXPECT_EQ(Refusal("mouse 0 240"), "mouse: 0 240 is outside the display (320 x 240)");
  backend.DisplayOutput().SetDisplayMode(640, 480);
  EXPECT_EQ(Refusal("mouse 639 479"), "");
  EXPECT_EQ(Refusal("mouse 640 479"), "mouse: 640 479 is outside the display (640 x 480)");
  // Five lines ran but only the two accepted ones are logged: a refused line sends the form no
  // move at all.
  EXPECT_THAT(g_log, testing::ElementsAre("move 0 319,239", "move 0 639,479"));
}

}  // namespace

// quorvane-replay end to end: scripts drive the real game form on the headless backend.
#include <gmock/gmock.h>

#include <cstdio>
#include <sstream>

#include "game/form1.h"
#include "quorvane/platform/framework/application.h"
#include "tests/game/game_state_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/scratch_folder.h"
#include "tools/replay/replay_run.h"

using namespace quorvane;

namespace {

// Most tests here feed script lines to a TScriptRunner inside the test process and then look at
// three places: the text it printed, the call counts of the headless backend's driver probe, and
// the globals GameState and Form1. Those globals outlive a test, so SetUp resets the state and
// registers the classes before it builds a runner. The ReplayProgramTest cases instead pipe a
// whole script into the built program, because exit status and the order of output lines show only
// there.
class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameState = {};
    RegisterGameClasses();
    runner = std::make_unique<replay::TScriptRunner>(backend, out);
  }
  // The runner goes first, while the backend it holds and the stream it prints to still exist.
  void TearDown() override { runner.reset(); }

  // Runs the lines and returns what they printed.
  std::string Run(std::initializer_list<const char*> lines) {
    // Emptying the stream first means each call returns only what its own lines printed, so a test
    // can do its setup in one Run and check the next one alone.
    out.str("");
    for (const char* line : lines) runner->RunLine(line);
    return out.str();
  }

  THeadlessBackend backend;
  const TBackendInstallation installed{backend};
  std::ostringstream out;
  std::unique_ptr<replay::TScriptRunner> runner;
};

// A slice of the state line shared by both kinds of test. The program test puts a brace in front
// of it, so these must stay the first fields printed, in this order.
constexpr const char* kStartState =
    "\"X\":40,\"Y\":300,\"FrameStep\":1,\"Sprite\":0,\"Action\":\"acStand\",\"JumpHeight\":0,"
    "\"FacingRight\":true";

TEST_F(ReplayTest, ActivationPutsTheFighterAtHisStart) {
  EXPECT_THAT(Run({"show", "activate", "state"}), testing::HasSubstr(kStartState));
}

TEST_F(ReplayTest, ASecondActivationResetsAChangedStateButNotTheKeys) {
  Run({"show", "activate", "down Left", "tick 3", "down End"});
  // Shows that the state really has changed; without this the reset checked below would prove
  // nothing.
  EXPECT_THAT(Run({"state"}), testing::HasSubstr("\"Action\":\"acJumpForward\""));
  const std::string state = Run({"deactivate", "activate", "state"});
  EXPECT_THAT(state, testing::HasSubstr("\"X\":40,\"Y\":300,\"FrameStep\":1,"));
  EXPECT_THAT(state,
              testing::HasSubstr("\"Action\":\"acStand\",\"JumpHeight\":0,\"FacingRight\":true"));
  // The keys went down but never up, so they must still count as held after the reset. 37 and 35
  // are the virtual-key codes of Left and End in the order pressed, and index 2 is the slot of the
  // latest one.
  EXPECT_THAT(state, testing::HasSubstr(
                         "\"KeyHistory\":[0,37,35,0],\"KeyHistoryIndex\":2,\"LeftHeld\":true"));
  EXPECT_THAT(state, testing::HasSubstr("\"EndHeld\":true"));
}

TEST_F(ReplayTest, AJumpRunsOnTicksAndEndsStanding) {
  Run({"show", "activate", "down End", "up End"});
  // The tenth tick already brings back acStand and height 0 but still shows sprite 4; only the
  // eleventh, run below, puts sprite 0 back.
  EXPECT_THAT(
      Run({"tick 10", "state"}),
      testing::HasSubstr("\"FrameStep\":1,\"Sprite\":4,\"Action\":\"acStand\",\"JumpHeight\":0"));
  EXPECT_THAT(Run({"tick", "state"}),
              testing::HasSubstr("\"FrameStep\":1,\"Sprite\":0,\"Action\":\"acStand\""));
}

TEST_F(ReplayTest, EscapeClosesTheFormAndEndsTheRun) {
  Run({"show", "activate"});
  EXPECT_FALSE(runner->RunLine("down Escape"));
  // A run that has ended stays ended: later lines return false again instead of throwing.
  EXPECT_FALSE(runner->RunLine("state"));
  EXPECT_EQ(Application, nullptr) << "the forms are destroyed when the run ends";
}

TEST_F(ReplayTest, CommentsAndBlankLinesDoNothing) {
  EXPECT_EQ(Run({"", "   # a comment", "show # shown"}), "");
  EXPECT_TRUE(backend.ShownForms().size() == 1);
}

TEST_F(ReplayTest, MalformedLinesAreRefusedClearly) {
  // Each line breaks one rule: an unknown command or key, a missing or surplus argument, or a
  // number that is malformed or out of range. One runner takes them all, so a refused line must
  // leave it able to judge the next.
  for (const char* line :
       {"jump", "down", "down Space", "down 70000", "tick -1", "tick many", "tick 1 2", "up 1 2",
        "fail Flip", "fail Explode 0x887601C2", "fail Flip 0xZZ", "fail Flip 1 -2",
        "fail Flip 1 2 3", "shot", "show now", "state 1"}) {
    EXPECT_THROW(runner->RunLine(line), TScriptError) << line;
  }
}

TEST_F(ReplayTest, DriverFaultsAndLossAreHandedToTheHeadlessDisplay) {
  const testing_support::TScratchFolder scratch;
  EXPECT_THROW(runner->RunLine("shot " + scratch.Path("nothing-shown.png")), TScriptError)
      << "nothing has been shown yet";
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("nothing-shown.png")));
  Run({"show", "activate", "fail Flip 0x887601C2 2", "fail WaitForVerticalBlank 5", "lose"});
  // The lines fail and lose only arm the trouble. It is met when something draws, so no restore
  // has been called yet.
  EXPECT_EQ(backend.DriverProbe().Calls(quorvane::TDriverOperation::Restore), 0)
      << "nothing met the loss yet";
  Run({"idle"});
  EXPECT_EQ(backend.DriverProbe().Calls(quorvane::TDriverOperation::Restore), 2)
      << "the frame's first drawing met the loss and restored, then the injected lost flip "
         "restored";
}

TEST_F(ReplayTest, IdleComposesAndFlipsAFramePerTurnOnceActive) {
  Run({"show", "activate"});
  // Counted after activation, so that flips made while starting do not disturb the difference of
  // three.
  const int64_t flips = backend.DriverProbe().Flips();
  EXPECT_EQ(GameState.FrameCount, 0);
  Run({"idle 3"});
  EXPECT_EQ(backend.DriverProbe().Flips(), flips + 3);
  EXPECT_EQ(GameState.FrameCount, 3);
}

TEST_F(ReplayTest, ARefusedPaletteSettingLeavesTheDisplayOpenWithoutImageSurfaces) {
  // The fault is armed before show because the palette is set during the start, which a later line
  // would miss.
  const std::string output = Run({"fail SetEntries 1", "show", "activate"});
  EXPECT_THAT(output, testing::HasSubstr("{\"beep\":1}"));
  EXPECT_TRUE(Form1->DGCScreen1->DisplayOpen());
  EXPECT_FALSE(Form1->DGCScreen1->HasImageSurfaces());
  EXPECT_EQ(GameState.X, 40) << "the game's own activation ran first";
}

TEST_F(ReplayTest, HiresRunsThePeriodsOfTheTimerThatShowStarted) {
  Run({"hires 2"});  // before show the timer is off: nothing to run
  GameState.FrameCount = 31;
  EXPECT_THAT(Run({"show", "hires", "state"}),
              testing::HasSubstr("\"FrameCount\":0,\"FramesPerSecond\":31}"));
  // Two periods run: the first moves the 5 into FramesPerSecond and zeroes the count, the second
  // moves that 0 over it. Hence 0 here, where the single period above left 31.
  GameState.FrameCount = 5;
  EXPECT_THAT(Run({"hires 2", "state"}),
              testing::HasSubstr("\"FrameCount\":0,\"FramesPerSecond\":0}"));
}

TEST_F(ReplayTest, AnUnknownCommandOrAWrongArgumentCountListsTheCommands) {
  for (const char* line : {"fly", "idle 1 2"}) {
    // Caught by hand rather than with EXPECT_THROW, since the message is what matters: a known
    // command with too many arguments must list the commands just as an unknown one does.
    try {
      runner->RunLine(line);
      ADD_FAILURE() << line << " was run";
    } catch (const TScriptError& e) {
      EXPECT_THAT(e.what(),
                  testing::HasSubstr(
                      "the commands are: show, activate, deactivate, down K, up K, type TEXT, "
                      "mouse X Y, mousedown [B], mouseup [B], wheel N, tick [N], hires [N], "
                      "idle [N], lose, fail OP CODE [N], shot FILE, state"))
          << line;
    }
  }
}

// The program itself: output lines (standard error too, when asked) and exit status.
std::pair<int, std::string> RunProgram(const std::string& script, bool withErrors = false) {
  // The script sits in single quotes as printf's format, so it must hold no single quote or stray
  // percent sign, and its \\n becomes a newline only in printf. The pipeline's status is that of
  // its last command, the replay.
  const std::string command = "printf '" + script + "' | " + QUORVANE_REPLAY + " - " +
                              (withErrors ? "2>&1" : "2>/dev/null");
  return testing_support::RunCommand(command);
}

TEST(ReplayProgramTest, PrintsOneJsonLinePerStateAndExitsZero) {
  auto [status, output] = RunProgram("show\\nactivate\\nstate\\ndown Right\\nstate\\n");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2);
  EXPECT_THAT(output, testing::StartsWith(std::string("{") + kStartState));
  // The script has no tick, so the key press itself takes the first step: X goes from 40 to 49.
  EXPECT_THAT(output, testing::HasSubstr("\"X\":49,\"Y\":300,\"FrameStep\":2,\"Sprite\":16,"
                                         "\"Action\":\"acWalk\",\"JumpHeight\":-10"));
}

TEST(ReplayProgramTest, BeepsTraceLinesAndExceptionsArePrintedInTheOrderTheyHappen) {
  struct TCase {
    const char* Name;
    const char* Script;
    const char* Output;
    int Status;
  } const cases[] = {
      {"a refused palette: the exception hook beeps, then traces",
       "fail SetEntries 1\\nshow\\nactivate\\n",
       "{\"beep\":1}\n{\"trace\":\"SetEntries Failed\"}\n", 0},
      {"a failing restore: its detail is traced, then the exception ends the run",
       "show\\nactivate\\nlose\\nfail Restore 0x80000008\\nidle\\nstate\\n",
       "{\"trace\":\"Restore Failed: Generic\"}\n{\"exception\":\"RestoreSurfaces Failed "
       "(Front)\"}\n",
       1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto [status, output] = RunProgram(c.Script);
    // Standard error is dropped here, so the exception line must come on standard output. The
    // state line after the failing idle prints nothing, because the run is over by then.
    EXPECT_EQ(output, c.Output);
    EXPECT_EQ(status, c.Status);
  }
}

TEST(ReplayProgramTest, AMalformedScriptStopsWithStatusTwoNamingTheLine) {
  auto [status, output] = RunProgram("show\\nfly\\nstate\\n", true);
  // Status 2 marks a script that is wrong, as against the 1 of a game that failed while running a
  // good one.
  EXPECT_EQ(status, 2);
  EXPECT_THAT(output,
              testing::StartsWith(
                  "quorvane-replay: standard input: line 2: unknown command 'fly'; the commands "
                  "are: show,"));
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1)
      << "nothing runs after the malformed line";
}

}  // namespace

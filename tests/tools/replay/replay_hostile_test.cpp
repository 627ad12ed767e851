// quorvane-replay against files made to hurt it: a FIFO for its script, and shots aimed at a
// link and at a full device.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/support/command_output.h"
#include "tests/support/scratch_folder.h"

using testing_support::ExpectOneLineNaming;
using testing_support::kHangSeconds;
using testing_support::RunMeasured;
using testing_support::TMeasuredRun;
namespace fs = std::filesystem;

namespace {

constexpr const char* kShowAFrame = "show\nactivate\nidle 2\n";

class ReplayHostileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& text, mode_t mode = 0644) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), mode);
    return path;
  }
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  std::string Fifo(const std::string& name) {
    const std::string path = dir + "/" + name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  const testing_support::TScratchFolder scratch{"replay-hostile"};
  const std::string dir = scratch.Path();
};

// The program's side of the file rules (tests/platform/files has the rules themselves): a script
// that is a FIFO, or a shot that cannot be written, ends the run with one line naming it; the
// FIFO at once, before the game starts, instead of waiting for a writer for ever.
TEST_F(ReplayHostileTest, FilesItCannotUseEndTheRunWithOneLineNamingThem) {
  const std::string fifo = Fifo("fifo");
  const std::string shotToFull = Write("script.txt", std::string(kShowAFrame) + "shot /dev/full\n");
  const struct {
    std::vector<std::string> Args;
    std::string Named;
    int Status;
    bool AtOnce;
  } cases[] = {
      {{QUORVANE_REPLAY, fifo}, fifo, 2, true},
      {{QUORVANE_REPLAY, shotToFull}, "/dev/full", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Named);
    const TMeasuredRun run = RunMeasured(c.Args);
    ExpectOneLineNaming(run, c.Named, c.Status);
    if (c.AtOnce) EXPECT_LT(run.Seconds, kHangSeconds);
  }
}

// Standard input that cannot be read is no empty script: a folder in its place, or no standard
// input at all, ends the run as a named script's failed read does, status 2 and one line.
TEST_F(ReplayHostileTest, StandardInputThatCannotBeReadEndsTheRunLikeANamedScript) {
  const struct {
    std::string Redirection, Reason;
  } cases[] = {
      {"< " + dir, "Is a directory"},
      {"<&-", "Bad file descriptor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Redirection);
    const auto [status, err] = testing_support::RunCommand(std::string(QUORVANE_REPLAY) + " - " +
                                                           c.Redirection + " 2>&1 >/dev/null");
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err, "quorvane-replay: standard input: line 1: cannot read: " + c.Reason + "\n");
  }
}

// A run ended by SIGINT or SIGTERM in the middle of its shots ends by that signal and leaves no
// temporary file beside them. Each round stops the run at another moment of its shots.
TEST_F(ReplayHostileTest, AnInterruptedRunLeavesNoHalfWrittenShot) {
  std::string script = kShowAFrame;
  for (int i = 0; i < 300; ++i) script += "shot " + dir + "/shot.png\nidle\n";
  const std::string scriptPath = Write("shots.txt", script);
  for (const int signal : {SIGINT, SIGTERM}) {
    for (int round = 0; round < 4; ++round) {
      fs::remove(dir + "/shot.png");
      const pid_t pid = ::fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(QUORVANE_REPLAY, QUORVANE_REPLAY, scriptPath.c_str(), nullptr);
        ::_exit(127);
      }
      for (int waited = 0; !fs::exists(dir + "/shot.png") && waited < 1000 * kHangSeconds; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::this_thread::sleep_for(std::chrono::milliseconds(3 * round));
      ::kill(pid, signal);
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "round " << round;
      for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string().rfind(".shot.png.", 0), 0u) << entry.path();
    }
  }
}

// A script is read a line at a time as it runs: a file larger than memory (100 GB of zeros, a
// sparse file) and a line past the 64 KB limit end the run at once with one line naming the
// script and the line, status 2, and the run holds no more than a line of it; a line at the
// limit is read and the script goes on. A word the script gets wrong is shown cut short, and a
// count past the documented limit is refused like any bad count.
TEST_F(ReplayHostileTest, AScriptIsReadALineAtATimeWithinItsLimits) {
  const std::string lineAtLimit = "#" + std::string(65535, 'x');
  const struct {
    std::string Name;
    std::string Text;
    uintmax_t Size;  // grown to this size with zeros, when larger than the text
    int Status;
    std::string Says;
  } cases[] = {
      {"huge.txt", "", uintmax_t(100) << 30, 2, "huge.txt: line 1: longer than 65536 bytes"},
      {"long.txt", "show\n" + lineAtLimit + "x\nstate\n", 0, 2,
       "long.txt: line 2: longer than 65536 bytes"},
      {"at-limit.txt", "show\nactivate\n" + lineAtLimit + "\nstate\n", 0, 0, ""},
      {"word.txt", "show\n" + std::string(60000, 'w') + "\n", 0, 2,
       "word.txt: line 2: unknown command '" + std::string(40, 'w') + "'...; the commands are"},
      {"count.txt", "show\nidle 2000000000\n", 0, 2,
       "count.txt: line 2: invalid count '2000000000' (0 to 1000000)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string script = Write(c.Name, c.Text);
    if (c.Size > c.Text.size()) fs::resize_file(script, c.Size);
    const TMeasuredRun run = RunMeasured({QUORVANE_REPLAY, script});
    if (c.Status == 0) {
      EXPECT_EQ(run.Status, 0) << run.Err;
      EXPECT_EQ(run.Err, "");
      continue;
    }
    ExpectOneLineNaming(run, c.Says, c.Status);
    EXPECT_LT(run.Err.size(), 400u);
    EXPECT_LT(run.PeakKb, 256 * 1024) << "held more than a line of the script";
  }
}

// Memory or threads the system refuses end a run with one line on standard error and status 1,
// never with the failure on standard output alone: under address-space limits from too small
// to enough, a short run either succeeds quietly or says why in one line.
TEST_F(ReplayHostileTest, ResourcesRefusedEndTheRunWithOneLineOnStandardError) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer reserves far more address space than any limit here";
#endif
  const std::string script = Write("script.txt", std::string(kShowAFrame) + "state\n");
  int refusals = 0, successes = 0;
  for (long limitMb = 8; limitMb <= 64; limitMb += 4) {
    SCOPED_TRACE(std::to_string(limitMb) + " MB");
    const auto [status, err] =
        testing_support::RunCommand("ulimit -v " + std::to_string(limitMb * 1024) + "; " +
                                    QUORVANE_REPLAY + " " + script + " 2>&1 >/dev/null");
    if (status == 0) {
      ++successes;
      EXPECT_EQ(err, "");
    } else {
      ++refusals;
      EXPECT_EQ(status, 1);
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
      EXPECT_THAT(err, testing::StartsWith("quorvane-replay: ")) << err;
    }
  }
  EXPECT_GT(refusals, 0);
  EXPECT_GT(successes, 0);
}

// A shot replaces what is at its path whole: a link there is replaced, never written through.
TEST_F(ReplayHostileTest, AShotReplacesALinkAtItsPath) {
  const std::string theirs = Write("theirs", "another user's file");
  fs::create_symlink(theirs, dir + "/link.png");
  const std::string script =
      Write("script.txt", std::string(kShowAFrame) + "shot " + dir + "/link.png\n");
  const TMeasuredRun run = RunMeasured({QUORVANE_REPLAY, script});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(Read(theirs), "another user's file");
  EXPECT_FALSE(fs::is_symlink(dir + "/link.png"));
  EXPECT_EQ(Read(dir + "/link.png").substr(1, 3), "PNG");
}

}  // namespace

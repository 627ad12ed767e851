// quorvane-replay against files made to hurt it: FIFOs and devices where its files belong, and
// shots aimed at links, at set-id files, at a full device and past the file size limit.
#include <sys/stat.h>

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "tests/support/command_output.h"
#include "tests/support/scratch_folder.h"

using testing::HasSubstr;
using testing_support::ExpectOneLineNaming;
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

TEST_F(ReplayHostileTest, FifosAndDevicesAreRefusedAtOnceNamingThem) {
  const std::string script = Write("script.txt", kShowAFrame);
  const std::string fifo = Fifo("fifo");
  const std::string zero = dir + "/zero.iml";
  fs::create_symlink("/dev/zero", zero);
  const struct {
    std::vector<std::string> Args;
    std::string Named;
    int Status;
  } cases[] = {
      {{QUORVANE_REPLAY, "--images", fifo, script}, fifo, 1},
      {{QUORVANE_REPLAY, "--images", zero, script}, zero, 1},
      {{QUORVANE_REPLAY, fifo}, fifo, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Named);
    const TMeasuredRun run = RunMeasured(c.Args);
    ExpectOneLineNaming(run, c.Named, c.Status);
    EXPECT_LT(run.Seconds, 1.0);
  }
}

// A shot replaces what is at its path whole: a link is replaced, never written through; an
// old file stays as it was when the new one cannot be written; no set-id bit survives.
TEST_F(ReplayHostileTest, AShotReplacesItsPathWholeOrLeavesItAlone) {
  const std::string theirs = Write("theirs", "another user's file", 04755);
  fs::create_symlink(theirs, dir + "/link.png");
  const std::string setId = Write("set-id.png", "old", 06755);
  const std::string script = Write("script.txt", std::string(kShowAFrame) + "shot " + dir +
                                                     "/link.png\nshot " + setId + "\n");
  const TMeasuredRun run = RunMeasured({QUORVANE_REPLAY, script});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(Read(theirs), "another user's file");
  EXPECT_FALSE(fs::is_symlink(dir + "/link.png"));
  EXPECT_EQ(Read(dir + "/link.png").substr(1, 3), "PNG");
  for (const std::string& shot : {dir + "/link.png", setId}) {
    struct stat status {};
    ::stat(shot.c_str(), &status);
    EXPECT_EQ(status.st_mode & 07000, 0u) << shot;
  }

  // Past the file size limit the write fails part-way: the old shot stays whole.
  const std::string old = Write("old.png", "the previous shot");
  Write("limited.txt", std::string(kShowAFrame) + "shot " + old + "\n");
  const auto [status, output] = testing_support::RunCommand(
      "ulimit -f 1; trap '' XFSZ; " + std::string(QUORVANE_REPLAY) + " " + dir +
      "/limited.txt 2>&1 >/dev/null");
  EXPECT_EQ(status, 1) << output;
  EXPECT_THAT(output, HasSubstr(old));
  EXPECT_EQ(Read(old), "the previous shot");
}

TEST_F(ReplayHostileTest, AShotThatCannotBeWrittenFailsTheRunWithOneLine) {
  const std::string script = Write("script.txt", std::string(kShowAFrame) + "shot /dev/full\n");
  const TMeasuredRun run = RunMeasured({QUORVANE_REPLAY, script});
  ExpectOneLineNaming(run, "/dev/full", 1);
}

}  // namespace

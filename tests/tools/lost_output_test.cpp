// Every program's output is checked at its end: a run whose standard output could not be
// written (a full disk) ends with one line saying so and status 1, never status 0.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "tests/support/command_output.h"
#include "tests/support/scratch_folder.h"

using testing_support::RunCommand;

namespace {

TEST(LostOutputTest, AProgramWhoseOutputIsLostSaysSoWithStatusOne) {
  const testing_support::TScratchFolder scratch{"lost-output"};
  const std::string small = scratch.Path("small.txt");
  std::ofstream(small) << "show\nactivate\nstate\n";
  // More than a buffer of output, so that the writes fail while the game still runs.
  const std::string large = scratch.Path("large.txt");
  std::ofstream(large) << "show\nactivate\n"
                       << [] {
                            std::string states;
                            for (int i = 0; i < 200; ++i) states += "state\n";
                            return states;
                          }();
  const std::string noSpace = "cannot write standard output: No space left on device\n";
  const struct {
    std::string Command;
    std::string Says;
  } cases[] = {
      {std::string(QUORVANE) + " --version", "quorvane: " + noSpace},
      {std::string(QUORVANE_REPLAY) + " --help", "quorvane-replay: " + noSpace},
      {std::string(QUORVANE_REPLAY) + " " + small, "quorvane-replay: " + noSpace},
      // The system's reason went with the write that failed mid-run.
      {std::string(QUORVANE_REPLAY) + " " + large,
       "quorvane-replay: cannot write standard output\n"},
      {std::string(QUORVANE_IML) + " list assets/images.iml", "quorvane-iml: " + noSpace},
      {std::string(QUORVANE_TRACE) + " --version", "quorvane-trace: " + noSpace},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Command);
    const auto [status, err] = RunCommand(c.Command + " 2>&1 >/dev/full");
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, c.Says);
  }
  // A command whose work is files keeps the same rule: they are in place, the report is lost.
  const std::string pictures = scratch.Path("pictures");
  const auto [status, err] = RunCommand(std::string(QUORVANE_IML) + " export assets/images.iml " +
                                        pictures + " 2>&1 >/dev/full");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err, "quorvane-iml: " + noSpace);
  EXPECT_TRUE(std::filesystem::is_regular_file(pictures + "/library.txt"));
}

}  // namespace

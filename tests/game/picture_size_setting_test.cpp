// The picture's size on the desktop: chosen by name with --size, kept in the user's
// configuration folder for later runs, Best where nothing valid is kept.
#include "game/picture_size_setting.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

#include "tests/support/command_output.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace quorvane {
namespace {

std::string Contents(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

TEST(PictureSizeTest, AKeptSizeIsReadBackAndAnythingElseIsBest) {
  const testing_support::TScratchFolder scratch{"picture-size"};
  const fs::path file = fs::path(scratch.Path()) / "quorvane" / "picture-size";
  EXPECT_EQ(KeptPictureSize(file), TPictureSize::Best);  // none kept yet
  for (const TPictureSize size : {TPictureSize::Fill, TPictureSize::Whole, TPictureSize::Best}) {
    ASSERT_TRUE(KeepPictureSize(file, size));
    EXPECT_EQ(KeptPictureSize(file), size) << Contents(file);
  }
  std::ofstream(file) << "huge\n";
  EXPECT_EQ(KeptPictureSize(file), TPictureSize::Best);
  EXPECT_FALSE(KeepPictureSize({}, TPictureSize::Fill));
}

// The program keeps what --size chose before it looks for a display, and refuses another name
// with the usage, keeping the earlier choice.
TEST(PictureSizeTest, TheSizeOptionIsKeptForLaterRuns) {
  const testing_support::TScratchFolder scratch{"picture-size"};
  auto run = [&](const std::string& arguments) {
    return testing_support::RunCommand("export XDG_CONFIG_HOME=" + scratch.Path() +
                                       "; unset SDL_VIDEODRIVER DISPLAY WAYLAND_DISPLAY; " QUORVANE
                                       " " +
                                       arguments + " 2>&1 >/dev/null");
  };
  const fs::path file = fs::path(scratch.Path()) / "quorvane" / "picture-size";
  const struct {
    std::string Arguments;
    int Status;
    std::string Kept;
  } cases[] = {
      {"--window --size fill", 1, "fill\n"},  // no display to start on, but the choice is kept
      {"--size huge", 2, "fill\n"},
      {"--size whole", 1, "whole\n"},
      {"--window", 1, "whole\n"},
  };
  for (const auto& c : cases) {
    const auto [status, output] = run(c.Arguments);
    EXPECT_EQ(status, c.Status) << c.Arguments << ": " << output;
    EXPECT_EQ(Contents(file), c.Kept) << c.Arguments;
  }
  EXPECT_THAT(run("--size").second, testing::StartsWith("usage: quorvane"));
}

}  // namespace
}  // namespace quorvane

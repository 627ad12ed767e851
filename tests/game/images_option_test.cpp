// quorvane --images FILE: a library file that will not do stops the start with one line naming
// the file and the problem, before any window opens (so these run without a display).
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/command_output.h"
#include "tests/support/library_bytes.h"
#include "tests/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// The program's standard error and exit status, with no display to reach.
std::pair<int, std::string> RunGame(const std::string& arguments) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen " +
                              std::string(QUORVANE) + " " + arguments + " 2>&1 >/dev/null";
  return testing_support::RunCommand(command);
}

TEST(GameImagesOptionTest, AShortOrUnreadableLibraryStopsTheStartWithOneLine) {
  const testing_support::TScratchFolder scratch{"game-images"};
  const std::string dir = scratch.Path();
  const std::string shortLibrary = dir + "/short.iml", fifo = dir + "/fifo.iml";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::vector<uint8_t> bytes = LibraryBytes(2).Image(4, 4, "a").Image(8, 2, "b").Bytes();
  std::ofstream(shortLibrary, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  struct TCase {
    std::string File, Problem;
  } const cases[] = {
      {shortLibrary, "the library has 2 images, the game needs 21"},
      // Refused at once, without waiting for a writer that never comes.
      {fifo, "cannot open " + fifo + ": it is a FIFO"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    const auto start = std::chrono::steady_clock::now();
    const auto [status, output] = RunGame("--window --images " + c.File);
    // A wait for a writer would never end; the bound leaves room for a sanitizer build's start.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_EQ(output, "quorvane: --images " + c.File + ": " + c.Problem + "\n");
    EXPECT_EQ(status, 1);
  }
}

TEST(GameImagesOptionTest, ImagesWithoutAFileIsRefusedWithTheUsage) {
  const auto [status, output] = RunGame("--images");
  EXPECT_THAT(output, testing::StartsWith("usage: quorvane [--window] [--images FILE]"));
  EXPECT_EQ(status, 2);
}

}  // namespace

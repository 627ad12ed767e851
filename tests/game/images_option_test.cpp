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

// The program's standard error and exit status, with no display to reach; prefix goes before
// the program's name in the shell's command line.
std::pair<int, std::string> RunGame(const std::string& arguments, const std::string& prefix = "") {
  const std::string command = "export SDL_VIDEODRIVER=offscreen; unset DISPLAY WAYLAND_DISPLAY; " +
                              prefix + QUORVANE + " " + arguments + " 2>&1 >/dev/null";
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
    std::string Argument, File, Problem;  // the file as the shell is given it, and its name
  } const cases[] = {
      {shortLibrary, shortLibrary, "the library has 2 images, the game needs 21"},
      // Refused at once, without waiting for a writer that never comes.
      {fifo, fifo, "cannot open " + fifo + ": it is a FIFO"},
      // No file is no request for the built-in pictures; the empty name is shown as one.
      {"''", "''", "cannot open '': No such file or directory"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Argument);
    const auto start = std::chrono::steady_clock::now();
    const auto [status, output] = RunGame("--window --images " + c.Argument);
    // A wait for a writer would never end; only a hang exceeds the bound.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              testing_support::kHangSeconds);
    EXPECT_EQ(output, "quorvane: --images " + c.File + ": " + c.Problem + "\n");
    EXPECT_EQ(status, 1);
  }
}

// Memory the system refuses for a valid library is named as that, never as an invalid library:
// under address-space limits rising from too small, each start is refused with that one line
// until one gets past the library (a game then started is ended by the timeout).
TEST(GameImagesOptionTest, RefusedMemoryIsNeverCalledAnInvalidLibrary) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer reserves far more address space than any limit here";
#endif
  const testing_support::TScratchFolder scratch{"game-images"};
  const std::string file = scratch.Path() + "/big.iml";
  LibraryBytes library(32);
  for (int i = 0; i < 32; ++i) library.Image(1024, 1024, "big" + std::to_string(i));
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(library.Bytes().data()),
             std::streamsize(library.Bytes().size()));
  const std::string refused =
      "quorvane: --images " + file + ": the system refused the memory to read it\n";
  int refusals = 0;
  for (long limitMb = 32; limitMb <= 512; limitMb += 16) {
    SCOPED_TRACE(std::to_string(limitMb) + " MB");
    const auto [status, output] =
        RunGame("--window --images " + file,
                "ulimit -v " + std::to_string(limitMb * 1024) + "; timeout 3 ");
    EXPECT_THAT(output, testing::Not(testing::HasSubstr("not a valid image library")));
    if (output != refused) break;
    EXPECT_EQ(status, 1);
    ++refusals;
  }
  EXPECT_GT(refusals, 0);
}

TEST(GameImagesOptionTest, ImagesWithoutAFileIsRefusedWithTheUsage) {
  const auto [status, output] = RunGame("--images");
  EXPECT_THAT(output, testing::StartsWith("usage: quorvane [--window] [--images FILE]"));
  EXPECT_EQ(status, 2);
}

}  // namespace

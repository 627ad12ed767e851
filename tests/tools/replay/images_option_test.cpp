// quorvane-replay --images FILE: the game on a library file, composing the frame it composes on
// the built-in pictures, reading the file again at a restore, and refusing a file that will not
// do before anything runs.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/form1.h"
#include "quorvane/platform/system/sysutils.h"
#include "tests/game/game_state_fixture.h"
#include "tests/support/command_output.h"
#include "tests/support/library_bytes.h"
#include "tests/support/scratch_folder.h"
#include "tools/replay/replay_run.h"

using namespace quorvane;
namespace fs = std::filesystem;

namespace {

class ImagesOptionTest : public ::testing::Test {
 protected:
  // Standard output and standard error of one command, and its exit status.
  static std::pair<int, std::string> Shell(const std::string& command) {
    return testing_support::RunCommand(command + " 2>&1");
  }

  // The game's library taken apart into PNGs and put together again by quorvane-iml.
  std::string ReimportedLibrary() {
    const std::string pictures = dir + "/pictures", library = dir + "/reimported.iml";
    EXPECT_EQ(Shell(std::string(QUORVANE_IML) + " export assets/images.iml " + pictures).first, 0);
    EXPECT_EQ(Shell(std::string(QUORVANE_IML) + " import " + pictures + " " + library).first, 0);
    return library;
  }

  // What the display shows after the start and two frames, as the PNG shot writes.
  std::string FirstFrames(const std::string& options, const std::string& shot) {
    const std::string script = "show\\nactivate\\nidle 2\\nshot " + shot + "\\n";
    EXPECT_EQ(Shell("printf '" + script + "' | " + QUORVANE_REPLAY + " " + options + " -").first,
              0);
    std::ifstream file(shot, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }

  const testing_support::TScratchFolder scratch{"images"};
  const std::string dir = scratch.Path();
};

TEST_F(ImagesOptionTest, AReimportedLibraryComposesTheSameFrameAsTheBuiltInOne) {
  const std::string builtIn = FirstFrames("", dir + "/built-in.png");
  ASSERT_FALSE(builtIn.empty());
  EXPECT_EQ(FirstFrames("--images " + ReimportedLibrary(), dir + "/file.png"), builtIn);
}

TEST_F(ImagesOptionTest, TheFileBasedLibraryGivesItsPixelsUpAndIsReadAgainAfterALoss) {
  GameState = {};
  RegisterGameClasses();
  const std::string library = dir + "/images.iml";
  fs::copy_file("assets/images.iml", library);
  THeadlessBackend backend;
  const TBackendInstallation installed(backend);
  std::ostringstream out;
  replay::TScriptRunner runner(backend, out, library);
  for (const char* line : {"show", "activate", "idle"}) runner.RunLine(line);
  EXPECT_TRUE(Form1->DGCImageLib1->FileBased());
  EXPECT_EQ(Form1->DGCImageLib1->Count(), 0) << "the pixels live in the image surfaces only";
  EXPECT_TRUE(Form1->DGCScreen1->HasImageSurfaces());
  fs::remove(library);
  runner.RunLine("lose");
  try {
    runner.RunLine("idle");
    ADD_FAILURE() << "the restore did not read the file";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(),
              "--images " + library + ": cannot open " + library + ": No such file or directory");
  }
}

// The file is read again at every restore: when it was replaced meanwhile, the run ends on a
// message that names it and says what is wrong, not on an image index or a stream's words.
TEST_F(ImagesOptionTest, AFileReplacedBeforeARestoreIsNamedWithItsProblem) {
  const std::string library = dir + "/images.iml";
  const struct {
    std::vector<uint8_t> Bytes;
    std::string Problem;
  } cases[] = {
      {LibraryBytes(3).Image(1, 1, "a").Image(2, 2, "b").Image(3, 3, "c").Bytes(),
       "the library has 3 images, the game needs 21"},
      {{'I', 'L', '1', '0'},
       "not a valid image library: byte 0 (library header): Stream read error; the file is 4 "
       "bytes long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Problem);
    GameState = {};
    RegisterGameClasses();
    fs::remove(library);
    fs::copy_file("assets/images.iml", library);
    THeadlessBackend backend;
    const TBackendInstallation installed(backend);
    std::ostringstream out;
    replay::TScriptRunner runner(backend, out, library);
    for (const char* line : {"show", "activate", "idle"}) runner.RunLine(line);
    Write("images.iml", c.Bytes);
    runner.RunLine("lose");
    try {
      runner.RunLine("idle");
      ADD_FAILURE() << "the restore did not read the file";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "--images " + library + ": " + c.Problem);
    }
  }
}

// The program's side of a file changed under a running replay: the file removed, cut short or
// replaced by a shorter library between the first frames and a restore ends the run with the
// line a start with such a file gives, status 1, and nothing runs after it. The first frames'
// shot tells the shell when to change the file.
TEST_F(ImagesOptionTest, AFileThatGoesBadBeforeARestoreEndsTheRunWithTheStartsLine) {
  const std::string library = dir + "/images.iml", shot = dir + "/first.png";
  const std::string shortLibrary = Write(
      "short.iml", LibraryBytes(3).Image(1, 1, "a").Image(2, 2, "b").Image(3, 3, "c").Bytes());
  const struct {
    std::string Change;
    std::string Problem;
  } cases[] = {
      {"rm " + library, "cannot open " + library + ": No such file or directory"},
      {"truncate -s 100 " + library, "not a valid image library: "},
      {"cp " + shortLibrary + " " + library, "the library has 3 images, the game needs 21"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Change);
    fs::remove(library);
    fs::remove(shot);
    fs::copy_file("assets/images.iml", library);
    const auto [status, err] = testing_support::RunCommand(
        "{ printf 'show\\nactivate\\nidle 2\\nshot " + shot + "\\n'; i=0; until [ -e " + shot +
        " ] || [ $i -ge 500 ]; do sleep 0.02; i=$((i+1)); done; " + c.Change +
        "; printf 'lose\\nidle\\nstate\\n'; } | " + QUORVANE_REPLAY + " --images " + library +
        " - 2>&1 >/dev/null");
    EXPECT_EQ(status, 1);
    EXPECT_THAT(err,
                testing::StartsWith("quorvane-replay: --images " + library + ": " + c.Problem));
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST_F(ImagesOptionTest, AFileThatWillNotDoStopsTheStartWithOneLine) {
  const std::string shortLibrary = Write(
      "short.iml", LibraryBytes(3).Image(1, 1, "a").Image(2, 2, "b").Image(3, 3, "c").Bytes());
  const std::string notALibrary = Write("text.iml", {'h', 'e', 'l', 'l', 'o'});
  const std::string missing = dir + "/missing.iml";
  // Sparse: eight gigabytes of zeros that take no disk, told apart by their first bytes.
  const std::string zeros = Write("zeros.iml", {});
  fs::resize_file(zeros, uintmax_t(8) << 30);
  struct TCase {
    std::string File, Problem;
  } const cases[] = {
      {shortLibrary, "the library has 3 images, the game needs 21"},
      {notALibrary,
       "not a valid image library: byte 0 (library header): Stream read error; the file is 5 "
       "bytes long"},
      {missing, "cannot open " + missing + ": No such file or directory"},
      {zeros, "not a valid image library: byte 0 (library header): Not a valid Image Library File"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.File);
    const auto [status, output] =
        Shell("printf 'show\\nactivate\\nstate\\n' | " + std::string(QUORVANE_REPLAY) +
              " --images " + c.File + " -");
    EXPECT_EQ(output, "quorvane-replay: --images " + c.File + ": " + c.Problem + "\n");
    EXPECT_EQ(status, 1);
  }
}

}  // namespace

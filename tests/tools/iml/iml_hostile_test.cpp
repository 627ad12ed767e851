// quorvane-iml against files made to hurt it: PNGs that declare far more than they hold, a FIFO
// where a file belongs, folders in the way of an export, names at the system's limits. The
// program runs as a child, so that its time and peak resident size are its own.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "quorvane/platform/system/file_handle.h"
#include "tests/support/command_output.h"
#include "tests/support/library_bytes.h"
#include "tests/tools/iml/iml_fixture.h"

using testing::HasSubstr;
using testing_support::ExpectOneLineNaming;
using testing_support::kHangSeconds;
using testing_support::RunMeasured;
using testing_support::TMeasuredRun;
namespace fs = std::filesystem;

namespace {

constexpr const char* kGameLibrary = "assets/images.iml";

// A library of count images of side x side pixels, each image's bytes its own.
std::vector<uint8_t> SquaresLibrary(int32_t count, int32_t side) {
  LibraryBytes library(count);
  for (int32_t i = 0; i < count; ++i)
    library.Image(side, side, "sq" + std::to_string(i), uint8_t(i));
  return library.Bytes();
}

// quorvane-iml started with args (standard output and error to /dev/null) and the signals an
// interrupt sends at their default actions, as a shell's foreground job has them.
pid_t StartIml(const std::vector<std::string>& args) {
  std::vector<char*> argv = {const_cast<char*>(QUORVANE_IML)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) ::signal(signal, SIG_DFL);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execv(QUORVANE_IML, argv.data());
    ::_exit(127);
  }
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

// The pictures a folder's library.txt lists, and the export-named pictures it holds.
std::pair<std::set<std::string>, std::set<std::string>> ListedAndPresent(const fs::path& dir) {
  std::set<std::string> listed, present;
  std::istringstream manifest(ImlTest::ReadText((dir / "library.txt").string()));
  for (std::string line; std::getline(manifest, line);) {
    if (line.rfind("image ", 0) == 0) listed.insert(line.substr(6, line.find(' ', 6) - 6));
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".png") present.insert(name);
  }
  return {listed, present};
}

// Every name in the folder with a hash of its bytes and its mode, for comparing before and after.
std::map<std::string, std::pair<size_t, mode_t>> Snapshot(const fs::path& dir) {
  std::map<std::string, std::pair<size_t, mode_t>> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    struct stat status {};
    ::lstat(entry.path().c_str(), &status);
    std::string bytes;
    if (S_ISREG(status.st_mode)) bytes = ImlTest::ReadText(entry.path().string());
    files[entry.path().filename().string()] = {std::hash<std::string>()(bytes), status.st_mode};
  }
  return files;
}

class ImlHostileTest : public ImlTest {
 protected:
  static TMeasuredRun Iml(std::vector<std::string> args) {
    args.insert(args.begin(), QUORVANE_IML);
    return RunMeasured(args);
  }

  void MakeFifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }
};

// A few bytes must not make the reader take what the header declares: memory follows the rows
// the file really holds, and the first missing row ends the read.
TEST_F(ImlHostileTest, HugeDeclaredPngsFailFastInLittleMemoryNamingTheFile) {
  WriteText(Path("P.gpl"), "GIMP Palette\n0 0 0\n255 255 255\n");
  const struct {
    const char* Title;
    uint8_t ColourType, Interlace;
    std::vector<std::string> Options;
  } cases[] = {
      {"true colour, mapped to a palette", 2, 0, {"--remap", "--palette", Path("P.gpl")}},
      {"true colour with alpha, interlaced", 6, 1, {"--remap", "--palette", Path("P.gpl")}},
      {"indexed", 3, 0, {}},
      {"indexed, interlaced", 3, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Title);
    fs::remove_all(Path("huge"));
    const std::string picture = Path("huge/00-huge.png");
    WriteBytes(picture, HugePng(46340, 46340, c.ColourType, c.Interlace));
    // Past the pixel bound, so that the decoder's own defences are what is tried.
    std::vector<std::string> args = {"import", "--max-pixels", "3000000000"};
    args.insert(args.end(), c.Options.begin(), c.Options.end());
    args.insert(args.end(), {Path("huge"), Path("huge.iml")});
    const TMeasuredRun run = Iml(args);
    ExpectOneLineNaming(run, picture);
    EXPECT_THAT(run.Err, HasSubstr("not a readable PNG"));
    EXPECT_LT(run.Seconds, kHangSeconds);
    EXPECT_LT(run.PeakKb, 256 * 1024);
    EXPECT_FALSE(fs::exists(Path("huge.iml")));
  }
}

// A large file is told apart by its header and its declared sizes, not read whole first: eight
// gigabytes of zeros (sparse, on no disk) are no library, and a small library followed by them
// is valid, both at once and in little memory.
TEST_F(ImlHostileTest, ALargeFileIsJudgedByItsHeaderWithoutBeingReadWhole) {
  const std::string zeros = Path("zeros.iml"), padded = Path("padded.iml");
  WriteBytes(zeros, {});
  fs::resize_file(zeros, uintmax_t(8) << 30);
  WriteBytes(padded, SquaresLibrary(2, 4));
  fs::resize_file(padded, uintmax_t(8) << 30);
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"check", zeros}, {"list", zeros}, {"export", zeros, Path("out")}, {"check", padded}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const TMeasuredRun run = Iml(args);
    EXPECT_EQ(run.Status, args[1] == padded ? 0 : 1) << run.Err;
    EXPECT_LT(run.Seconds, kHangSeconds);
    EXPECT_LT(run.PeakKb, 64 * 1024);
  }
  EXPECT_FALSE(fs::exists(Path("out")));
}

// A picture above the import's pixel bound is refused by its declared size, before a pixel is
// decoded; --max-pixels moves the bound, which is inclusive.
TEST_F(ImlHostileTest, PicturesAboveThePixelBoundAreRefusedBeforeDecoding) {
  const std::string huge = Path("huge/00-huge.png");
  WriteBytes(huge, HugePng(16000, 16000, 3, 0));
  const TMeasuredRun run = Iml({"import", Path("huge"), Path("huge.iml")});
  ExpectOneLineNaming(run, huge);
  EXPECT_THAT(run.Err, HasSubstr("16000 x 16000 pixels is more than the 16777216 an import "
                                 "takes; --max-pixels N takes more"));
  EXPECT_LT(run.Seconds, kHangSeconds);
  EXPECT_LT(run.PeakKb, 64 * 1024);

  quorvane::TPalette palette{};
  WriteIndexedPng(Path("small/00-a.png"), 4, 4, std::vector<uint8_t>(16, 1), palette);
  EXPECT_EQ(Iml({"import", "--max-pixels", "16", Path("small"), Path("a.iml")}).Status, 0);
  EXPECT_EQ(Iml({"import", "--max-pixels", "15", Path("small"), Path("b.iml")}).Status, 1);
  for (const char* bound : {"0", "-1", "many"})
    EXPECT_EQ(Iml({"import", "--max-pixels", bound, Path("small"), Path("c.iml")}).Status, 2);
}

// Many large pictures cost a small multiple of the library written, not one copy per step.
TEST_F(ImlHostileTest, ImportPeakStaysASmallMultipleOfTheLibrary) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's allocator keeps freed blocks and shadows each byte";
#endif
  ASSERT_EQ(Iml({"export", kGameLibrary, Path("game")}).Status, 0);
  const int side = 2048, copies = 12;
  WriteIndexedPng(Path("big.png"), side, side, std::vector<uint8_t>(size_t(side) * side, 0),
                  quorvane::TPalette{});
  const std::string manifest = ReadText(Path("game/library.txt"));
  std::string listing = manifest.substr(0, manifest.find("# image 0"));
  for (int i = 0; i < copies; ++i) {
    const std::string file = "big" + std::to_string(i) + ".png";
    fs::copy_file(Path("big.png"), Path("game/" + file));
    listing += "image " + file + " 016200000000000000000000\n";
  }
  WriteText(Path("game/library.txt"), listing);
  const TMeasuredRun run = Iml({"import", Path("game"), Path("big.iml")});
  ASSERT_EQ(run.Status, 0) << run.Err;
  const long libraryKb = long(fs::file_size(Path("big.iml")) / 1024);
  EXPECT_LT(run.PeakKb, 5 * libraryKb / 2 + 32 * 1024) << "library " << libraryKb << " KB";
}

// Memory the system refuses is its refusal, not a fault of the file: under address-space limits
// from too small to enough, reading a valid 32 MB library (its bytes, then its images) either
// succeeds or ends with one line saying so, and never calls the file invalid.
TEST_F(ImlHostileTest, RefusedMemoryIsNeverCalledAnInvalidLibrary) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer reserves far more address space than any limit here";
#endif
  LibraryBytes library(32);
  for (int i = 0; i < 32; ++i) library.Image(1024, 1024, "big" + std::to_string(i));
  WriteBytes(Path("big.iml"), library.Bytes());
  const std::string refused = Path("big.iml") + ": the system refused the memory to read it\n";
  for (const char* command : {"check", "list"}) {
    int refusals = 0, successes = 0;
    for (long limitMb = 32; limitMb <= 160; limitMb += 16) {
      SCOPED_TRACE(std::string(command) + " in " + std::to_string(limitMb) + " MB");
      const auto [status, output] = testing_support::RunCommand(
          "ulimit -v " + std::to_string(limitMb * 1024) + "; " + QUORVANE_IML + " " + command +
          " " + Path("big.iml") + " 2>&1");
      if (status == 0) {
        ++successes;
      } else {
        ++refusals;
        EXPECT_EQ(status, 1);
        EXPECT_EQ(output, "quorvane-iml: " + refused);
      }
    }
    EXPECT_GT(refusals, 0) << command;
    EXPECT_GT(successes, 0) << command;
  }
}

// The lock exports take on a folder: its own descriptor, as another export holds it.
quorvane::TFileHandle LockFolder(const std::string& dir) {
  quorvane::TFileHandle lock(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  EXPECT_TRUE(lock);
  EXPECT_EQ(::flock(lock.Get(), LOCK_EX), 0);
  return lock;
}

// Exports into one folder run one at a time: while another holds the folder's lock, an export
// waits and leaves the folder alone; then it goes ahead.
TEST_F(ImlHostileTest, AnExportWaitsForTheFoldersLock) {
  ASSERT_EQ(Iml({"export", kGameLibrary, Path("pictures")}).Status, 0);
  WriteBytes(Path("squares.iml"), SquaresLibrary(30, 8));
  const auto before = Snapshot(Path("pictures"));
  quorvane::TFileHandle lock = LockFolder(Path("pictures"));
  const pid_t pid = StartIml({"export", Path("squares.iml"), Path("pictures")});
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "finished while the folder was locked";
  EXPECT_EQ(Snapshot(Path("pictures")), before);
  lock.Reset();
  status = WaitFor(pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const auto [listed, present] = ListedAndPresent(Path("pictures"));
  EXPECT_EQ(listed.size(), 30u);
  EXPECT_EQ(listed, present);
}

// A waiting export says for whom it waits and for how long at most, then gives up with the
// folder as it was; the lock leaves nothing in the folder, so a failed export changes nothing.
TEST_F(ImlHostileTest, AnExportWaitsAtMostItsLimitAndSaysForWhom) {
  ASSERT_EQ(Iml({"export", kGameLibrary, Path("pictures")}).Status, 0);
  const auto before = Snapshot(Path("pictures"));
  const quorvane::TFileHandle lock = LockFolder(Path("pictures"));
  const TMeasuredRun run = Iml({"export", "--wait", "1", kGameLibrary, Path("pictures")});
  EXPECT_EQ(run.Status, 1);
  const std::string process = "(process " + std::to_string(::getpid()) + ")";
  EXPECT_EQ(run.Err, "quorvane-iml: waiting for another export " + process +
                         " to finish with the folder " + Path("pictures") + " (at most 1 s)\n" +
                         "quorvane-iml: another export " + process + " still holds the folder " +
                         Path("pictures") + " after 1 s; --wait SECONDS waits longer\n");
  EXPECT_GE(run.Seconds, 1.0);
  EXPECT_LT(run.Seconds, kHangSeconds);
  EXPECT_EQ(Snapshot(Path("pictures")), before);

  for (const char* wait : {"-1", "x", ""}) {
    EXPECT_EQ(Iml({"export", "--wait", wait, kGameLibrary, Path("pictures")}).Status, 2) << wait;
  }
}

// Two exports racing into a folder over an earlier export, one of 21 images and one of 30:
// both succeed, one after the other, and the folder always holds exactly the pictures its
// library.txt lists, which import back to one of the two libraries.
TEST_F(ImlHostileTest, RacingExportsLeaveAFolderThatMatchesItsManifest) {
  WriteBytes(Path("a.iml"), SquaresLibrary(21, 24));
  WriteBytes(Path("b.iml"), SquaresLibrary(30, 24));
  ASSERT_EQ(Iml({"export", Path("b.iml"), Path("pictures")}).Status, 0);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t first = StartIml({"export", Path("a.iml"), Path("pictures")});
    const pid_t second = StartIml({"export", Path("b.iml"), Path("pictures")});
    for (const pid_t pid : {first, second}) {
      const int status = WaitFor(pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const auto [listed, present] = ListedAndPresent(Path("pictures"));
    ASSERT_EQ(listed, present);
    ASSERT_EQ(Iml({"import", Path("pictures"), Path("back.iml")}).Status, 0);
    const std::vector<uint8_t> back = ReadBytes(Path("back.iml"));
    EXPECT_TRUE(back == ReadBytes(Path("a.iml")) || back == ReadBytes(Path("b.iml")));
  }
}

// An export ended by SIGINT, SIGTERM or SIGHUP while it writes removes its temporary files and
// the folders it made, then ends by that signal; a folder that was there stays as it was.
TEST_F(ImlHostileTest, AnInterruptedExportLeavesNoTemporaryFileAndNoFolderItMade) {
  WriteBytes(Path("many.iml"), SquaresLibrary(400, 256));
  ASSERT_EQ(Iml({"export", kGameLibrary, Path("earlier")}).Status, 0);
  const struct {
    int Signal;
    std::string Target, Made;  // Made: the outermost folder the export makes, if any
  } cases[] = {
      {SIGINT, Path("new/a/b"), Path("new")}, {SIGTERM, Path("new/a/b"), Path("new")},
      {SIGHUP, Path("new/a/b"), Path("new")}, {SIGINT, Path("earlier"), ""},
      {SIGTERM, Path("earlier"), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.Signal)) + " into " + c.Target);
    const auto before = Snapshot(Path("earlier"));
    const pid_t pid = StartIml({"export", Path("many.iml"), c.Target});
    // Sent once the export has temporary files beside their places.
    bool staging = false;
    for (int wait = 0; wait < 20000 && !staging; ++wait) {
      std::error_code error;
      for (const fs::directory_entry& entry : fs::directory_iterator(c.Target, error)) {
        const std::string name = entry.path().filename().string();
        staging = staging || name[0] == '.';
      }
      if (!staging) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(staging);
    ::kill(pid, c.Signal);
    const int status = WaitFor(pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.Signal) << status;
    if (!c.Made.empty()) {
      EXPECT_FALSE(fs::exists(c.Made));
    }
    EXPECT_EQ(Snapshot(Path("earlier")), before);
  }
}

// An export ended by SIGINT or SIGTERM once its library.txt is staged, while it puts its files
// in place, leaves the earlier export or the new one whole, never some of each; into a new
// folder, the whole export or no folder at all.
TEST_F(ImlHostileTest, AnExportInterruptedWhileItSwapsLeavesTheOldFolderOrTheNew) {
  WriteBytes(Path("old/lib.iml"), SquaresLibrary(300, 8));
  WriteBytes(Path("new/lib.iml"), SquaresLibrary(280, 9));  // 20 old pictures go
  ASSERT_EQ(Iml({"export", Path("old/lib.iml"), Path("ref-old")}).Status, 0);
  ASSERT_EQ(Iml({"export", Path("new/lib.iml"), Path("ref-new")}).Status, 0);
  const auto oldFolder = Snapshot(Path("ref-old")), newFolder = Snapshot(Path("ref-new"));
  for (int round = 0; round < 12; ++round) {
    const bool intoNewFolder = round % 4 == 3;
    const int signal = round % 2 == 0 ? SIGINT : SIGTERM;
    const std::string target = intoNewFolder ? Path("fresh/a/b") : Path("pictures");
    SCOPED_TRACE("round " + std::to_string(round) + " into " + target);
    fs::remove_all(Path("fresh"));
    fs::remove_all(Path("pictures"));
    ASSERT_EQ(Iml({"export", Path("old/lib.iml"), Path("pictures")}).Status, 0);
    const pid_t pid = StartIml({"export", Path("new/lib.iml"), target});
    // Watched without reaping the export, which may finish first.
    const auto running = [pid] {
      siginfo_t info{};
      return ::waitid(P_PID, pid, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
    };
    for (bool staged = false; !staged && running();) {
      std::error_code error;
      for (const fs::directory_entry& entry : fs::directory_iterator(target, error))
        staged = staged || entry.path().filename().string().rfind(".library.txt", 0) == 0;
    }
    ::kill(pid, signal);
    const int status = WaitFor(pid);
    EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == signal) ||
                (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << status;
    if (intoNewFolder) {
      if (fs::exists(Path("fresh"))) {
        EXPECT_EQ(Snapshot(target), newFolder);
      }
    } else {
      const auto after = Snapshot(target);
      EXPECT_TRUE(after == oldFolder || after == newFolder)
          << after.size() << " files, neither the old export nor the new";
    }
  }
}

// An export that fails after making folders (here the file size limit stands in for a full
// disk) removes every folder it made, parents included, and only those.
TEST_F(ImlHostileTest, AFailedExportRemovesEveryFolderItMade) {
  fs::create_directory(Path("there"));
  const struct {
    std::string Target, Gone;
  } cases[] = {
      {Path("new/a/b"), Path("new")},
      {Path("there/a/b"), Path("there/a")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Target);
    const auto [status, output] =
        testing_support::RunCommand("trap '' XFSZ; ulimit -f 4; " + std::string(QUORVANE_IML) +
                                    " export " + kGameLibrary + " " + c.Target + " 2>&1");
    EXPECT_EQ(status, 1);
    EXPECT_THAT(output, HasSubstr("File too large"));
    EXPECT_FALSE(fs::exists(c.Gone));
  }
  // The last folder cannot be made (its name is too long) after its parents were.
  const std::string tooLong = Path("new/a/" + std::string(300, 'x'));
  const TMeasuredRun run = Iml({"export", kGameLibrary, tooLong});
  ExpectOneLineNaming(run, tooLong);
  EXPECT_THAT(run.Err, HasSubstr("cannot make the folder"));
  EXPECT_FALSE(fs::exists(Path("new")));
  EXPECT_TRUE(fs::is_directory(Path("there")));
}

// The program's side of the file rules (tests/platform/files has the rules themselves, and the
// refusal tests every input of the tool): a FIFO it is handed ends it at once with one line.
TEST_F(ImlHostileTest, AFifoIsRefusedAtOnceWithOneLineNamingIt) {
  MakeFifo(Path("fifo.iml"));
  const TMeasuredRun run = Iml({"check", Path("fifo.iml")});
  ExpectOneLineNaming(run, Path("fifo.iml"));
  EXPECT_LT(run.Seconds, kHangSeconds);
}

TEST_F(ImlHostileTest, AFailedExportLeavesTheFolderByteForByte) {
  ASSERT_EQ(Iml({"export", kGameLibrary, Path("pictures")}).Status, 0);
  WriteText(Path("pictures/notes.txt"), "mine\n");
  WriteText(Path("pictures/00-_char01n.png"), "edited by hand");
  fs::remove(Path("pictures/05-_char02b.png"));
  fs::create_directory(Path("pictures/05-_char02b.png"));
  const auto before = Snapshot(Path("pictures"));
  const TMeasuredRun run = Iml({"export", kGameLibrary, Path("pictures")});
  ExpectOneLineNaming(run, Path("pictures/05-_char02b.png"));
  EXPECT_EQ(Snapshot(Path("pictures")), before);
}

// A new export of a library with fewer or renamed images removes the earlier export's own
// pictures; a picture of the same naming scheme that no manifest lists stops the export.
TEST_F(ImlHostileTest, AnExportLeavesOnlyThePicturesItsManifestLists) {
  ASSERT_EQ(Iml({"export", kGameLibrary, Path("game")}).Status, 0);
  ASSERT_EQ(Iml({"import", Path("game"), Path("game.iml")}).Status, 0);
  const std::string manifest = ReadText(Path("game/library.txt"));
  WriteText(Path("game/library.txt"), manifest.substr(0, manifest.find("# image 2:")));
  ASSERT_EQ(Iml({"import", Path("game"), Path("two.iml")}).Status, 0);
  ASSERT_EQ(Iml({"export", Path("game.iml"), Path("pictures")}).Status, 0);
  WriteText(Path("pictures/notes.txt"), "mine\n");

  ASSERT_EQ(Iml({"export", Path("two.iml"), Path("pictures")}).Status, 0);
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(Path("pictures")))
    names.push_back(entry.path().filename().string());
  EXPECT_THAT(names, testing::UnorderedElementsAre("00-_char01n.png", "01-_char01a.png",
                                                   "palette.gpl", "library.txt", "notes.txt"));

  WriteText(Path("pictures/07-mine.png"), "not the export's");
  const auto before = Snapshot(Path("pictures"));
  const TMeasuredRun refused = Iml({"export", Path("game.iml"), Path("pictures")});
  ExpectOneLineNaming(refused, Path("pictures/07-mine.png"));
  EXPECT_EQ(Snapshot(Path("pictures")), before);
}

TEST_F(ImlHostileTest, NamesAtTheSystemsLimitsAndOddBytesStillWork) {
  ASSERT_EQ(Iml({"export", kGameLibrary, Path("pictures")}).Status, 0);
  const std::string longName = Path(std::string(251, 'n') + ".iml");  // 255 bytes: the limit
  const TMeasuredRun longRun = Iml({"import", Path("pictures"), longName});
  EXPECT_EQ(longRun.Status, 0) << longRun.Err;
  EXPECT_EQ(ReadBytes(longName), ReadBytes(kGameLibrary));

  // A newline in the library's name stays out of the palette's Name line.
  const std::string oddName = Path("two\nlines.iml");
  fs::copy_file(kGameLibrary, oddName);
  ASSERT_EQ(Iml({"export", oddName, Path("odd")}).Status, 0);
  const TMeasuredRun remap =
      Iml({"import", "--remap", "--palette", Path("odd/palette.gpl"), Path("odd"), Path("x.iml")});
  EXPECT_EQ(remap.Status, 0) << remap.Err;
}

}  // namespace

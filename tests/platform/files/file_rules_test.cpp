// The rules of files read and written on a user's word: what a read gets from each kind of
// path, and how a whole-file write replaces what is at its target, or leaves it as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "quorvane/platform/files/file_error.h"
#include "quorvane/platform/files/regular_file.h"
#include "quorvane/platform/files/staged_file.h"
#include "tests/support/scratch_folder.h"

namespace quorvane {
inline namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::TScratchFolder;

void WriteText(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << text;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// What is at path without following a link: its type and mode bits, and a regular file's text.
struct TFound {
  mode_t Mode = 0;
  std::string Text;
  bool operator==(const TFound&) const = default;
};

TFound Found(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return {};
  return {status.st_mode, S_ISREG(status.st_mode) ? ReadText(path) : ""};
}

// "" when call returns, else the text of the file error it throws.
std::string Outcome(const std::function<void()>& call) {
  try {
    call();
    return "";
  } catch (const TFileError& e) {
    return e.what();
  }
}

// text with each "PATH" replaced by path.
std::string Naming(std::string text, const std::string& path) {
  for (size_t at; (at = text.find("PATH")) != std::string::npos;) text.replace(at, 4, path);
  return text;
}

// Names in folder left by a write that is over: its temporary files are ".NAME.XXXXXXXX".
std::vector<std::string> TemporaryFiles(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".")) names.push_back(entry.path());
  return names;
}

struct TReadCase {
  const char* Kind;
  std::function<void(const std::string& path)> Make;  // puts that kind of thing at path
  std::string Text;                                   // what the read gets, when it succeeds
  std::string Failure = "";                           // else its failure, PATH for the path
};

TEST(FileRulesTest, AReadGetsTheBytesOfARegularFileAndRefusesAnythingElseAtOnce) {
  const TScratchFolder scratch{"file-reads"};
  const TReadCase cases[] = {
      {"a regular file", [](const std::string& p) { WriteText(p, "the bytes"); }, "the bytes"},
      {"an empty file", [](const std::string& p) { WriteText(p, ""); }, ""},
      {"a link to a regular file",
       [](const std::string& p) {
         WriteText(p + ".target", "linked bytes");
         fs::create_symlink(p + ".target", p);
       },
       "linked bytes"},
      {"nothing", [](const std::string&) {}, "", "cannot open PATH: No such file or directory"},
      {"a link to nothing", [](const std::string& p) { fs::create_symlink(p + ".gone", p); }, "",
       "cannot open PATH: No such file or directory"},
      // An ordinary open would wait for a writer that never comes.
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "",
       "cannot open PATH: it is a FIFO"},
      // A device never ends.
      {"a link to /dev/zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, "",
       "cannot open PATH: it is a device"},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, "",
       "cannot open PATH: it is a folder"},
  };
  int row = 0;
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    const std::string path = scratch.Path("read-" + std::to_string(++row));
    c.Make(path);
    std::string text;
    const std::string failure = Outcome([&] {
      const std::vector<uint8_t> bytes = ReadRegularFile(path);
      text.assign(bytes.begin(), bytes.end());
    });
    EXPECT_EQ(failure, Naming(c.Failure, path));
    EXPECT_EQ(text, c.Text);
  }
}

// Sets the process's umask for the life of the object.
class TUmask {
 public:
  explicit TUmask(mode_t mask) : m_old(::umask(mask)) {}
  ~TUmask() { ::umask(m_old); }

 private:
  mode_t m_old;
};

struct TWriteCase {
  const char* Kind;
  std::function<void(const std::string& path)> Make;
  mode_t Mode;               // the new file's type and mode, when the write succeeds
  std::string Failure = "";  // else its failure, PATH for the path; what was there stays
};

TEST(FileRulesTest, AWholeFileWriteReplacesAFileOrALinkAndNothingElse) {
  const TScratchFolder scratch{"file-writes"};
  const TUmask mask(022);
  const std::string theirs = scratch.Path("theirs");
  WriteText(theirs, "another user's file", 04755);
  const TWriteCase cases[] = {
      {"nothing", [](const std::string&) {}, S_IFREG | 0644},
      {"a file of mode 0640", [](const std::string& p) { WriteText(p, "old", 0640); },
       S_IFREG | 0640},
      // A set-id bit would make a file a user handed over run as its owner.
      {"a file of mode 04755", [](const std::string& p) { WriteText(p, "old", 04755); },
       S_IFREG | 0755},
      {"a file of mode 07755", [](const std::string& p) { WriteText(p, "old", 07755); },
       S_IFREG | 0755},
      // Written through, the link would change a file the user never named.
      {"a link to another file", [&](const std::string& p) { fs::create_symlink(theirs, p); },
       S_IFREG | 0644},
      {"a link to nothing", [](const std::string& p) { fs::create_symlink(p + ".gone", p); },
       S_IFREG | 0644},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, 0,
       "cannot write PATH: it is a folder"},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, 0,
       "cannot write PATH: it is not a regular file"},
  };
  int row = 0;
  for (const TWriteCase& c : cases) {
    SCOPED_TRACE(c.Kind);
    const std::string folder = scratch.Path("write-" + std::to_string(++row));
    fs::create_directory(folder);
    const std::string path = folder + "/target";
    c.Make(path);
    const TFound before = Found(path);
    EXPECT_EQ(Outcome([&] { WriteFileAtomically(path, Bytes("new")); }), Naming(c.Failure, path));
    const TFound expected = c.Failure.empty() ? TFound{c.Mode, "new"} : before;
    EXPECT_EQ(Found(path), expected) << std::oct << "mode " << Found(path).Mode;
    EXPECT_EQ(TemporaryFiles(folder), std::vector<std::string>{});
  }
  EXPECT_EQ(Found(theirs), (TFound{S_IFREG | 04755, "another user's file"}));
}

// A path the system takes (4,090 bytes, near PATH_MAX) is written: the temporary file beside
// it is cut to fit the longest path, not only the longest name.
TEST(FileRulesTest, AWriteReachesAPathNearTheLongestOne) {
  const TScratchFolder scratch{"file-long-path"};
  const TUmask mask(022);
  std::string folder = scratch.Path("long");
  fs::create_directory(folder);
  while (4090 - folder.size() - 1 > 200) {
    folder += "/" + std::string(199, 'd');
    ASSERT_TRUE(fs::create_directory(folder));
  }
  const std::string path = folder + "/" + std::string(4090 - folder.size() - 1, 'f');
  ASSERT_EQ(path.size(), 4090u);
  EXPECT_EQ(Outcome([&] { WriteFileAtomically(path, Bytes("new")); }), "");
  EXPECT_EQ(Found(path), (TFound{S_IFREG | 0644, "new"}));
  EXPECT_EQ(TemporaryFiles(folder), std::vector<std::string>{});
}

TEST(FileRulesTest, AStagedFileChangesNothingUntilItsCommit) {
  const TScratchFolder scratch{"file-staged"};
  const std::string path = scratch.Path("target");
  WriteText(path, "old");
  {
    TStagedFile staged(path, Bytes("new"));
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_EQ(TemporaryFiles(scratch.Path()).size(), 1u);
  }
  EXPECT_EQ(ReadText(path), "old") << "never committed";
  EXPECT_EQ(TemporaryFiles(scratch.Path()), std::vector<std::string>{});
  TStagedFile staged(path, Bytes("new"));
  staged.Commit();
  EXPECT_EQ(ReadText(path), "new");
  EXPECT_EQ(TemporaryFiles(scratch.Path()), std::vector<std::string>{});
}

// Past the file size limit the write fails part-way, for root too.
TEST(FileRulesTest, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
  const TScratchFolder scratch{"file-limit"};
  const std::string path = scratch.Path("target");
  WriteText(path, "the old file");
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  struct rlimit limited = old;
  limited.rlim_cur = 4096;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  const std::string failure =
      Outcome([&] { WriteFileAtomically(path, std::vector<uint8_t>(65536, 'x')); });
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(failure, "cannot write " + path + ": File too large");
  EXPECT_EQ(ReadText(path), "the old file");
  EXPECT_EQ(TemporaryFiles(scratch.Path()), std::vector<std::string>{});
}

// The write's outcome as a user whom a folder's mode can refuse. Root may write into any
// folder, so as root the write runs in a child that has become nobody (user and group 65534).
std::string OutcomeUnprivileged(const std::function<void()>& call) {
  if (::geteuid() != 0) return Outcome(call);
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(ends[0]);
    const std::string outcome =
        ::setgid(65534) == 0 && ::setuid(65534) == 0 ? Outcome(call) : "root cannot become nobody";
    const ssize_t ignored = ::write(ends[1], outcome.data(), outcome.size());
    (void)ignored;
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string outcome;
  char buffer[512];
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    outcome.append(buffer, size_t(n));
  ::close(ends[0]);
  ::waitpid(child, nullptr, 0);
  return outcome;
}

TEST(FileRulesTest, AFolderThatCannotBeWrittenLeavesTheOldFileWhole) {
  const TScratchFolder scratch{"file-folder"};
  // The scratch folder is its maker's alone; nobody must reach the folder inside it.
  ASSERT_EQ(::chmod(scratch.Path().c_str(), 0755), 0);
  const std::string folder = scratch.Path("read-only"), path = folder + "/target";
  fs::create_directory(folder);
  WriteText(path, "the old file");
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  const std::string failure = OutcomeUnprivileged([&] { WriteFileAtomically(path, Bytes("new")); });
  ::chmod(folder.c_str(), 0755);
  if (failure == "root cannot become nobody") GTEST_SKIP() << "root here may not change its user";
  EXPECT_EQ(failure, "cannot write " + path +
                         ": cannot create a temporary file beside it: Permission denied");
  EXPECT_EQ(ReadText(path), "the old file");
  EXPECT_EQ(TemporaryFiles(folder), std::vector<std::string>{});
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

// The paths registered for removal on an interrupt: a child process registers files and a
// folder, then is sent a signal; what it registered is gone, what it released or never
// registered stays, and it ends by the signal it was sent.
#include "quorvane/platform/files/interrupt_cleanup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace quorvane {
inline namespace platform {
namespace {

namespace fs = std::filesystem;

// Runs body in a child with the signals at their default actions (ignoredFirst ignored, as
// nohup leaves it), then sends it signal; the child's wait status.
template <typename TBody>
int RunAndSignal(TBody body, int signal, int ignoredFirst = 0) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
      ::signal(s, s == ignoredFirst ? SIG_IGN : SIG_DFL);
    body();
    ::write(ready[1], "r", 1);
    for (;;) ::pause();
  }
  char byte;
  ::read(ready[0], &byte, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  ::kill(pid, signal);
  if (ignoredFirst != 0) {  // given time to act on it, which it must not, then ended for good
    ::usleep(200 * 1000);
    ::kill(pid, SIGKILL);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

void Touch(const std::string& path) { std::ofstream(path) << "x"; }

TEST(InterruptCleanupTest, RegisteredPathsGoNewestFirstAndTheSignalEndsTheProgram) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    const testing_support::TScratchFolder scratch{"interrupt"};
    const std::string folder = scratch.Path("made"), kept = scratch.Path("kept");
    const int status = RunAndSignal(
        [&] {
          RemoveRegisteredPathsOnInterrupt();
          ::mkdir(folder.c_str(), 0777);
          // Never destroyed: the child ends by the signal.
          new TRemovedOnInterrupt(folder, TRemovedOnInterrupt::TKind::Folder);
          Touch(folder + "/temporary");
          new TRemovedOnInterrupt(folder + "/temporary", TRemovedOnInterrupt::TKind::File);
          Touch(kept);
          (new TRemovedOnInterrupt(kept, TRemovedOnInterrupt::TKind::File))->Release();
          {
            const TRemovedOnInterrupt gone(scratch.Path("absent"),
                                           TRemovedOnInterrupt::TKind::File);
          }
          Touch(scratch.Path("absent"));
        },
        signal);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_TRUE(fs::exists(scratch.Path("absent")));
  }
}

// A folder holding a file nobody registered is not emptied: rmdir leaves it.
TEST(InterruptCleanupTest, AFolderWithOtherFilesStays) {
  const testing_support::TScratchFolder scratch{"interrupt"};
  const std::string folder = scratch.Path("made");
  const int status = RunAndSignal(
      [&] {
        RemoveRegisteredPathsOnInterrupt();
        ::mkdir(folder.c_str(), 0777);
        new TRemovedOnInterrupt(folder, TRemovedOnInterrupt::TKind::Folder);
        Touch(folder + "/theirs");
      },
      SIGTERM);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_TRUE(fs::exists(folder + "/theirs"));
}

// A signal the program was started with ignored (nohup) stays ignored: nothing is removed.
TEST(InterruptCleanupTest, AnIgnoredSignalStaysIgnored) {
  const testing_support::TScratchFolder scratch{"interrupt"};
  const std::string file = scratch.Path("temporary");
  const int status = RunAndSignal(
      [&] {
        RemoveRegisteredPathsOnInterrupt();
        Touch(file);
        new TRemovedOnInterrupt(file, TRemovedOnInterrupt::TKind::File);
      },
      SIGHUP, SIGHUP);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_TRUE(fs::exists(file));
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

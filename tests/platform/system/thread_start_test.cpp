// A thread the system will not start is named in the failure, never a bare reason; and the
// threads started hold the interrupt signals back.
#include "quorvane/platform/system/thread_start.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

using namespace quorvane;

namespace {

// The process's address space now, from /proc/self/status (VmSize, in kilobytes).
long AddressSpaceKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7));
  }
  return 0;
}

TEST(StartThreadTest, ARefusedThreadIsNamedForWhatItWasFor) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer reserves far more address space than any limit here";
#endif
  // In a child, whose address space is capped a megabyte above what it uses: no room for a
  // thread's stack. The message comes back through a pipe.
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeEnds[0]);
    std::string said = "no failure";
    const rlim_t limit = rlim_t(AddressSpaceKb() + 1024) * 1024;
    const struct rlimit cap { limit, limit };
    if (::setrlimit(RLIMIT_AS, &cap) != 0) said = "setrlimit failed";
    try {
      StartThread("the test's worker", [] {}).join();
    } catch (const EOutOfResources& e) {
      said = e.Message();
    }
    (void)!::write(pipeEnds[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string said;
  char buffer[256];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, size_t(n));
  ::close(pipeEnds[0]);
  ::waitpid(pid, nullptr, 0);
  EXPECT_EQ(said, "cannot start the test's worker: " + std::string(std::strerror(EAGAIN)));
}

TEST(StartThreadTest, TheThreadHoldsTheInterruptSignalsBack) {
  sigset_t held;
  StartThread("a check", [&] { ::pthread_sigmask(SIG_BLOCK, nullptr, &held); }).join();
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) EXPECT_TRUE(::sigismember(&held, signal));
}

}  // namespace

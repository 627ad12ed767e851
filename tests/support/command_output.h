// Running a program from a test: a shell command line, its standard output and exit status;
// or a program run directly, with its standard error, its time and its peak resident size, and
// how such a program refuses a file.
#pragma once

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// The exit status and standard output of command, run by the shell; redirections in command
// decide what else reaches the output.
inline std::pair<int, std::string> RunCommand(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "cannot start: " + command};
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  return {WEXITSTATUS(status), output};
}

// A run that takes longer than this hung: a loaded machine or a sanitizer build is slow, never
// this slow. Checks of "at once, without waiting" use it as their ceiling; speed is the
// benchmarks' business.
inline constexpr double kHangSeconds = 30;

// What a program run by RunMeasured did.
struct TMeasuredRun {
  int Status = -1;  // the exit status, or 128 + the signal that ended it
  std::string Err;  // its standard error
  double Seconds = 0;
  long PeakKb = 0;  // its peak resident size
};

// Runs args[0] with args, standard input from /dev/null and standard output discarded. A
// program that hangs is ended by SIGALRM after timeoutSeconds (the alarm survives the exec).
inline TMeasuredRun RunMeasured(const std::vector<std::string>& args,
                                unsigned timeoutSeconds = 2 * unsigned(kHangSeconds)) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  // Made before the fork: the child of a process with other threads may not allocate.
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return {};
  }
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(pipeEnds[1], 2);
    ::close(pipeEnds[0]);
    ::alarm(timeoutSeconds);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  TMeasuredRun run;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
    run.Err.append(buffer, size_t(n));
  ::close(pipeEnds[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  run.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.PeakKb = usage.ru_maxrss;
  return run;
}

// How a program refuses a file: the exit status, and one line on standard error naming it.
inline void ExpectOneLineNaming(const TMeasuredRun& run, const std::string& file, int status = 1) {
  EXPECT_EQ(run.Status, status);
  EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
  EXPECT_THAT(run.Err, testing::HasSubstr(file));
}

}  // namespace testing_support

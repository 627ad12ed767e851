// quorvane-trace: how a line is shown, and the program itself: the lines it prints, the
// refusal of a second viewer, and its socket gone after Ctrl+C.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "quorvane/engine/trace/send_trace.h"
#include "quorvane/platform/system/trace_channel.h"
#include "tests/support/trace_directory.h"
#include "tools/trace/trace_line.h"

using namespace quorvane;

using namespace std::chrono_literals;

namespace {

TEST(TraceLineTest, TheTextEndsAtTheZeroByte) {
  EXPECT_EQ(trace::TraceText(std::string("Flip Failed") + '\0'), "Flip Failed");
  EXPECT_EQ(trace::TraceText(std::string(1, '\0')), "");
  EXPECT_EQ(trace::TraceText("no end"), "no end");
}

TEST(TraceLineTest, LinesCarryTheLocalTimeToTheMillisecond) {
  const char* oldZone = std::getenv("TZ");
  const std::string saved = oldZone ? oldZone : "";
  ::setenv("TZ", "UTC-2", 1);  // two hours east of UTC
  ::tzset();
  const trace::TTime time =
      std::chrono::system_clock::from_time_t(1714559696) + 789ms;  // 10:34:56.789 UTC
  EXPECT_EQ(trace::FormatPlainLine(time, "Flip Failed"), "2024-05-01 12:34:56.789 Flip Failed");
  EXPECT_EQ(trace::FormatJsonLine(time, "say \"hi\"\\\x01\xe9"),
            R"({"time":"2024-05-01T12:34:56.789+02:00","text":"say \"hi\"\\\u0001\u00e9"})");
  if (oldZone) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

TEST(TraceLineTest, PlainLinesShowControlBytesEscaped) {
  const trace::TTime time = std::chrono::system_clock::from_time_t(1714559696);
  const std::string stamp = trace::FormatPlainLine(time, "");
  const struct {
    const char* Title;
    std::string Text, Shown;
  } cases[] = {
      {"a terminal title",
       "\x1b]0;owned\x07"
       "after",
       "\\x1b]0;owned\\x07after"},
      {"a colour", "\x1b[31mred", "\\x1b[31mred"},
      {"a forged line", "ok\n2024-05-01 12:00:00.000 forged",
       "ok\\x0a2024-05-01 12:00:00.000 forged"},
      {"a carriage return over the stamp", "\rhidden", "\\x0dhidden"},
      {"a delete and a tab", "a\x7f\tb", "a\\x7f\\x09b"},
      {"UTF-8 and backslashes as sent", "caf\xc3\xa9 \\x41", "caf\xc3\xa9 \\x41"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Title);
    EXPECT_EQ(trace::FormatPlainLine(time, c.Text), stamp + c.Shown);
  }
}

// The viewer as a child process with its standard output and error in pipes.
struct TViewer {
  pid_t pid = -1;
  int out = -1;
  int err = -1;

  // Standard output goes to the file outFile names instead of a pipe when it is given.
  explicit TViewer(std::vector<std::string> args, const char* outFile = nullptr) {
    int outPipe[2], errPipe[2];
    if (::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) throw std::runtime_error("pipe");
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(QUORVANE_TRACE));
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid = ::fork();
    if (pid == 0) {
      ::dup2(outFile != nullptr ? ::open(outFile, O_WRONLY) : outPipe[1], 1);
      ::dup2(errPipe[1], 2);
      ::close(outPipe[0]);
      ::close(errPipe[0]);
      ::execv(QUORVANE_TRACE, argv.data());
      ::_exit(127);
    }
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    out = outPipe[0];
    err = errPipe[0];
  }
  ~TViewer() {
    if (pid > 0) {
      ::kill(pid, SIGKILL);
      Wait();
    }
    ::close(out);
    ::close(err);
  }
  // The exit status, or -1 when it did not exit by itself.
  int Wait() {
    int status = 0;
    ::waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<size_t>(n));
    return text;
  }
};

// Waits for a real process to make its socket; bounded so that a broken viewer fails the test.
bool WaitForSocket(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    if (std::filesystem::is_socket(path)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

TEST(TraceViewerProgramTest, PrintsEachLineRefusesASecondViewerAndRemovesItsSocketOnCtrlC) {
  const std::string stamp = R"(\d{4}-\d\d-\d\d.\d\d:\d\d:\d\d\.\d{3})";
  struct TCase {
    std::vector<std::string> args;
    std::vector<std::string> patterns;
  } const cases[] = {
      {{}, {stamp + " Flip Failed", stamp + " say \"hi\""}},
      {{"--json"},
       {R"(\{"time":")" + stamp + R"([+-]\d\d:\d\d","text":"Flip Failed"\})",
        R"(\{"time":")" + stamp + R"([+-]\d\d:\d\d","text":"say \\"hi\\""\})"}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.args.empty() ? "plain" : "json");
    TTraceDirectory directory;
    const std::string socket = quorvane::TraceSocketPath();
    TViewer viewer(test.args);
    ASSERT_TRUE(WaitForSocket(socket)) << TViewer::ReadAll(viewer.err);
    SendTrace("Flip Failed");
    SendTrace("say \"hi\"");

    TViewer second(test.args);
    EXPECT_EQ(second.Wait(), 1);
    EXPECT_THAT(TViewer::ReadAll(second.err),
                testing::HasSubstr("Another receiver is listening at " + socket));
    EXPECT_TRUE(std::filesystem::is_socket(socket)) << "the refused viewer left the socket alone";

    ::kill(viewer.pid, SIGINT);
    EXPECT_EQ(viewer.Wait(), 0);
    EXPECT_FALSE(std::filesystem::exists(socket));
    const std::vector<std::string> lines = Lines(TViewer::ReadAll(viewer.out));
    ASSERT_EQ(lines.size(), test.patterns.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(std::regex_match(lines[i], std::regex(test.patterns[i]))) << lines[i];
    }
  }
}

TEST(TraceViewerProgramTest, SigtermEndsItTooAndADirectoryOpenToOthersIsRefused) {
  TTraceDirectory directory;
  TViewer viewer({});
  ASSERT_TRUE(WaitForSocket(quorvane::TraceSocketPath()));
  ::kill(viewer.pid, SIGTERM);
  EXPECT_EQ(viewer.Wait(), 0);
  EXPECT_FALSE(std::filesystem::exists(quorvane::TraceSocketPath()));

  std::filesystem::permissions(
      directory.Path(), std::filesystem::perms::group_read | std::filesystem::perms::group_exec,
      std::filesystem::perm_options::add);
  TViewer refused({});
  EXPECT_EQ(refused.Wait(), 1);
  EXPECT_THAT(TViewer::ReadAll(refused.err), testing::HasSubstr("closed to others"));
}

// A viewer whose lines cannot be written ends at the first of them with one line saying so
// and status 1, its socket removed, instead of listening on for nobody.
TEST(TraceViewerProgramTest, OutputThatCannotBeWrittenEndsItWithOneLine) {
  TTraceDirectory directory;
  const std::string socket = quorvane::TraceSocketPath();
  TViewer viewer({"--json"}, "/dev/full");
  ASSERT_TRUE(WaitForSocket(socket)) << TViewer::ReadAll(viewer.err);
  SendTrace("Flip Failed");
  EXPECT_EQ(viewer.Wait(), 1);
  // The line was flushed as it was written, so the reason went with that write.
  EXPECT_EQ(TViewer::ReadAll(viewer.err), "quorvane-trace: cannot write standard output\n");
  EXPECT_FALSE(std::filesystem::exists(socket));
}

}  // namespace

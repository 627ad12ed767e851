// SendTrace with a real receiver on the local socket: what goes out, that the sender waits for
// the acknowledgement, and what it does without a receiver, with a silent one and with one of
// another user.
#include "quorvane/engine/trace/send_trace.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <thread>

#include "quorvane/platform/system/local_socket.h"
#include "quorvane/platform/system/local_socket_listener.h"
#include "quorvane/platform/system/trace_channel.h"
#include "tests/support/trace_directory.h"

using namespace quorvane;
using namespace std::chrono_literals;

namespace {

constexpr int kReceiveTimeoutMs = 5000;

class SendTraceTest : public ::testing::Test {
 protected:
  // Runs SendTrace while a receiver on another thread takes one message and acknowledges it.
  std::optional<std::string> SendAndReceive(const std::string& text) {
    TLocalSocketListener listener(TraceSocketPath());
    auto received = std::async(std::launch::async, [&] {
      std::optional<std::string> message = listener.Receive(kReceiveTimeoutMs);
      listener.Acknowledge();
      return message;
    });
    SendTrace(text);
    return received.get();
  }

  TTraceDirectory directory;
};

TEST_F(SendTraceTest, TheTextGoesOutCutTo255CharactersAndFollowedByOneZeroByte) {
  struct TCase {
    const char* name;
    std::string text;
    std::string expected;
  } const cases[] = {
      {"empty", "", std::string(1, '\0')},
      {"a line", "Flip Failed", std::string("Flip Failed") + '\0'},
      {"255 characters", std::string(255, 'a'), std::string(255, 'a') + '\0'},
      {"256 characters", std::string(255, 'b') + "c", std::string(255, 'b') + '\0'},
      {"300 characters", std::string(255, 'd') + std::string(45, 'e'),
       std::string(255, 'd') + '\0'},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.name);
    const std::optional<std::string> message = SendAndReceive(test.text);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->size(), test.expected.size());
    EXPECT_EQ(*message, test.expected);
  }
}

TEST_F(SendTraceTest, TheSenderReturnsOnlyOnceTheReceiverAcknowledged) {
  TLocalSocketListener listener(TraceSocketPath());
  std::atomic<bool> acknowledged = false;
  std::thread receiver([&] {
    ASSERT_TRUE(listener.Receive(kReceiveTimeoutMs).has_value());
    std::this_thread::sleep_for(20ms);  // well inside the sender's bounded wait
    acknowledged = true;
    listener.Acknowledge();
  });
  SendTrace("Restore Failed: Generic");
  const bool acknowledgedWhenReturned = acknowledged;
  receiver.join();
  EXPECT_TRUE(acknowledgedWhenReturned);
}

TEST_F(SendTraceTest, WithoutAReceiverNothingIsSent) {
  const std::string path = TraceSocketPath();
  EXPECT_FALSE(TraceChannel().Send("x")) << "nothing at the name";
  { std::ofstream(path) << "not a socket"; }
  EXPECT_FALSE(TraceChannel().Send("x")) << "a plain file at the name";
  std::filesystem::remove(path);
  {
    TFileHandle bound(::socket(AF_UNIX, SOCK_SEQPACKET, 0));
    sockaddr_un address;
    ASSERT_TRUE(MakeLocalAddress(path, address));
    ASSERT_EQ(::bind(bound.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  EXPECT_FALSE(TraceChannel().Send("x")) << "a socket nobody listens on";
  SendTrace("dropped");  // returns, raising nothing
}

// The receiver takes the connection but never answers, or never even takes it: either way
// the sender gives the line up after its bounded wait.
TEST_F(SendTraceTest, ASilentReceiverCostsTheSenderOnlyTheBoundedWait) {
  for (bool takesTheMessage : {false, true}) {
    SCOPED_TRACE(takesTheMessage ? "reads and never answers" : "never accepts");
    TLocalSocketListener listener(TraceSocketPath());
    std::future<void> reader;
    if (takesTheMessage) {
      reader = std::async(std::launch::async, [&] { listener.Receive(kReceiveTimeoutMs); });
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(TraceChannel().Send(std::string("lost") + '\0'));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, kTraceReplyTimeout - 10ms) << "it did wait for an answer";
    // A loaded machine may stretch the wait; only a sender that waits for ever exceeds this.
    EXPECT_LT(waited, 20s) << "the wait is bounded";
    if (reader.valid()) reader.get();
  }
}

// A receiver of another user at the name gets nothing: set up as root, with a child process
// that listens as the user nobody and reports whether any bytes reached it.
TEST_F(SendTraceTest, AReceiverOfAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to start a receiver as another user";
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(::chown(directory.Path().c_str(), kNobody, kNobody), 0);
  const std::string path = TraceSocketPath();
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Only system calls from here: the child of a threaded process.
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(3);
    const int server = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un address;
    MakeLocalAddress(path, address);
    if (::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(server, 4) != 0) {
      ::_exit(4);
    }
    ::write(ready[1], "L", 1);
    const int connection = ::accept(server, nullptr, nullptr);
    char byte;
    const ssize_t got = ::recv(connection, &byte, 1, 0);
    ::_exit(got > 0 ? 1 : 0);
  }
  ::close(ready[1]);
  char signal = 0;
  ASSERT_EQ(::read(ready[0], &signal, 1), 1) << "the child could not listen as nobody";
  ::close(ready[0]);
  EXPECT_FALSE(TraceChannel().Send(std::string("secret") + '\0'));
  SendTrace("secret");
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the receiver of another user got bytes";
}

}  // namespace

// The receiving end of the local socket channel: holding the name, replacing a socket left
// behind, removing its socket at the end, and one message per connection, answered on demand.
#include "quorvane/platform/system/local_socket_listener.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "quorvane/platform/system/local_socket.h"
#include "quorvane/platform/system/local_socket_channel.h"
#include "quorvane/platform/system/sysutils.h"
#include "tests/support/scratch_folder.h"

namespace quorvane {
// Checks both ends of the socket channel in one process, over a socket file in a scratch folder. A
// listener binds the path and a channel sends to it, with the receiving done in an async task so
// that Send on the test's own thread has a partner to answer it. The other checks follow the
// socket file itself: who may hold it, when it goes, and what happens to one that nobody listens
// on.
inline namespace platform {
namespace {

class LocalSocketListenerTest : public ::testing::Test {
 protected:
  // Declared first because members are initialized in order: path is made from the folder, and the
  // channel's function reads path.
  testing_support::TScratchFolder m_dir{"socket"};
  std::string path = m_dir.Path("channel.sock");
  TLocalSocketChannel channel{[this] { return path; }, std::chrono::milliseconds(2000)};
};

TEST_F(LocalSocketListenerTest, OneListenerHoldsTheNameAndRemovesItsSocketAtTheEnd) {
  {
    TLocalSocketListener listener(path);
    EXPECT_TRUE(std::filesystem::is_socket(path));
    try {
      // Must throw while the first listener lives, and must not remove the file the first one is
      // using.
      TLocalSocketListener second(path);
      ADD_FAILURE() << "a second listener took the name";
    } catch (const EInvalidOperation& e) {
      EXPECT_EQ(e.Message(), "Another receiver is listening at " + path);
    }
    EXPECT_TRUE(std::filesystem::is_socket(path)) << "the refused one left the socket alone";
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  TLocalSocketListener next(path);  // the name is free again
}

TEST_F(LocalSocketListenerTest, ASocketLeftBehindIsReplaced) {
  {
    TFileHandle stale(::socket(AF_UNIX, SOCK_SEQPACKET, 0));
    sockaddr_un address;
    ASSERT_TRUE(MakeLocalAddress(path, address));
    // Binding creates the file, and closing the socket does not delete it. The path stays occupied
    // with nobody listening, as after a crash.
    ASSERT_EQ(::bind(stale.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  }
  TLocalSocketListener listener(path);
  auto received = std::async(std::launch::async, [&] {
    auto message = listener.Receive(5000);
    listener.Acknowledge();
    return message;
  });
  EXPECT_TRUE(channel.Send("hello"));
  EXPECT_EQ(received.get(), "hello");
}

TEST_F(LocalSocketListenerTest, ReceiveGivesUpAfterItsTimeoutAndEachMessageIsAnsweredOnce) {
  TLocalSocketListener listener(path);
  EXPECT_FALSE(listener.Receive(10).has_value());
  listener.Acknowledge();  // nothing pending: nothing happens
  auto received = std::async(std::launch::async, [&] {
    std::vector<std::string> messages;
    for (int i = 0; i < 3; ++i) {
      messages.push_back(listener.Receive(5000).value_or("<none>"));
      listener.Acknowledge();
    }
    return messages;
  });
  for (const char* text : {"one", "two", "three"}) EXPECT_TRUE(channel.Send(text));
  EXPECT_EQ(received.get(), (std::vector<std::string>{"one", "two", "three"}));
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

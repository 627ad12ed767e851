// The headless backend's trace channel: SendTrace's lines are kept and told in order, and none
// reaches a viewer listening on the socket meanwhile; once it is gone, they do again.
#include <gmock/gmock.h>

#include <future>

#include "quorvane/engine/trace/send_trace.h"
#include "quorvane/platform/backend/headless/headless_backend.h"
#include "quorvane/platform/system/local_socket_listener.h"
#include "tests/support/trace_directory.h"

using namespace quorvane;
using testing::ElementsAre;

namespace {

TEST(TraceRecorderTest, LinesAreKeptAndToldInOrderWithoutTheirZeroByte) {
  THeadlessBackend backend;
  const TBackendInstallation installed(backend);
  std::vector<std::string> told;
  backend.TraceChannel().OnLine = [&](const std::string& text) { told.push_back(text); };
  SendTrace("Flip Failed");
  SendTrace("");
  SendTrace(std::string(300, 'x'));
  EXPECT_THAT(backend.TraceChannel().Lines(),
              ElementsAre("Flip Failed", "", std::string(255, 'x')));
  EXPECT_EQ(told, backend.TraceChannel().Lines());
  backend.TraceChannel().Clear();
  EXPECT_TRUE(backend.TraceChannel().Lines().empty());
}

TEST(TraceRecorderTest, NothingGoesToTheViewerWhileTheHeadlessBackendIsInstalled) {
  TTraceDirectory directory;
  TLocalSocketListener viewer(TraceSocketPath());
  {
    THeadlessBackend backend;
    const TBackendInstallation installed(backend);
    SendTrace("kept");
    EXPECT_FALSE(viewer.Receive(0).has_value());
  }
  auto received = std::async(std::launch::async, [&] {
    std::optional<std::string> message = viewer.Receive(5000);
    viewer.Acknowledge();
    return message;
  });
  SendTrace("sent");
  EXPECT_EQ(received.get(), std::string("sent") + '\0') << "without it, lines go to the socket";
}

}  // namespace

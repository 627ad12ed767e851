// The local message channel over a Unix-domain socket: each message opens a connection to the
// receiver listening at a path, goes out as one packet once the receiver is known to run as
// this user, and waits, within a bound, for the receiver's acknowledgement.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "quorvane/platform/system/message_channel.h"

namespace quorvane {
inline namespace platform {

class TLocalSocketChannel final : public TMessageChannel {
 public:
  // address gives the receiver's path at each message, so a change of it needs no new channel.
  // replyTimeout bounds the whole delivery, acknowledgement included.
  TLocalSocketChannel(std::function<std::string()> address, std::chrono::milliseconds replyTimeout);

  bool Send(std::string_view data) override;

 private:
  const std::function<std::string()> m_address;
  const std::chrono::milliseconds m_replyTimeout;
};

}  // namespace platform
}  // namespace quorvane

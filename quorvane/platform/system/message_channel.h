/// @file
/// A local message channel: one message at a time, delivered synchronously to a receiver found
/// by a fixed name. The socket form is TLocalSocketChannel; a headless backend can stand in a
/// recording one.
#pragma once

#include <string_view>

namespace quorvane {
inline namespace platform {

/// A channel that delivers one message at a time, synchronously, to a receiver found by a
/// fixed name: the trace channel's interface.
class TMessageChannel {
 public:
  /// Closes whatever the channel holds open.
  virtual ~TMessageChannel() = default;
  /// Delivers data as one message and returns true once the receiver has acknowledged it.
  /// False when nothing was delivered (no receiver, or one of another user) or the receiver
  /// did not answer within the channel's bounded wait: the message is then given up.
  virtual bool Send(std::string_view data) = 0;
};

}  // namespace platform
}  // namespace quorvane

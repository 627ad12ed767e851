// The receiving end of the local socket channel: holds a name (a socket path) while it lives,
// takes one message per connection from senders of this user and acknowledges it on demand.
#pragma once

#include <optional>
#include <string>

#include "quorvane/platform/system/file_handle.h"

namespace quorvane {
inline namespace platform {

class TLocalSocketListener {
 public:
  // Takes the name: locks path + ".lock" (EInvalidOperation "Another receiver is listening at
  // <path>" while another listener holds it), replaces a socket left by one that ended
  // without cleaning up, and listens. The socket is made by the listener's user only.
  explicit TLocalSocketListener(std::string path);
  // Removes the socket, then gives up the name.
  ~TLocalSocketListener();
  TLocalSocketListener(const TLocalSocketListener&) = delete;
  TLocalSocketListener& operator=(const TLocalSocketListener&) = delete;

  // Waits up to timeoutMs for the next message from a sender of this user; empty on timeout,
  // on a signal, or when a connection brought nothing. The sender waits for Acknowledge; a
  // message not acknowledged before the next Receive is left unanswered.
  std::optional<std::string> Receive(int timeoutMs);
  // Answers the message Receive returned last.
  void Acknowledge();

  const std::string& Path() const { return m_path; }

 private:
  void TakeName();
  void Listen();

  const std::string m_path;
  TFileHandle m_lock;
  TFileHandle m_socket;
  TFileHandle m_pending;  // the connection whose message awaits its acknowledgement
};

}  // namespace platform
}  // namespace quorvane

#include "quorvane/platform/system/local_socket_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include "quorvane/platform/system/local_socket.h"

namespace quorvane {
inline namespace platform {

TLocalSocketChannel::TLocalSocketChannel(std::function<std::string()> address,
                                         std::chrono::milliseconds replyTimeout)
    : m_address(std::move(address)), m_replyTimeout(replyTimeout) {}

// Non-blocking throughout: a receiver whose queue is full refuses the connection at once, and
// one that stops reading or answering costs at most the reply timeout.
bool TLocalSocketChannel::Send(std::string_view data) {
  const TLocalDeadline deadline = std::chrono::steady_clock::now() + m_replyTimeout;
  sockaddr_un address;
  if (!MakeLocalAddress(m_address(), address)) return false;
  TFileHandle socket(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket) return false;
  if (connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return false;
  // Nothing goes to a receiver of another user, whoever made the name.
  if (!PeerIsSameUser(socket.Get())) return false;
  if (!WaitForSocket(socket.Get(), POLLOUT, deadline)) return false;
  if (send(socket.Get(), data.data(), data.size(), MSG_NOSIGNAL) !=
      static_cast<ssize_t>(data.size())) {
    return false;
  }
  if (!WaitForSocket(socket.Get(), POLLIN, deadline)) return false;
  char answer = 0;
  return recv(socket.Get(), &answer, 1, 0) == 1 && answer == kLocalSocketAcknowledgement;
}

}  // namespace platform
}  // namespace quorvane

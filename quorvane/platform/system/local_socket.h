// What both ends of the local socket channel share: one sequenced packet per message on a
// Unix-domain socket, answered by one acknowledgement byte, and the checks on the peer.
#pragma once

#include <sys/un.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "quorvane/platform/system/file_handle.h"

namespace quorvane {
inline namespace platform {

// The receiver's answer once it has taken a message.
inline constexpr char kLocalSocketAcknowledgement = 0x06;
// The longest message a receiver takes whole.
inline constexpr size_t kLocalSocketMaxMessage = 4096;

using TLocalDeadline = std::chrono::steady_clock::time_point;

// Fills a Unix-domain address; false when the path does not fit one.
bool MakeLocalAddress(const std::string& path, sockaddr_un& address);
// True when the process at the other end of the connected socket runs as this process's user.
bool PeerIsSameUser(int fd);
// Waits for the events (POLLIN, POLLOUT) on fd until the deadline; a signal ends the wait
// early only when stopOnSignal is set. False when they did not come.
bool WaitForSocket(int fd, short events, TLocalDeadline deadline, bool stopOnSignal = false);

}  // namespace platform
}  // namespace quorvane

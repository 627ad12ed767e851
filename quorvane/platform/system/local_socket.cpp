/*
 * Stateless helpers for both socket ends: build the address, compare the peer's user with this
 * process's, wait for readiness. Failure comes back as false.
 */
#include "quorvane/platform/system/local_socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

namespace quorvane {
inline namespace platform {

bool MakeLocalAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  // The strict bound keeps one cleared byte after the path as its terminator.
  if (path.empty() || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// The credentials the kernel recorded when the peer connected or began listening: they cannot
// be forged by the peer.
bool PeerIsSameUser(int fd) {
  ucred credentials{};
  socklen_t size = sizeof credentials;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
  return size == sizeof credentials && credentials.uid == geteuid();
}

bool WaitForSocket(int fd, short events, TLocalDeadline deadline, bool stopOnSignal) {
  using namespace std::chrono;
  for (;;) {
    // Recomputed after each signal, so interruptions don't extend the wait. Past the deadline poll
    // gets 0, since a negative timeout would block forever.
    const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
    pollfd entry{.fd = fd, .events = events, .revents = 0};
    const int ready = poll(&entry, 1, left > 0 ? static_cast<int>(left) : 0);
    // A hang-up or error alone gives false.
    if (ready > 0) return (entry.revents & events) != 0;
    if (ready == 0 || errno != EINTR || stopOnSignal) return false;
  }
}

}  // namespace platform
}  // namespace quorvane

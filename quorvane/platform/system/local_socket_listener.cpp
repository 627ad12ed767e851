#include "quorvane/platform/system/local_socket_listener.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

#include "quorvane/platform/system/local_socket.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {

namespace {

// A sender that connected but does not send keeps the receiver no longer than this.
constexpr std::chrono::milliseconds kMessageWait{250};
constexpr int kBacklog = 16;

std::string SystemError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

TLocalSocketListener::TLocalSocketListener(std::string path) : m_path(std::move(path)) {
  TakeName();
  Listen();
}

TLocalSocketListener::~TLocalSocketListener() {
  m_pending.Reset();
  m_socket.Reset();
  // Removed while the lock is still held, so a newer listener's socket is never removed.
  ::unlink(m_path.c_str());
}

// The lock, not the socket file, says who holds the name: a socket left behind by a listener
// that was killed is then told from a live one without connecting to it.
void TLocalSocketListener::TakeName() {
  const std::string lockPath = m_path + ".lock";
  m_lock = TFileHandle(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!m_lock) throw EInvalidOperation(SystemError("Cannot open the lock", lockPath));
  if (flock(m_lock.Get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) throw EInvalidOperation("Another receiver is listening at " + m_path);
    throw EInvalidOperation(SystemError("Cannot lock", lockPath));
  }
  struct stat status {};
  if (::lstat(m_path.c_str(), &status) == 0) {
    if (!S_ISSOCK(status.st_mode)) throw EInvalidOperation(m_path + " exists and is not a socket");
    ::unlink(m_path.c_str());
  }
}

void TLocalSocketListener::Listen() {
  sockaddr_un address;
  if (!MakeLocalAddress(m_path, address))
    throw EInvalidOperation("Socket path too long: " + m_path);
  m_socket = TFileHandle(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!m_socket) throw EInvalidOperation(SystemError("Cannot make a socket for", m_path));
  const mode_t oldMask = ::umask(0077);
  const int bound =
      ::bind(m_socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::umask(oldMask);
  if (bound != 0) throw EInvalidOperation(SystemError("Cannot bind", m_path));
  if (::listen(m_socket.Get(), kBacklog) != 0)
    throw EInvalidOperation(SystemError("Cannot listen at", m_path));
}

std::optional<std::string> TLocalSocketListener::Receive(int timeoutMs) {
  m_pending.Reset();
  const auto now = std::chrono::steady_clock::now();
  if (!WaitForSocket(m_socket.Get(), POLLIN, now + std::chrono::milliseconds(timeoutMs), true))
    return {};
  TFileHandle connection(::accept4(m_socket.Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
  if (!connection || !PeerIsSameUser(connection.Get())) return {};
  if (!WaitForSocket(connection.Get(), POLLIN, std::chrono::steady_clock::now() + kMessageWait))
    return {};
  std::string message(kLocalSocketMaxMessage, '\0');
  const ssize_t size = ::recv(connection.Get(), message.data(), message.size(), 0);
  if (size <= 0) return {};
  message.resize(static_cast<size_t>(size));
  m_pending = std::move(connection);
  return message;
}

void TLocalSocketListener::Acknowledge() {
  if (!m_pending) return;
  ::send(m_pending.Get(), &kLocalSocketAcknowledgement, 1, MSG_NOSIGNAL);
  m_pending.Reset();
}

}  // namespace platform
}  // namespace quorvane

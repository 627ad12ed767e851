// A file descriptor that closes itself.
#pragma once

#include <unistd.h>

#include <utility>

namespace quorvane {
inline namespace platform {

class TFileHandle {
 public:
  TFileHandle() = default;
  explicit TFileHandle(int fd) : m_fd(fd) {}
  ~TFileHandle() { Reset(); }
  TFileHandle(TFileHandle&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  TFileHandle& operator=(TFileHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
  }

  int Get() const { return m_fd; }
  // Gives the descriptor up to the caller, who closes it.
  int Release() { return std::exchange(m_fd, -1); }
  explicit operator bool() const { return m_fd >= 0; }
  void Reset() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
  }

 private:
  int m_fd = -1;
};

}  // namespace platform
}  // namespace quorvane

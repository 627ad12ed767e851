/*
 * Opens files by path and hands on their bytes as a whole vector or string, reads a range at an
 * offset, or feeds a stream buffer. Whatever starts from a path goes through one open that checks
 * the kind on the descriptor itself, so the file tested is the file read. Reads accept short
 * counts, retry when a signal interrupts them and throw on other failures; a count of zero means
 * the end.
 */
#include "quorvane/platform/files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "quorvane/platform/files/file_error.h"

namespace quorvane {
inline namespace platform {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device";
  if (S_ISSOCK(mode)) return "it is a socket";
  return "it is not a regular file";
}

}  // namespace

TFileHandle OpenRegularFile(const std::string& path, std::string& problem) {
  // O_NONBLOCK lets the open of a FIFO without a writer return at once, so that fstat can refuse
  // it; O_NOCTTY keeps a terminal from becoming the process's controlling one.
  TFileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  if (!file || ::fstat(file.Get(), &status) != 0) {
    problem = std::strerror(errno);
    return {};
  }
  if (!S_ISREG(status.st_mode)) {
    problem = KindOf(status.st_mode);
    return {};
  }
  // Reads of a regular file never block; the flag goes so that they behave as ordinary reads.
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags < 0 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    problem = std::strerror(errno);
    return {};
  }
  return file;
}

TFileHandle OpenRegularFileOrThrow(const std::string& path) {
  std::string problem;
  TFileHandle file = OpenRegularFile(path, problem);
  if (!file) throw TFileError("cannot open " + ShownPath(path) + ": " + problem, problem);
  return file;
}

namespace {

[[noreturn]] void ThrowReadError(const std::string& path) {
  // errno is read before the message is built, since an allocation or a library call may change
  // it.
  const std::string reason = std::strerror(errno);
  throw TFileError("cannot read " + ShownPath(path) + ": " + reason, reason);
}

}  // namespace

int64_t ReadUpTo(int fd, int64_t offset, void* buffer, int64_t count, const std::string& path) {
  int64_t total = 0;
  auto* into = static_cast<uint8_t*>(buffer);
  while (total < count) {
    // One pread may give fewer bytes than asked, so each turn asks for the rest: of 100 bytes with
    // 60 already in, 40 more from offset + 60.
    const ssize_t read =
        ::pread(fd, into + total, size_t(std::min<int64_t>(count - total, SSIZE_MAX)),
                off_t(offset + total));
    if (read == 0) break;
    if (read < 0) {
      if (errno == EINTR) continue;
      ThrowReadError(path);
    }
    total += read;
  }
  return total;
}

std::vector<uint8_t> ReadRegularFile(const std::string& path) {
  const TFileHandle file = OpenRegularFileOrThrow(path);
  std::vector<uint8_t> bytes;
  struct stat status {};
  // One block of the size the file has now; it still grows should the file grow meanwhile.
  if (::fstat(file.Get(), &status) == 0 && status.st_size > 0)
    bytes.reserve(size_t(status.st_size));
  uint8_t block[65536];
  for (;;) {
    const ssize_t count = ::read(file.Get(), block, sizeof(block));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) ThrowReadError(path);
    if (count == 0) return bytes;
    bytes.insert(bytes.end(), block, block + count);
  }
}

TDescriptorBuffer::TDescriptorBuffer(int fd, std::string name)
    : m_name(std::move(name)), m_fd(fd), m_block(65536) {}

// m_owned is declared before m_fd, so the handle has moved in by the time Get is called; the
// members must keep that order.
TDescriptorBuffer::TDescriptorBuffer(TFileHandle file, std::string name)
    : m_name(std::move(name)), m_owned(std::move(file)), m_fd(m_owned.Get()), m_block(65536) {}

TDescriptorBuffer::int_type TDescriptorBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  for (;;) {
    const ssize_t count = ::read(m_fd, m_block.data(), m_block.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) ThrowReadError(m_name);
    if (count == 0) return traits_type::eof();
    setg(m_block.data(), m_block.data(), m_block.data() + count);
    // to_int_type keeps a byte 0xFF distinct from eof, which a plain signed char would not.
    return traits_type::to_int_type(*gptr());
  }
}

TRegularFileBuffer::TRegularFileBuffer(const std::string& path)
    : TDescriptorBuffer(OpenRegularFileOrThrow(path), path) {}

std::string ReadRegularTextFile(const std::string& path) {
  const std::vector<uint8_t> bytes = ReadRegularFile(path);
  return {bytes.begin(), bytes.end()};
}

}  // namespace platform
}  // namespace quorvane

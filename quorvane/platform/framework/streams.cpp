/*
 * Implements byte streams over an owned vector, over borrowed memory and over a POSIX file
 * descriptor. Each concrete stream supplies Read, Write and Seek, which may move fewer bytes than
 * asked; the base class builds sizes, exact transfers and copying on those three, and turns a
 * short transfer into an exception. The position is shared by reads and writes, so every call
 * starts where the last one stopped.
 */
#include "quorvane/platform/framework/streams.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "quorvane/platform/files/regular_file.h"

namespace quorvane {
inline namespace platform {

namespace {
constexpr const char* kReadError = "Stream read error";
constexpr const char* kWriteError = "Stream write error";
constexpr const char* kOpenError = "Cannot open file %s";
constexpr const char* kCreateError = "Cannot create file %s";

// Turns an offset into an absolute position for the memory streams; with size 100, offset -10 from
// SEEK_END gives 90. The result may be negative, and the callers clamp it.
int64_t SeekTarget(int64_t offset, int origin, int64_t position, int64_t size) {
  switch (origin) {
    case SEEK_SET: return offset;
    case SEEK_CUR: return position + offset;
    default: return size + offset;
  }
}
}  // namespace

// Measures by seeking to the end, then puts the position back, so it is not const and must not
// interleave with another use of the stream.
int64_t TStream::Size() {
  const int64_t position = Seek(0, SEEK_CUR);
  const int64_t size = Seek(0, SEEK_END);
  Seek(position, SEEK_SET);
  return size;
}

void TStream::ReadBuffer(void* buffer, int64_t count) {
  // A zero count never reaches Read. After a short read the position has already moved past the
  // bytes that were obtained.
  if (count < 0 || (count != 0 && Read(buffer, count) != count)) throw EReadError(kReadError);
}

void TStream::RequireRemaining(int64_t count) {
  if (count < 0 || count > Remaining()) throw EReadError(kReadError);
}

void TStream::WriteBuffer(const void* buffer, int64_t count) {
  if (count < 0 || (count != 0 && Write(buffer, count) != count)) throw EWriteError(kWriteError);
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  // At most 64 KiB is held at once: 150000 bytes go as 65536, 65536 and 18928. An empty source
  // gives an empty buffer and the loop is skipped.
  std::vector<uint8_t> buffer(static_cast<size_t>(std::min<int64_t>(count, 1 << 16)));
  for (int64_t left = count; left > 0;) {
    const int64_t n = std::min<int64_t>(left, static_cast<int64_t>(buffer.size()));
    source.ReadBuffer(buffer.data(), n);
    WriteBuffer(buffer.data(), n);
    left -= n;
  }
  return count;
}

int64_t TMemoryStream::Read(void* buffer, int64_t count) {
  const int64_t size = static_cast<int64_t>(m_bytes.size());
  // Seek can leave the position past the end, so this test also keeps the subtraction below
  // positive.
  if (count <= 0 || m_position >= size) return 0;
  const int64_t n = std::min(count, size - m_position);
  std::memcpy(buffer, m_bytes.data() + m_position, static_cast<size_t>(n));
  m_position += n;
  return n;
}

int64_t TMemoryStream::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  const int64_t end = m_position + count;
  // Writing past the end fills the gap with zeros: 3 bytes at position 10 of a 4-byte stream make
  // it 13 long. Writing inside the stream never shortens it.
  if (end > static_cast<int64_t>(m_bytes.size())) m_bytes.resize(static_cast<size_t>(end));
  std::memcpy(m_bytes.data() + m_position, buffer, static_cast<size_t>(count));
  m_position = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, int origin) {
  m_position = std::max<int64_t>(
      0, SeekTarget(offset, origin, m_position, static_cast<int64_t>(m_bytes.size())));
  return m_position;
}

void TMemoryStream::SetSize(int64_t size) {
  m_bytes.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
  m_position = std::min<int64_t>(m_position, static_cast<int64_t>(m_bytes.size()));
}

void TMemoryStream::Clear() {
  m_bytes.clear();
  m_position = 0;
}

int64_t TReadOnlyMemoryStream::Read(void* buffer, int64_t count) {
  if (count <= 0 || m_position >= m_size) return 0;
  const int64_t n = std::min(count, m_size - m_position);
  std::memcpy(buffer, m_data + m_position, static_cast<size_t>(n));
  m_position += n;
  return n;
}

int64_t TReadOnlyMemoryStream::Seek(int64_t offset, int origin) {
  m_position = std::max<int64_t>(0, SeekTarget(offset, origin, m_position, m_size));
  return m_position;
}

TFileStream::TFileStream(const std::string& fileName, TFileMode mode) {
  // A file opened for reading is a regular file: a FIFO or a device would hang or never end.
  // The engine's text names the file only; the reason goes with it as the detail.
  std::string problem;
  if (mode == fmOpenRead) {
    m_fd = OpenRegularFile(fileName, problem).Release();
  } else {
    const int flags = mode == fmCreate ? (O_WRONLY | O_CREAT | O_TRUNC) : O_RDWR;
    // O_CLOEXEC keeps the descriptor, and the lock that goes with it, from passing to a program
    // this process executes.
    m_fd = ::open(fileName.c_str(), flags | O_CLOEXEC, 0644);
    if (m_fd < 0) problem = std::strerror(errno);
  }
  // The file is not shared while it is open: another writer's lock makes the open fail.
  if (m_fd >= 0 && ::flock(m_fd, (mode == fmOpenRead ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    problem = "another program has it open";
    ::close(m_fd);
    // Marks the open as failed so that the throw below follows; the destructor does not run for a
    // constructor that throws, hence the close here.
    m_fd = -1;
  }
  if (m_fd < 0) {
    EFOpenError error(FormatText(mode == fmCreate ? kCreateError : kOpenError, {fileName}));
    error.SetDetail(problem);
    throw error;
  }
}

TFileStream::~TFileStream() {
  if (m_fd >= 0) ::close(m_fd);
}

int64_t TFileStream::Read(void* buffer, int64_t count) {
  int64_t total = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (total < count) {
    const ssize_t n = ::read(m_fd, out + total, static_cast<size_t>(count - total));
    // The system may deliver fewer bytes than asked, so the loop goes on until end of file or an
    // error; both show only as a short total, which ReadBuffer turns into EReadError.
    if (n <= 0) break;
    total += n;
  }
  return total;
}

int64_t TFileStream::Write(const void* buffer, int64_t count) {
  int64_t total = 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (total < count) {
    const ssize_t n = ::write(m_fd, in + total, static_cast<size_t>(count - total));
    if (n <= 0) break;
    total += n;
  }
  return total;
}

int64_t TFileStream::Seek(int64_t offset, int origin) { return ::lseek(m_fd, offset, origin); }

void ReadFromFile(const std::string& fileName, const std::function<void(TStream&)>& read) {
  // Opened outside the try, so a failed open keeps the reason the constructor recorded.
  TFileStream stream(fileName, fmOpenRead);
  try {
    read(stream);
  } catch (Exception& e) {
    // Changes the exception in place; the bare throw then passes on the same object with its
    // derived type.
    if (e.Detail().empty()) e.SetDetail("reading " + fileName);
    throw;
  }
}

}  // namespace platform
}  // namespace quorvane

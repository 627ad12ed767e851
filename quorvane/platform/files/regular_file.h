// Files read on a user's word. Only a regular file is read: a FIFO would block the open or the
// read for ever and a device (a link to /dev/zero) never ends, so both are refused before a
// byte is read, without waiting.
#pragma once

#include <cstdint>
#include <streambuf>
#include <string>
#include <vector>

#include "quorvane/platform/system/file_handle.h"

namespace quorvane {
inline namespace platform {

// Opens path for reading (links followed) when it names a regular file. The open does not block
// and fstat decides before anything is read. On failure the handle is invalid and problem holds
// the reason: the system's text ("No such file or directory") or "it is a FIFO" and the like.
TFileHandle OpenRegularFile(const std::string& path, std::string& problem);

// Opens path as OpenRegularFile does; TFileError "cannot open PATH: reason" when it cannot.
TFileHandle OpenRegularFileOrThrow(const std::string& path);

// Up to count bytes of fd from offset on into buffer, fewer only at the file's end (pread: the
// descriptor's own position stays); a read the system fails (EINTR aside, which is retried)
// throws TFileError "cannot read PATH: reason".
int64_t ReadUpTo(int fd, int64_t offset, void* buffer, int64_t count, const std::string& path);

// The whole regular file; TFileError "cannot open PATH: reason" or "cannot read PATH: reason".
std::vector<uint8_t> ReadRegularFile(const std::string& path);

// A text file (a script, a manifest, a palette) read whole as ReadRegularFile reads it.
std::string ReadRegularTextFile(const std::string& path);

// A descriptor read as a stream a block at a time, for input read a line at a time that may be
// larger than memory. A failed read throws TFileError "cannot read NAME: reason" out of the
// buffer's reads (a std::istream over it turns that into badbit; sbumpc passes it on), so a
// folder, a closed descriptor or an I/O error never passes for the end of the input.
class TDescriptorBuffer : public std::streambuf {
 public:
  // Reads fd, which stays open and the caller's (standard input); name names it in failures.
  TDescriptorBuffer(int fd, std::string name);
  TDescriptorBuffer(const TDescriptorBuffer&) = delete;
  TDescriptorBuffer& operator=(const TDescriptorBuffer&) = delete;

 protected:
  // Reads file, which the buffer owns and closes.
  TDescriptorBuffer(TFileHandle file, std::string name);
  int_type underflow() override;

 private:
  std::string m_name;
  TFileHandle m_owned;
  int m_fd;
  std::vector<char> m_block;
};

// A regular file read as a TDescriptorBuffer, opened as OpenRegularFile opens it (TFileError
// "cannot open PATH: reason").
class TRegularFileBuffer : public TDescriptorBuffer {
 public:
  explicit TRegularFileBuffer(const std::string& path);
};

// Why a file could not be read when the system refused the memory for it, for its bytes or for
// what is made of them: the file is not at fault, so a reader never calls it invalid for that.
inline constexpr const char* kReadMemoryRefused = "the system refused the memory to read it";

}  // namespace platform
}  // namespace quorvane

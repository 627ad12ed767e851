/// @file
/// Byte streams: exact reads and writes that fail with the framework's stream errors, over
/// memory and over files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {

/// A stream of bytes with a position: exact reads and writes that fail with the framework's
/// stream errors.
class TStream {
 public:
  /// Closes whatever the stream holds.
  virtual ~TStream() = default;

  /// Reads up to count bytes; returns how many were read (0 at the end).
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  /// Writes up to count bytes; returns how many were taken.
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  /// Moves the position to offset from origin (SEEK_SET, SEEK_CUR, SEEK_END) and returns it.
  virtual int64_t Seek(int64_t offset, int origin) = 0;

  /// The position: bytes from the start.
  int64_t Position() { return Seek(0, SEEK_CUR); }
  /// Moves the position to bytes from the start.
  void SetPosition(int64_t position) { Seek(position, SEEK_SET); }
  /// The number of bytes in the stream; the position stays.
  int64_t Size();
  /// Bytes between the position and the end: lets readers refuse a declared size that the
  /// stream cannot hold before they allocate for it.
  int64_t Remaining() { return Size() - Position(); }

  /// Exactly count bytes or EReadError "Stream read error".
  void ReadBuffer(void* buffer, int64_t count);
  /// Fails as ReadBuffer would unless count bytes remain: a reader checks a declared size
  /// before it takes memory for it.
  void RequireRemaining(int64_t count);
  /// Exactly count bytes or EWriteError "Stream write error".
  void WriteBuffer(const void* buffer, int64_t count);
  /// Copies count bytes from source (all of it from its start when count is 0).
  int64_t CopyFrom(TStream& source, int64_t count);
};

/// A stream over bytes it owns, growing as it is written.
class TMemoryStream : public TStream {
 public:
  /// An empty stream.
  TMemoryStream() = default;
  /// A stream over bytes, at position 0.
  explicit TMemoryStream(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, int origin) override;

  /// Makes the stream size bytes long (a negative size: empty), new bytes 0; a position past
  /// the new end moves to it.
  void SetSize(int64_t size);
  /// Empties the stream.
  void Clear();
  /// The bytes, valid until the stream next changes size.
  const uint8_t* Memory() const { return m_bytes.data(); }
  /// The bytes.
  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
  int64_t m_position = 0;
};

/// A stream over bytes owned by someone else, read only: built-in resources are read in place.
class TReadOnlyMemoryStream : public TStream {
 public:
  /// A stream over size bytes at data, which must outlive it.
  TReadOnlyMemoryStream(const void* data, int64_t size)
      : m_data(static_cast<const uint8_t*>(data)), m_size(size) {}

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t offset, int origin) override;

 private:
  const uint8_t* m_data;
  int64_t m_size;
  int64_t m_position = 0;
};

/// How a TFileStream opens its file.
enum TFileMode {
  fmOpenRead,      ///< an existing file, for reading
  fmCreate,        ///< a new or emptied file, for writing
  fmOpenReadWrite  ///< an existing file, for reading and writing
};

/// A stream over a file, which it holds open for its life.
class TFileStream : public TStream {
 public:
  /// Opens for reading, for writing from scratch or for both; EFOpenError "Cannot open file %s"
  /// (or "Cannot create file %s") names the file on failure.
  TFileStream(const std::string& fileName, TFileMode mode);
  /// Closes the file.
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, int origin) override;

 private:
  int m_fd = -1;
};

/// Opens fileName for reading (EFOpenError when it cannot be), hands its stream to read, and
/// names the file in a failure whose Detail is empty ("reading FILE"): a format's fixed texts
/// say what is wrong with the bytes, the detail in which file.
void ReadFromFile(const std::string& fileName, const std::function<void(TStream&)>& read);

}  // namespace platform
}  // namespace quorvane

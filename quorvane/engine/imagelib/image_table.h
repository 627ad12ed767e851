/// @file
/// The image table of a set: one block of ImgHdr records, each owning the pixel block its Bits
/// points to. Freeing the table frees exactly the pixel blocks that were taken, on every path.
#pragma once

#include <cstdint>
#include <memory>

#include "quorvane/engine/imagelib/image_format.h"

namespace quorvane {

/// The image table of a set: one block of ImgHdr records, each owning the pixel block its
/// Bits points to. Movable, not copyable.
class TImageTable {
 public:
  /// No table (Empty).
  TImageTable() = default;
  /// A table of count records, every field zero and no pixel block taken; no table (Empty)
  /// for a count of 0. EOutOfMemory "Out of memory" when the heap cannot meet the request.
  explicit TImageTable(int32_t count);
  /// Frees every pixel block taken, then the records.
  ~TImageTable() { FreeBits(); }
  /// Takes other's records and blocks; other is left with no table.
  TImageTable(TImageTable&& other) noexcept;
  /// Frees this table's blocks, then takes other's records and blocks; other is left empty.
  TImageTable& operator=(TImageTable&& other) noexcept;
  TImageTable(const TImageTable&) = delete;             ///< One owner per pixel block.
  TImageTable& operator=(const TImageTable&) = delete;  ///< One owner per pixel block.

  /// Whether there is no table.
  bool Empty() const { return !m_records; }
  /// The number of records.
  int32_t Count() const { return m_count; }
  /// Record index; the caller keeps index within 0 to Count() - 1.
  ImgHdr& operator[](int32_t index) { return m_records[index]; }
  /// Record index; the caller keeps index within 0 to Count() - 1.
  const ImgHdr& operator[](int32_t index) const { return m_records[index]; }

  /// Takes a block of size bytes as record index's Bits and returns it; the table owns it from
  /// here on. A size of 0 takes no block and returns null. The record must have no block yet.
  /// EOutOfMemory "Out of memory" when the heap cannot meet the request.
  uint8_t* TakeBits(int32_t index, int32_t size);

 private:
  void FreeBits() noexcept;

  std::unique_ptr<ImgHdr[]> m_records;
  int32_t m_count = 0;
};

}  // namespace quorvane

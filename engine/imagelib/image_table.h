/// @file
/// The image table of a set: one block of ImgHdr records, each owning the pixel block its Bits
/// points to. Freeing the table frees exactly the pixel blocks that were taken, on every path.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/imagelib/image_format.h"

class TImageTable {
 public:
  TImageTable() = default;
  /// A table of count records, every field zero and no pixel block taken; no table (Empty)
  /// for a count of 0. EOutOfMemory "Out of memory" when the heap cannot meet the request.
  explicit TImageTable(int32_t count);
  ~TImageTable() { FreeBits(); }
  TImageTable(TImageTable&& other) noexcept;
  TImageTable& operator=(TImageTable&& other) noexcept;
  TImageTable(const TImageTable&) = delete;
  TImageTable& operator=(const TImageTable&) = delete;

  bool Empty() const { return !m_records; }
  int32_t Count() const { return m_count; }
  ImgHdr& operator[](int32_t index) { return m_records[index]; }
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

#include "quorvane/engine/imagelib/image_table.h"

#include <new>
#include <utility>

#include "quorvane/platform/system/sysutils.h"

namespace quorvane {

namespace {
// count default-initialised elements from the heap (pixel bytes stay as they come, records
// start zeroed); none for a count of 0.
template <class T>
T* GetMem(int64_t count) {
  if (count <= 0) return nullptr;
  T* block = new (std::nothrow) T[static_cast<size_t>(count)];
  if (block == nullptr) platform::OutOfMemoryError();
  return block;
}
}  // namespace

TImageTable::TImageTable(int32_t count) : m_count(count) { m_records.reset(GetMem<ImgHdr>(count)); }

TImageTable::TImageTable(TImageTable&& other) noexcept
    : m_records(std::move(other.m_records)), m_count(std::exchange(other.m_count, 0)) {}

TImageTable& TImageTable::operator=(TImageTable&& other) noexcept {
  if (this != &other) {
    FreeBits();
    m_records = std::move(other.m_records);
    m_count = std::exchange(other.m_count, 0);
  }
  return *this;
}

uint8_t* TImageTable::TakeBits(int32_t index, int32_t size) {
  ImgHdr& record = m_records[index];
  record.Bits = GetMem<uint8_t>(size);
  return record.Bits;
}

void TImageTable::FreeBits() noexcept {
  if (!m_records) return;
  // Records are zeroed when the table is taken, so a null Bits is a block never taken.
  for (int32_t i = 0; i < m_count; ++i) delete[] m_records[i].Bits;
  m_records.reset();
  m_count = 0;
}

}  // namespace quorvane

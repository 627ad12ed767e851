// Assembles "IL10" library bytes for tests and benchmarks: a header, images with recognisable
// pixel and fill bytes, and the raw fields hostile inputs are made of.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorvane/engine/imagelib/image_format.h"

class LibraryBytes {
 public:
  // A header declaring count images; palette entry i is (i, 255 - i, 7 * i, flags i % 3).
  explicit LibraryBytes(int32_t count, const char (&signature)[5] = "IL10", int32_t reserved = 0) {
    m_bytes.assign(signature, signature + 4);
    Int32(count);
    Int32(reserved);
    for (int i = 0; i < 256; ++i) {
      const uint8_t entry[4] = {uint8_t(i), uint8_t(255 - i), uint8_t(7 * i), uint8_t(i % 3)};
      Raw(entry, 4);
    }
  }

  // An image's 20-byte header: the name's length byte and its 11 characters, the bytes behind
  // the name filled with fillChar.
  LibraryBytes& ImageHeader(int32_t width, int32_t height, const std::string& name,
                            char fillChar = 0) {
    Int32(width);
    Int32(height);
    m_bytes.push_back(static_cast<uint8_t>(name.size()));
    for (size_t i = 0; i < 11; ++i)
      m_bytes.push_back(static_cast<uint8_t>(i < name.size() ? name[i] : fillChar));
    return *this;
  }

  // A whole image; every pixel byte (fill bytes too) is PixelByte(seed, offset).
  LibraryBytes& Image(int32_t width, int32_t height, const std::string& name, uint8_t seed = 1,
                      char fillChar = 0) {
    ImageHeader(width, height, name, fillChar);
    const int64_t size = static_cast<int64_t>(quorvane::RowStride(width)) * height;
    for (int64_t k = 0; k < size; ++k) m_bytes.push_back(PixelByte(seed, k));
    return *this;
  }

  LibraryBytes& Int32(int32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
      m_bytes.push_back(static_cast<uint8_t>(uint32_t(value) >> shift));
    return *this;
  }
  LibraryBytes& Raw(const uint8_t* data, size_t size) {
    m_bytes.insert(m_bytes.end(), data, data + size);
    return *this;
  }
  LibraryBytes& Cut(size_t count) {
    m_bytes.resize(m_bytes.size() - count);
    return *this;
  }

  static uint8_t PixelByte(uint8_t seed, int64_t offset) {
    return static_cast<uint8_t>(seed * 29 + offset * 7 + (offset >> 9));
  }

  const std::vector<uint8_t>& Bytes() const { return m_bytes; }

 private:
  std::vector<uint8_t> m_bytes;
};

// The game's library shape: 21 images with the game's names and sizes, 547,168 bytes.
struct GameImageShape {
  const char* Name;
  int32_t Width;
  int32_t Height;
};

inline constexpr GameImageShape kGameImageShapes[21] = {
    {"_char01n", 135, 165}, {"_char01a", 124, 182}, {"_char02a", 170, 175}, {"_char03a", 168, 175},
    {"_char01b", 115, 109}, {"_char02b", 118, 155}, {"_char03b", 120, 168}, {"_char01c", 118, 174},
    {"_char02c", 118, 174}, {"_char03c", 118, 174}, {"_char04c", 118, 174}, {"_char01d", 143, 129},
    {"_char02d", 112, 250}, {"_char03d", 120, 180}, {"_char04d", 144, 204}, {"_char01w", 140, 165},
    {"_char02w", 145, 165}, {"_char03w", 135, 165}, {"_char04w", 113, 153}, {"_char05w", 140, 165},
    {"2bac1-1", 192, 510},
};

inline std::vector<uint8_t> GameShapedLibrary() {
  LibraryBytes library(21);
  for (int i = 0; i < 21; ++i) {
    library.Image(kGameImageShapes[i].Width, kGameImageShapes[i].Height, kGameImageShapes[i].Name,
                  uint8_t(i));
  }
  return library.Bytes();
}

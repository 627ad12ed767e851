// A PNG file as the end-to-end checks see it: RGB pixels, and for palette images the palette
// indexes as well (index 0 is the transparent colour of the game's pictures).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TRgb {
  uint8_t Red = 0, Green = 0, Blue = 0;
  bool operator==(const TRgb&) const = default;
};

struct TPicture {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<TRgb> Pixels;      // row by row, top row first
  std::vector<uint8_t> Indexes;  // the same layout; empty unless the file has a palette

  const TRgb& At(int32_t x, int32_t y) const { return Pixels[size_t(y) * Width + x]; }
  uint8_t IndexAt(int32_t x, int32_t y) const { return Indexes[size_t(y) * Width + x]; }
};

// Reads a PNG (a palette one with its indexes, any other kind as RGB); throws
// std::runtime_error naming the file on a damaged one.
TPicture ReadPicture(const std::string& path);

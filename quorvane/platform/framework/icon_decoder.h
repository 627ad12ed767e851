// Decodes the pictures of an icon file (palettised bitmaps with a transparency mask) into
// 32-bit pixels, so a backend can hand them to its window system.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quorvane {
inline namespace platform {

struct TIconPicture {
  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;  // 0xAARRGGBB, top row first
};

// The picture closest to size (the larger on a tie); empty when the data holds no picture
// this decoder reads (1, 4 or 8 bits per pixel) or is malformed.
std::optional<TIconPicture> DecodeIcon(std::span<const uint8_t> data, int size);

}  // namespace platform
}  // namespace quorvane

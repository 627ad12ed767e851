/*
 * Picks one picture from an icon file and decodes it to 32-bit pixels. DecodeIcon walks the
 * directory, chooses the entry nearest the wanted size and passes its bytes to DecodeBitmap, which
 * combines palette, colour rows and mask. Malformed or unsupported data gives an empty result, and
 * no other entry is tried when the chosen one fails.
 */
#include "quorvane/platform/framework/icon_decoder.h"

#include <cstdlib>

namespace quorvane {
inline namespace platform {

namespace {

// Little-endian, with no bounds check of its own, so callers compare sizes first. The top byte is
// widened before the shift because 0x80 << 24 doesn't fit a signed int.
uint32_t Read32(std::span<const uint8_t> data, size_t at) {
  return data[at] | (data[at + 1] << 8) | (data[at + 2] << 16) | (uint32_t{data[at + 3]} << 24);
}
uint16_t Read16(std::span<const uint8_t> data, size_t at) {
  return static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
}

std::optional<TIconPicture> DecodeBitmap(std::span<const uint8_t> bmp) {
  // The fields read below all lie within these first 40 bytes.
  if (bmp.size() < 40 || Read32(bmp, 0) < 40) return std::nullopt;
  const auto width = static_cast<int32_t>(Read32(bmp, 4));
  // A 32-row picture therefore states a height of 64.
  const int32_t height = static_cast<int32_t>(Read32(bmp, 8)) / 2;  // colour rows, then mask rows
  const int bits = Read16(bmp, 14);
  if (width <= 0 || height <= 0 || width > 256 || height > 256 ||
      (bits != 1 && bits != 4 && bits != 8)) {
    return std::nullopt;
  }
  // A stored count of 0 means the full palette, 16 colours at 4 bits.
  const size_t colours = Read32(bmp, 32) != 0 ? Read32(bmp, 32) : (size_t{1} << bits);
  const size_t paletteAt = Read32(bmp, 0);
  const size_t pixelsAt = paletteAt + 4 * colours;
  // Rows are padded to whole 32-bit words: 48 pixels at 1 bit need 6 bytes but take (48 + 31) / 32
  // * 4 = 8.
  const size_t xorStride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
  const size_t andStride = (static_cast<size_t>(width) + 31) / 32 * 4;
  const size_t maskAt = pixelsAt + xorStride * height;
  if (colours > 256 || maskAt + andStride * height > bmp.size()) return std::nullopt;

  // Pixels start at 0, fully transparent, so those skipped in the loop stay that way.
  TIconPicture picture{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  for (int32_t y = 0; y < height; ++y) {
    const size_t row = static_cast<size_t>(height - 1 - y);  // stored bottom row first
    for (int32_t x = 0; x < width; ++x) {
      const size_t bit = static_cast<size_t>(x) * bits;
      const uint8_t byte = bmp[pixelsAt + row * xorStride + bit / 8];
      // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
      const size_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
      const bool clear = (bmp[maskAt + row * andStride + x / 8] >> (7 - x % 8)) & 1;
      if (clear || index >= colours) continue;
      const size_t entry = paletteAt + 4 * index;  // blue, green, red, reserved
      picture.Pixels[static_cast<size_t>(y) * width + x] =
          0xFF000000u | (bmp[entry + 2] << 16) | (bmp[entry + 1] << 8) | bmp[entry];
    }
  }
  return picture;
}

}  // namespace

std::optional<TIconPicture> DecodeIcon(std::span<const uint8_t> data, int size) {
  if (data.size() < 6 || Read16(data, 0) != 0 || Read16(data, 2) != 1) return std::nullopt;
  const size_t count = Read16(data, 4);
  if (data.size() < 6 + 16 * count) return std::nullopt;
  std::optional<size_t> best;
  int bestSize = 0;
  for (size_t i = 0; i < count; ++i) {
    // The width byte can't hold 256, so 0 stands for it.
    const int entrySize = data[6 + 16 * i] == 0 ? 256 : data[6 + 16 * i];
    // For size 40, entries of 32 and 48 are both 8 away, and 48 wins.
    if (!best || std::abs(entrySize - size) < std::abs(bestSize - size) ||
        (std::abs(entrySize - size) == std::abs(bestSize - size) && entrySize > bestSize)) {
      best = i;
      bestSize = entrySize;
    }
  }
  if (!best) return std::nullopt;
  const size_t length = Read32(data, 6 + 16 * *best + 8);
  const size_t offset = Read32(data, 6 + 16 * *best + 12);
  // Checking offset first keeps the subtraction from wrapping, and avoids a sum that could
  // overflow.
  if (offset > data.size() || length > data.size() - offset) return std::nullopt;
  return DecodeBitmap(data.subspan(offset, length));
}

}  // namespace platform
}  // namespace quorvane

/// @file
/// The "IL10" image library format: the row stride of an 8-bit image, the 1036-byte library
/// header and the record of one image, laid out so that their stored parts are read and written
/// as they stand in memory.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "quorvane/platform/system/palette_entry.h"

namespace quorvane {

static_assert(std::endian::native == std::endian::little,
              "The library format is little-endian and is read straight into its records");

/// The widest image whose row stride the format can express: beyond it Width * 8 + 31
/// overflows a 32-bit integer.
inline constexpr int32_t kMaxImageWidth = (std::numeric_limits<int32_t>::max() - 31) / 8;

/// Bytes per stored row of an 8-bit image: the width rounded up to a multiple of 4, computed as
/// ((w * 8 + 31) div 32) * 4 with division truncating toward zero. Meaningful for
/// 0 <= w <= kMaxImageWidth; the library and the screen both use this one function.
constexpr int32_t RowStride(int32_t width) {
  return static_cast<int32_t>((static_cast<int64_t>(width) * 8 + 31) / 32 * 4);
}

/// The most images a library may hold. Each image becomes a surface of its own when a library
/// is attached to the screen, so the count bounds what a small file can make the screen take,
/// at any size of file; reading a library that declares more fails at once, in the game as in
/// quorvane-iml check.
inline constexpr int32_t kMaxImageCount = 65536;

/// Whether an image of width x height has a row stride and a pixel size (RowStride(Width) *
/// Height) that the format's 32-bit integers can hold; a width or height of 0 fits here.
constexpr bool ImageSizeFits(int64_t width, int64_t height) {
  if (width < 0 || height < 0 || width > kMaxImageWidth) return false;
  return RowStride(static_cast<int32_t>(width)) * height <= std::numeric_limits<int32_t>::max();
}

/// A short string of at most 11 characters: a length byte and 11 character bytes. The bytes
/// behind the length are carried unchanged; nothing interprets a name.
struct TImageName {
  uint8_t Length = 0;   ///< How many of Chars count, as stored (read at most 11).
  char Chars[11] = {};  ///< The characters, then whatever bytes were stored behind them.

  /// The characters the length counts (at most 11, whatever the stored length says).
  std::string Str() const {
    return std::string(Chars, Length < sizeof(Chars) ? Length : sizeof(Chars));
  }
};
static_assert(sizeof(TImageName) == 12);

/// The 1036-byte library header at the start of every library.
struct LibHdr {
  char Signature[4] = {};  ///< "IL10"; letters are read in either case.
  int32_t ImageCount = 0;  ///< The number of images that follow the header.
  /// Carried unchanged by every read, write and copy; nothing interprets it.
  int32_t Reserved = 0;
  platform::TPalette Palette = {};  ///< The 256 colours every image of the library uses.
};
static_assert(sizeof(LibHdr) == 1036 && offsetof(LibHdr, Palette) == 12);

/// One image: the first 20 bytes are the image's stored header byte for byte; Bits points to
/// its pixel rows (top row first, each RowStride(Width) bytes).
struct ImgHdr {
  int32_t Width = 0;        ///< Pixels per row, from 0 to kMaxImageWidth.
  int32_t Height = 0;       ///< Rows, from 0.
  TImageName Name{};        ///< The stored name, carried unchanged.
  uint8_t* Bits = nullptr;  ///< The pixel rows, owned by the set the record came from.
};
static_assert(offsetof(ImgHdr, Name) == 8 && offsetof(ImgHdr, Bits) >= 20);

/// Bytes of the stored library header.
inline constexpr int64_t kLibHdrSize = sizeof(LibHdr);
/// Bytes of an image's stored header (its record without Bits).
inline constexpr int64_t kImgHdrStoredSize = 20;

}  // namespace quorvane

/// @file
/// PNG through libpng, the one place that speaks it: reading what a paint program or a screen
/// grabber saved, and writing 8-bit indexed pictures (with transparent entries) and RGB ones.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "quorvane/platform/system/palette_entry.h"

namespace quorvane {
inline namespace platform {

/// A colour with its opacity, as a PNG palette entry holds it.
struct TRgba {
  uint8_t R = 0,  ///< red
      G = 0,      ///< green
      B = 0,      ///< blue
      A = 255;    ///< opacity: 0 fully transparent, 255 opaque
  /// Whether all four parts are equal.
  bool operator==(const TRgba&) const = default;
};

/// A picture as read from a PNG: its size, its kind, its palette and its pixels.
struct TPngImage {
  int32_t Width = 0;   ///< the picture's width in pixels
  int32_t Height = 0;  ///< the picture's height in pixels
  /// 8-bit indexed: Pixels holds one palette index a pixel and Palette the file's entries (alpha
  /// from its transparency chunk). Otherwise Pixels holds four bytes R, G, B, A a pixel.
  bool Indexed = false;
  /// The file's entries for an indexed picture; empty otherwise.
  std::vector<TRgba> Palette;
  std::vector<uint8_t> Pixels;  ///< rows packed, top row first
};

/// Reads one PNG in two steps: the header when made, so that the caller can refuse a size or a
/// kind before any pixel is read, then the pixels. The pixels are read row by row into the
/// image's own block, which grows with the rows the file really holds: a header that declares
/// far more than the data gives costs no more memory than the data, and the first missing row
/// ends the read. Every failure is a TFileError "NAME: not a readable PNG: reason".
class TPngReader {
 public:
  /// Reads the header of the PNG in bytes. bytes must outlive the reader; name is used in
  /// messages.
  TPngReader(std::span<const uint8_t> bytes, std::string name);
  /// Gives libpng's state back.
  ~TPngReader();
  TPngReader(const TPngReader&) = delete;
  TPngReader& operator=(const TPngReader&) = delete;

  /// The width the header declares, in pixels.
  uint32_t Width() const;
  /// The height the header declares, in pixels.
  uint32_t Height() const;
  /// An 8-bit palette image, read as indexes; any other kind is read as RGBA.
  bool Indexed() const;
  /// Reads the pixels and the rest of the file into a new image.
  TPngImage Read();

 private:
  struct TState;
  std::unique_ptr<TState> m_state;
};

/// A whole regular file read as a PNG; TFileError naming the file.
TPngImage ReadPngFile(const std::string& path);

/// The display's or a library's palette as PNG entries, all opaque but index 0 when
/// zeroTransparent is set.
std::vector<TRgba> PngPalette(const TPalette& palette, bool zeroTransparent);

/// An 8-bit indexed PNG of width x height indexes (rows packed, top first) with the given
/// entries (at most 256); entries with A below 255 go into the transparency chunk.
std::vector<uint8_t> EncodeIndexedPng(int32_t width, int32_t height,
                                      std::span<const uint8_t> pixels,
                                      std::span<const TRgba> palette);

/// An 8-bit RGB PNG of width x height pixels of three bytes R, G, B (rows packed, top first).
std::vector<uint8_t> EncodeRgbPng(int32_t width, int32_t height, std::span<const uint8_t> rgb);

}  // namespace platform
}  // namespace quorvane

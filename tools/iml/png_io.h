// PNG through libpng: decoding what a paint program saved, encoding 8-bit indexed pictures
// whose index 0 is transparent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/system/palette_entry.h"

namespace iml {

struct TRgba {
  uint8_t R = 0, G = 0, B = 0, A = 255;
  bool operator==(const TRgba&) const = default;
};

struct TPngImage {
  int32_t Width = 0;
  int32_t Height = 0;
  // 8-bit indexed: Pixels holds one palette index a pixel and Palette the file's entries (alpha
  // from its transparency chunk). Otherwise Pixels holds four bytes R, G, B, A a pixel.
  bool Indexed = false;
  std::vector<TRgba> Palette;
  std::vector<uint8_t> Pixels;
};

// Decodes a PNG file's bytes; name is used in messages. A PNG that is not 8-bit indexed is
// refused unless toRgba is set, then it comes as RGBA. A size beyond what an image library can
// hold is refused before any pixel is read. Failures are TToolError naming the file.
TPngImage DecodePng(const std::vector<uint8_t>& bytes, const std::string& name, bool toRgba);

// An 8-bit indexed PNG of width x height indexes (rows packed, top first) with all 256 palette
// entries; index 0 is marked fully transparent, every other index opaque.
std::vector<uint8_t> EncodeIndexedPng(int32_t width, int32_t height,
                                      const std::vector<uint8_t>& pixels,
                                      const platform::TPalette& palette);

}  // namespace iml

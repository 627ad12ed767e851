/// @file
/// TImageSetBuilder: an image set made in code from a palette and pictures given as a name, a
/// size and their pixels, without the library format's signature or row stride.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/engine/imagelib/image_set.h"
#include "quorvane/platform/system/palette_entry.h"

namespace quorvane {

/// Collects a palette and pictures, then fills a TDGCImages with them:
///
///     TImageSetBuilder()
///         .SetColour(1, {.peRed = 255, .peGreen = 0, .peBlue = 0})
///         .AddImage("ball", 16, 16, ballPixels)
///         .Build(*Images1->Images());
///
/// Colours not set are black; the pictures keep the order they were added in.
class TImageSetBuilder {
 public:
  /// Palette entry index shows colour.
  TImageSetBuilder& SetColour(uint8_t index, const platform::TPaletteEntry& colour);
  /// All 256 entries at once.
  TImageSetBuilder& SetPalette(const platform::TPalette& palette);
  /// Adds a picture of width x height pixels, given row after row with no gap (width * height
  /// palette indexes, the top row first). Raises EConvertError, adding nothing, for a name
  /// longer than 11 characters, a size the library format cannot hold, or pixels of another
  /// count than width * height.
  TImageSetBuilder& AddImage(std::string_view name, int32_t width, int32_t height,
                             std::span<const uint8_t> pixels);
  /// The number of pictures added.
  int32_t ImageCount() const { return int32_t(m_images.size()); }
  /// Replaces images' content with the palette and copies of the pictures (TDGCImages::SetContent).
  void Build(TDGCImages& images) const;

 private:
  struct TImage {
    std::string Name;
    int32_t Width = 0, Height = 0;
    std::vector<uint8_t> Rows{};  // RowStride(Width) bytes a row
  };
  platform::TPalette m_palette{};
  std::vector<TImage> m_images;
};

}  // namespace quorvane

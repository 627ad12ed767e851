/*
 * Pictures are checked and padded to the library's row stride as they are added, so Build only
 * wraps the stored rows in records and hands them to SetContent. Colours and pictures may be given
 * in any order, since nothing reaches a TDGCImages before Build. Build leaves the builder as it
 * was, so one builder can fill several sets.
 */
#include "quorvane/engine/imagelib/image_set_builder.h"

#include <algorithm>
#include <cstring>

#include "quorvane/engine/imagelib/image_format.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
namespace {

constexpr char kSignature[4] = {'I', 'L', '1', '0'};
constexpr size_t kMaxNameLength = sizeof(TImageName::Chars);

}  // namespace

TImageSetBuilder& TImageSetBuilder::SetColour(uint8_t index,
                                              const platform::TPaletteEntry& colour) {
  m_palette[index] = colour;
  return *this;
}

TImageSetBuilder& TImageSetBuilder::SetPalette(const platform::TPalette& palette) {
  m_palette = palette;
  return *this;
}

TImageSetBuilder& TImageSetBuilder::AddImage(std::string_view name, int32_t width, int32_t height,
                                             std::span<const uint8_t> pixels) {
  const std::string shown = "image \"" + std::string(name) + "\"";
  if (name.size() > kMaxNameLength)
    throw platform::EConvertError(shown + ": a name holds at most 11 characters");
  // Comes before the casts to size_t below, where a negative width or height would turn into a
  // huge count.
  if (!ImageSizeFits(width, height))
    throw platform::EConvertError(shown + ": " + std::to_string(width) + " x " +
                                  std::to_string(height) + " is no size an image library holds");
  const size_t packed = size_t(width) * size_t(height);
  if (pixels.size() != packed)
    throw platform::EConvertError(shown + ": " + std::to_string(pixels.size()) +
                                  " pixels given for " + std::to_string(width) + " x " +
                                  std::to_string(height));
  TImage image{.Name = std::string(name), .Width = width, .Height = height};
  const size_t stride = size_t(RowStride(width));
  // The zero fill sets the padding the row copies leave out: with a width of 5 and a stride of 8,
  // bytes 5 to 7 of each row stay 0.
  image.Rows.assign(stride * size_t(height), 0);
  for (int32_t y = 0; y < height; ++y)
    std::copy_n(pixels.data() + size_t(y) * size_t(width), size_t(width),
                image.Rows.data() + size_t(y) * stride);
  m_images.push_back(std::move(image));
  return *this;
}

void TImageSetBuilder::Build(TDGCImages& images) const {
  LibHdr header;
  std::memcpy(header.Signature, kSignature, sizeof(kSignature));
  header.Palette = m_palette;
  std::vector<ImgHdr> records;
  records.reserve(m_images.size());
  for (const TImage& image : m_images) {
    ImgHdr record{.Width = image.Width, .Height = image.Height};
    // AddImage's length check keeps this cast lossless and the copy below within Chars.
    record.Name.Length = uint8_t(image.Name.size());
    std::memcpy(record.Name.Chars, image.Name.data(), image.Name.size());
    // SetContent copies the rows and never writes through Bits.
    record.Bits = const_cast<uint8_t*>(image.Rows.data());
    records.push_back(record);
  }
  images.SetContent(header, records);
}

}  // namespace quorvane

// The library is made through the engine's image set, so the "IL10" layout has one writer.
#include "tools/art/library_writer.h"

#include <cstring>

#include "quorvane/engine/imagelib/image_format.h"
#include "quorvane/engine/imagelib/image_set.h"
#include "quorvane/platform/framework/streams.h"
#include "tools/tool_error.h"

using namespace quorvane;

namespace art {
namespace {

LibHdr Header(const TPalette& palette, int32_t count) {
  LibHdr header;
  std::memcpy(header.Signature, "IL10", sizeof(header.Signature));
  header.ImageCount = count;
  for (size_t i = 0; i < palette.size(); ++i) {
    header.Palette[i] = palette[i];
    // Set on the header's own copy; the caller's palette is const and keeps its flags.
    header.Palette[i].peFlags = 1;
  }
  return header;
}

// The picture's rows at RowStride, fill bytes 0.
std::vector<uint8_t> StoredRows(const TIndexedImage& image) {
  // The stride can exceed the width, so pixels are placed by row offset and the zeroed buffer
  // supplies the fill bytes.
  const int32_t stride = RowStride(image.Width);
  std::vector<uint8_t> rows(size_t(stride) * size_t(image.Height), 0);
  for (int y = 0; y < image.Height; ++y)
    for (int x = 0; x < image.Width; ++x)
      rows[size_t(y) * size_t(stride) + size_t(x)] = image.At(x, y);
  return rows;
}

}  // namespace

std::vector<uint8_t> BuildLibrary(const TPalette& palette,
                                  const std::vector<TNamedPicture>& pictures) {
  // Owns the pixel bytes that the image headers point to, so it has to stay alive until the set
  // has been saved.
  std::vector<std::vector<uint8_t>> rows;
  std::vector<ImgHdr> images;
  for (const TNamedPicture& picture : pictures) {
    // Checked before the name is copied into the header's character array, and it also keeps the
    // length within its single byte.
    if (picture.Name.size() > 11)
      throw tools::TToolError("picture name longer than 11 characters: " + picture.Name);
    rows.push_back(StoredRows(*picture.Image));
    TImageName name{.Length = static_cast<uint8_t>(picture.Name.size())};
    std::memcpy(name.Chars, picture.Name.data(), picture.Name.size());
    images.push_back(
        {.Width = picture.Image->Width, .Height = picture.Image->Height, .Name = name});
  }
  // Rows and headers were pushed in step, so index i pairs them. Nothing is added to rows after
  // this, so the pointers stay valid through the save.
  for (size_t i = 0; i < images.size(); ++i) images[i].Bits = rows[i].data();
  TDGCImages set;
  set.SetContent(Header(palette, static_cast<int32_t>(pictures.size())), images);
  quorvane::TMemoryStream stream;
  set.SaveToStream(stream);
  return stream.Bytes();
}

}  // namespace art

/// @file
/// TDGCImages: a set of 8-bit images sharing one 256-entry palette, read from and written to
/// the "IL10" library format, copied deeply, and stored as the raw-bytes property "Images".
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "quorvane/engine/imagelib/image_format.h"
#include "quorvane/engine/imagelib/image_table.h"
#include "quorvane/platform/framework/classes.h"
#include "quorvane/platform/framework/streams.h"

namespace quorvane {

/// A set of 8-bit images sharing one 256-entry palette: read from and written to the "IL10"
/// library format, copied deeply, and stored as the raw-bytes property "Images". The set owns
/// every image's pixels. A read that fails raises Exception with the format's text ("Not a
/// valid Image Library File", "Image library declares an invalid image count: N", "Image
/// library declares an invalid size for image N: W x H"), EReadError when the bytes end
/// early, or EOutOfMemory, and leaves the set cleared.
class TDGCImages : public platform::TPersistent {
 public:
  QUORVANE_CLASS_NAME(TDGCImages)

  /// An empty set: header copy all zero, no table.
  TDGCImages() = default;
  /// Frees every pixel block.
  ~TDGCImages() override { Clear(); }
  TDGCImages(const TDGCImages&) = delete;             ///< Copied only deeply, by Assign.
  TDGCImages& operator=(const TDGCImages&) = delete;  ///< Copied only deeply, by Assign.

  /// Frees the pixel blocks and the table; ImageCount becomes 0, the rest of the header stays.
  void Clear();

  /// Replaces the content with the library at the stream's position. The set is cleared first;
  /// a read that fails leaves it cleared (no table, ImageCount 0). Reads nothing behind the
  /// last image.
  void LoadFromStream(platform::TStream& stream);
  /// Writes the set as one library at the stream's position: the header, then every image.
  /// Raises EWriteError when the stream takes less than it is given.
  void SaveToStream(platform::TStream& stream) const;
  /// Opens the file for reading, reads it, closes it. A file that cannot be opened
  /// (EFOpenError) leaves the set untouched.
  void LoadFromFile(const std::string& fileName);
  /// Replaces the content with header's signature, Reserved and palette and a copy of each
  /// image: its size, its stored name and RowStride(Width) * Height bytes from its Bits.
  /// ImageCount becomes the number of images. Sizes the format gives no meaning fail as when
  /// reading; a failure leaves the set cleared. This is how a set is made other than by reading.
  void SetContent(const LibHdr& header, std::span<const ImgHdr> images);

  /// Copies record index into hdr. Bits stays the set's and is valid until the set is next
  /// cleared, read into, copied into or destroyed. An index outside 0 to ImageCount - 1 fails
  /// with an Exception instead of reading outside the table.
  void GetImage(int32_t index, ImgHdr& hdr) const;

  /// Declares the raw-bytes property "Images", stored only while the set holds a table.
  void DefineProperties(platform::TFiler& filer) override;

  /// The number of images; 0 while the set is empty.
  int32_t ImageCount() const { return m_header.ImageCount; }
  /// The palette every image uses.
  const platform::TPalette& Palette() const { return m_header.Palette; }
  /// The header's reserved field, carried unchanged.
  int32_t Reserved() const { return m_header.Reserved; }
  /// The header copy as last read or copied (ImageCount 0 while the set is empty).
  const LibHdr& Header() const { return m_header; }
  /// Whether the set holds images (a table was read or copied in).
  bool HasTable() const { return !m_images.Empty(); }

 protected:
  /// Copies this set deeply into dest (Assign's second half): dest must be a TDGCImages, else
  /// EConvertError "Cannot assign a TDGCImages to a ...". Dest is cleared first; a copy that
  /// fails leaves it cleared. The two sets share no block afterwards.
  void AssignTo(platform::TPersistent* dest) const override;

 private:
  void CopyInto(TDGCImages& dest) const;

  LibHdr m_header;
  TImageTable m_images;
};

}  // namespace quorvane

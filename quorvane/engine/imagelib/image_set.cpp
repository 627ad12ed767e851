/*
 * Moves sets of images between the stored library layout, memory and other sets. Loading, building
 * from records and copying follow one pattern: clear the target, fill a local table image by
 * image, and install header and table together at the end. An exception midway therefore drops the
 * partial table and leaves the target empty. The header's ImageCount and the table must agree,
 * because saving, copying and GetImage index the table by that count.
 */
#include "quorvane/engine/imagelib/image_set.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

namespace quorvane {

using platform::Exception;
using platform::FormatText;
using platform::TStream;

namespace {
constexpr char kSignature[4] = {'I', 'L', '1', '0'};
constexpr const char* kNotALibrary = "Not a valid Image Library File";
constexpr const char* kNoTable = "TDGCImage: GemMem Failed for FImages";
constexpr const char* kNoBits = "TDGCImage: GemMem Failed for ImgHdr.Bits";
constexpr const char* kCopyNoTable = "TDGCImages.AssignTo failed (GetMem): ";
constexpr const char* kCopyNoBits = "TDGCImages.AssignTo failed";
constexpr const char* kBadCount = "Image library declares an invalid image count: %s (at most %s)";
constexpr const char* kBadSize = "Image library declares an invalid size for image %s: %s x %s";
constexpr const char* kBadIndex = "TDGCImages.GetImage: index %s is not an image of the set";

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Letters match in either case; every other byte (the digits) must match exactly.
bool SignatureMatches(const char (&signature)[4]) {
  for (int i = 0; i < 4; ++i) {
    if (UpperAscii(signature[i]) != kSignature[i]) return false;
  }
  return true;
}

// Runs before the count sizes a table or bounds a loop; a negative count is refused as well as one
// above the limit.
void CheckImageCount(int32_t count) {
  if (count < 0 || count > kMaxImageCount) {
    throw Exception(FormatText(kBadCount, {std::to_string(count), std::to_string(kMaxImageCount)}));
  }
}

// RowStride(Width) * Height, refusing sizes the format gives no meaning.
int32_t PixelSize(const ImgHdr& record, int32_t index) {
  // The check comes before the product, which is computed in 32 bits and could overflow. A 5 x 3
  // image has a stride of (40 + 31) / 32 * 4 = 8 and so takes 24 bytes.
  if (!ImageSizeFits(record.Width, record.Height)) {
    throw Exception(FormatText(kBadSize, {std::to_string(index), std::to_string(record.Width),
                                          std::to_string(record.Height)}));
  }
  return RowStride(record.Width) * record.Height;
}

// Reads image index's 20-byte header and pixel rows into its record of the table.
void ReadImage(TStream& stream, TImageTable& images, int32_t index) {
  ImgHdr& record = images[index];
  // Only the 20 stored bytes are overwritten, so the record's Bits pointer never comes from the
  // file. Width and Height are unchecked until PixelSize has seen them.
  stream.ReadBuffer(&record, kImgHdrStoredSize);
  const int32_t size = PixelSize(record, index);
  stream.RequireRemaining(size);  // before the block is taken
  uint8_t* bits = images.TakeBits(index, size);
  if (bits == nullptr) throw Exception(kNoBits);
  stream.ReadBuffer(bits, size);
}
}  // namespace

// Table and count are reset together: a count left behind would let GetImage and SaveToStream
// index a table that is gone.
void TDGCImages::Clear() {
  m_images = TImageTable();
  m_header.ImageCount = 0;
}

void TDGCImages::LoadFromStream(TStream& stream) {
  Clear();
  LibHdr header;
  stream.ReadBuffer(&header, kLibHdrSize);
  if (!SignatureMatches(header.Signature)) throw Exception(kNotALibrary);
  CheckImageCount(header.ImageCount);
  // Each image needs at least its 20-byte header, so 65536 images require 1310720 bytes here.
  // Pixel bytes are checked image by image in ReadImage.
  stream.RequireRemaining(header.ImageCount * kImgHdrStoredSize);  // before the table is taken
  TImageTable images(header.ImageCount);
  if (images.Empty()) throw Exception(kNoTable);
  for (int32_t i = 0; i < header.ImageCount; ++i) ReadImage(stream, images, i);
  // Only a complete library replaces the content: a failed read leaves the set as Clear did.
  m_header = header;
  m_images = std::move(images);
}

void TDGCImages::SaveToStream(TStream& stream) const {
  stream.WriteBuffer(&m_header, kLibHdrSize);
  for (int32_t i = 0; i < ImageCount(); ++i) {
    const ImgHdr& record = m_images[i];
    // Writes the record without its Bits pointer, which has no meaning outside this process.
    stream.WriteBuffer(&record, kImgHdrStoredSize);
    // The 32-bit sizes were checked by PixelSize when the images entered a set, so a stored
    // record's product is known to fit.
    stream.WriteBuffer(record.Bits, static_cast<int64_t>(RowStride(record.Width)) * record.Height);
  }
}

void TDGCImages::LoadFromFile(const std::string& fileName) {
  // Clearing happens inside the callback, so a file that cannot be opened never reaches it.
  platform::ReadFromFile(fileName, [this](TStream& stream) { LoadFromStream(stream); });
}

// Clear frees this set's pixel blocks before anything is copied, so the records passed in must not
// point at them.
void TDGCImages::SetContent(const LibHdr& header, std::span<const ImgHdr> images) {
  Clear();
  // A span too long for 32 bits is capped rather than wrapped; the capped count still exceeds
  // kMaxImageCount and is refused below.
  const auto count =
      static_cast<int32_t>(std::min<size_t>(images.size(), std::numeric_limits<int32_t>::max()));
  CheckImageCount(count);
  TImageTable table(count);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t size = PixelSize(images[i], i);
    uint8_t* bits = table.TakeBits(i, size);
    if (bits == nullptr) throw Exception(kNoBits);
    std::memcpy(bits, images[i].Bits, static_cast<size_t>(size));
    // Fields are copied one by one because assigning the whole record would replace the table's
    // own Bits with the caller's pointer.
    table[i].Width = images[i].Width;
    table[i].Height = images[i].Height;
    table[i].Name = images[i].Name;
  }
  m_header = header;
  // The caller's ImageCount is ignored in favour of the number of records really copied.
  m_header.ImageCount = count;
  m_images = std::move(table);
}

void TDGCImages::GetImage(int32_t index, ImgHdr& hdr) const {
  if (index < 0 || index >= ImageCount()) {
    throw Exception(FormatText(kBadIndex, {std::to_string(index)}));
  }
  hdr = m_images[index];
}

void TDGCImages::AssignTo(platform::TPersistent* dest) const {
  auto* images = dynamic_cast<TDGCImages*>(dest);
  if (images == nullptr) {
    // Reached for a null dest as well as for one of another type, since the cast gives null for
    // both.
    TPersistent::AssignTo(dest);
  } else if (images != this) {
    // A set copied onto itself stays as it is: clearing the target would clear the source.
    CopyInto(*images);
  }
}

void TDGCImages::CopyInto(TDGCImages& dest) const {
  dest.Clear();
  // An empty source only clears dest: the header is copied at the end, so dest keeps its own
  // signature, Reserved and palette.
  if (ImageCount() == 0) return;
  TImageTable images(ImageCount());
  if (images.Empty()) {
    throw Exception(kCopyNoTable +
                    std::to_string(static_cast<int64_t>(ImageCount()) * sizeof(ImgHdr)));
  }
  for (int32_t i = 0; i < ImageCount(); ++i) {
    const ImgHdr& source = m_images[i];
    // No size check is needed, as each record in this set passed PixelSize when it was read or
    // set, or was copied from one that did.
    const int32_t size = RowStride(source.Width) * source.Height;
    uint8_t* bits = images.TakeBits(i, size);
    if (bits == nullptr) throw Exception(kCopyNoBits);
    std::memcpy(bits, source.Bits, static_cast<size_t>(size));
    images[i].Width = source.Width;
    images[i].Height = source.Height;
    images[i].Name = source.Name;
  }
  // Installed only after every block was copied, so a failure above leaves dest with a count of 0
  // and no table.
  dest.m_header = m_header;
  dest.m_images = std::move(images);
}

void TDGCImages::DefineProperties(platform::TFiler& filer) {
  TPersistent::DefineProperties(filer);
  // HasTable is evaluated at this call, so the decision to store follows the set's state at the
  // time of writing.
  filer.DefineBinaryProperty(
      "Images", [this](TStream& stream) { LoadFromStream(stream); },
      [this](TStream& stream) { SaveToStream(stream); }, HasTable());
}

}  // namespace quorvane

// Image sets: row stride, byte-exact writing, write failures, deep copies and the stored
// property.
#include "quorvane/engine/imagelib/image_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/imagelib/image_set_support.h"
#include "tests/support/library_bytes.h"

using namespace quorvane;

namespace {

// The stride is the next multiple of four: 113 becomes 29 * 4 = 116, while 192 stays. The last
// pair also requires kMaxImageWidth itself to be a multiple of four, since it must map to itself.
TEST(RowStride, RoundsTheWidthUpToFourBytes) {
  const std::pair<int32_t, int32_t> cases[] = {
      {0, 0},     {1, 4},     {2, 4},     {3, 4},     {4, 4},     {5, 8},
      {113, 116}, {118, 120}, {135, 136}, {145, 148}, {192, 192}, {kMaxImageWidth, kMaxImageWidth}};
  for (const auto& [width, stride] : cases)
    EXPECT_EQ(RowStride(width), stride) << "width " << width;
}

// A library with everything the format carries unchanged: an odd Reserved, palette flags,
// name bytes behind the length, a name length beyond 11, non-zero fill bytes, lower case.
std::vector<uint8_t> OddLibrary() {
  // The count of 5 covers the four images added through Image and the fifth, which is written
  // field by field below.
  LibraryBytes library(5, "iL10", -123456789);
  library.Image(1, 1, "x", 3, '\x7f').Image(5, 3, "elevenchars", 4).Image(118, 2, "", 5, '?');
  library.Image(7, 4, "ab", 6, 'Z');
  // The first byte is the stored length, 200, followed by the 11 bytes the name field has room
  // for. The length is plainly too large, so a reader must keep it yet limit the text to 11
  // characters.
  const uint8_t longName[12] = {200, 'n', 'o', 't', ' ', 'a', ' ', 'n', 'a', 'm', 'e', '!'};
  library.Int32(3).Int32(2).Raw(longName, 12);
  // Width 3 gives a stride of 4, so 0xF0 and 0xF1 are the fill bytes of the two rows; a reader
  // that zeroed them would not write the same bytes back.
  const uint8_t pixels[8] = {1, 2, 3, 0xF0, 4, 5, 6, 0xF1};
  library.Raw(pixels, 8);
  return library.Bytes();
}

TEST(ImageSet, WritesBackExactlyTheBytesItRead) {
  const std::vector<uint8_t> library = OddLibrary();
  TDGCImages images;
  Load(images, library);
  ASSERT_EQ(images.ImageCount(), 5);
  EXPECT_EQ(images.Reserved(), -123456789);
  // The blue value wraps in its byte: 7 * 200 = 1400, and 1400 - 5 * 256 = 120. Flags of 2 show
  // that the fourth byte is kept too.
  EXPECT_EQ(images.Palette()[200], (quorvane::TPaletteEntry{200, 55, uint8_t(7 * 200), 2}));
  ImgHdr hdr;
  images.GetImage(4, hdr);
  EXPECT_EQ(hdr.Name.Length, 200);
  EXPECT_EQ(hdr.Name.Str(), "not a name!");
  ExpectFailure([&] { images.GetImage(5, hdr); }, "Exception",
                "TDGCImages.GetImage: index 5 is not an image of the set");
  EXPECT_EQ(Saved(images), library);
}

TEST(ImageSet, WritesAtTheStreamPosition) {
  const std::vector<uint8_t> library = OddLibrary();
  TDGCImages images;
  Load(images, library);
  quorvane::TMemoryStream stream(std::vector<uint8_t>{9, 8, 7});
  // A fresh stream stands at its first byte, as Load relies on. Without the seek the library would
  // be written over the three bytes already there.
  stream.Seek(0, SEEK_END);
  images.SaveToStream(stream);
  ASSERT_EQ(stream.Bytes().size(), library.size() + 3);
  EXPECT_TRUE(std::equal(library.begin(), library.end(), stream.Bytes().begin() + 3));
}

TEST(ImageSet, EmptySetWritesTheHeaderAlone) {
  TDGCImages fresh;
  // 1036 bytes are the 4-byte signature, the image count and Reserved at 4 bytes each, and 256
  // palette entries of 4 bytes.
  EXPECT_EQ(Saved(fresh), std::vector<uint8_t>(1036, 0));

  const std::vector<uint8_t> library = OddLibrary();
  TDGCImages cleared;
  Load(cleared, library);
  cleared.Clear();
  // The second call meets a set that is already cleared; it must neither fail nor touch the header
  // fields that the first call kept.
  cleared.Clear();
  std::vector<uint8_t> header(library.begin(), library.begin() + 1036);
  std::fill(header.begin() + 4, header.begin() + 8, 0);  // ImageCount 0, the rest as read
  EXPECT_EQ(Saved(cleared), header);
  ImgHdr hdr;
  EXPECT_THROW(cleared.GetImage(0, hdr), quorvane::Exception);
}

// Takes at most capacity bytes in all.
class LimitedStream : public quorvane::TMemoryStream {
 public:
  explicit LimitedStream(int64_t capacity) : m_capacity(capacity) {}
  int64_t Write(const void* buffer, int64_t count) override {
    // The room left shrinks with the position and can turn negative, hence the clamp to 0 below.
    // With a capacity of 1055, the library header takes 1036 bytes and the 20-byte image header
    // after it gets only 19.
    const int64_t taken = std::min(count, m_capacity - Position());
    return TMemoryStream::Write(buffer, std::max<int64_t>(taken, 0));
  }

 private:
  int64_t m_capacity;
};

TEST(ImageSet, StreamTakingFewerBytesFailsTheWrite) {
  const std::vector<uint8_t> library = OddLibrary();
  TDGCImages images;
  Load(images, library);
  const int64_t size = static_cast<int64_t>(library.size());
  // Each limit cuts a different write short: the library header at once, then by its last byte;
  // the first image header by its last byte; the first pixel block entirely; and the last pixel
  // block by one byte.
  for (int64_t capacity :
       {int64_t(0), int64_t(1035), int64_t(1036 + 19), int64_t(1036 + 20), size - 1}) {
    SCOPED_TRACE(capacity);
    LimitedStream stream(capacity);
    ExpectFailure([&] { images.SaveToStream(stream); }, "EWriteError", "Stream write error");
  }
  // A stream with room for exactly the library must succeed, so nothing may be written behind the
  // last pixel block.
  LimitedStream roomy(size);
  images.SaveToStream(roomy);
  EXPECT_EQ(roomy.Bytes(), library);
}

// Counts the stream operations that move bytes.
class CountingStream : public quorvane::TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  // Counts calls, not bytes, and counts them even when the base class moves fewer bytes than
  // asked.
  int64_t Read(void* buffer, int64_t count) override {
    ++Reads;
    return TMemoryStream::Read(buffer, count);
  }
  int64_t Write(const void* buffer, int64_t count) override {
    ++Writes;
    return TMemoryStream::Write(buffer, count);
  }
  int Reads = 0;
  int Writes = 0;
};

TEST(ImageSet, HeaderAndEachImageMoveInOneOperationApiece) {
  // The library header, then per image its 20-byte header and its whole pixel block.
  CountingStream source(GameShapedLibrary());
  TDGCImages images;
  images.LoadFromStream(source);
  // For 21 images that is 43 reads. A row-by-row reader, or one more read to probe for the end of
  // the stream, would raise the number.
  EXPECT_EQ(source.Reads, 1 + 2 * 21);
  CountingStream target;
  images.SaveToStream(target);
  EXPECT_EQ(target.Writes, 1 + 2 * 21);
}

TEST(ImageSet, CopyIsDeepAndSurvivesClearingTheSource) {
  const std::vector<uint8_t> library = GameShapedLibrary();
  auto source = std::make_unique<TDGCImages>();
  Load(*source, library);
  TDGCImages copy;
  // The target starts with five images of its own, so Assign has to replace content and not just
  // fill an empty set.
  Load(copy, OddLibrary());
  copy.Assign(source.get());

  ASSERT_EQ(copy.ImageCount(), 21);
  // Gathers the block addresses of both sets. Reaching 42 different ones proves more than the
  // pairwise check: no two images share a block, even within one set.
  std::set<const uint8_t*> blocks;
  for (int32_t i = 0; i < 21; ++i) {
    ImgHdr mine, theirs;
    copy.GetImage(i, mine);
    source->GetImage(i, theirs);
    EXPECT_NE(mine.Bits, theirs.Bits);
    blocks.insert(mine.Bits);
    blocks.insert(theirs.Bits);
  }
  EXPECT_EQ(blocks.size(), 42u);
  EXPECT_EQ(Saved(copy), library);

  // From here on the source's blocks are given up, first by Clear and then by destruction. A copy
  // that still pointed into them could not be relied on to write the same bytes.
  source->Clear();
  EXPECT_EQ(Saved(copy), library);
  source.reset();
  EXPECT_EQ(Saved(copy), library);
}

TEST(ImageSet, CopyingAnEmptySetEmptiesTheTarget) {
  TDGCImages empty;
  TDGCImages target;
  Load(target, OddLibrary());
  target.Assign(&empty);
  EXPECT_EQ(target.ImageCount(), 0);
  EXPECT_FALSE(target.HasTable());
  ImgHdr hdr;
  ExpectFailure([&] { target.GetImage(0, hdr); }, "Exception",
                "TDGCImages.GetImage: index 0 is not an image of the set");
}

TEST(ImageSet, CopyingOntoItselfKeepsTheImages) {
  const std::vector<uint8_t> library = OddLibrary();
  TDGCImages images;
  Load(images, library);
  // An Assign that cleared the target before reading the source would lose everything here,
  // because both are the same object.
  images.Assign(&images);
  EXPECT_EQ(Saved(images), library);
}

TEST(ImageSet, CopiesOnlyBetweenImageSets) {
  TDGCImages images;
  Load(images, OddLibrary());
  quorvane::TComponent other(nullptr);
  ExpectFailure([&] { other.Assign(&images); }, "EConvertError",
                "Cannot assign a TDGCImages to a TComponent");
  ExpectFailure([&] { images.Assign(&other); }, "EConvertError",
                "Cannot assign a TComponent to a TDGCImages");
  ExpectFailure([&] { images.Assign(nullptr); }, "EConvertError",
                "Cannot assign a nil to a TDGCImages");
  // The refused Assign calls must fail before they clear anything, so the five images are still
  // there.
  EXPECT_EQ(images.ImageCount(), 5);
}

// Records what DefineProperties declares and keeps the procs to call them.
class RecordingFiler : public quorvane::TFiler {
 public:
  // Names collects each declaration, while the procs and HasData hold the last one only. The procs
  // work on the set that declared them, so call them while that set still exists.
  void DefineBinaryProperty(const std::string& name, const TStreamProc& readData,
                            const TStreamProc& writeData, bool hasData) override {
    Names.push_back(name);
    ReadData = readData;
    WriteData = writeData;
    HasData = hasData;
  }
  std::vector<std::string> Names;
  TStreamProc ReadData, WriteData;
  bool HasData = false;
};

TEST(ImageSet, StoredPropertyIsWrittenOnlyWhileTheSetHoldsATable) {
  TDGCImages images;
  RecordingFiler emptyFiler;
  images.DefineProperties(emptyFiler);
  EXPECT_EQ(emptyFiler.Names, std::vector<std::string>{"Images"});
  // The property is declared even without a table; only the hasData argument tells the filer to
  // leave it out.
  EXPECT_FALSE(emptyFiler.HasData);

  const std::vector<uint8_t> library = OddLibrary();
  Load(images, library);
  RecordingFiler filer;
  images.DefineProperties(filer);
  EXPECT_TRUE(filer.HasData);
  quorvane::TMemoryStream written;
  filer.WriteData(written);
  EXPECT_EQ(written.Bytes(), library);

  images.Clear();
  RecordingFiler clearedFiler;
  images.DefineProperties(clearedFiler);
  EXPECT_FALSE(clearedFiler.HasData);
}

TEST(ImageSet, StoredPropertyReaderFillsTheSet) {
  const std::vector<uint8_t> library = GameShapedLibrary();
  TDGCImages images;
  RecordingFiler filer;
  images.DefineProperties(filer);
  quorvane::TMemoryStream value(library);
  // The set was empty when it declared the property, so HasData is false, yet the read proc it
  // handed over must work.
  filer.ReadData(value);
  EXPECT_EQ(images.ImageCount(), 21);
  EXPECT_EQ(Saved(images), library);
}

TEST(ImageSet, SetContentBuildsTheSetThatReadingItsBytesGives) {
  // The records of a read set, handed back in, write the same bytes: header fields and names
  // are taken as given, rows are copied with their fill bytes.
  const std::vector<uint8_t> library = OddLibrary();
  TDGCImages read;
  Load(read, library);
  std::vector<ImgHdr> records(read.ImageCount());
  // The records only point at the pixel blocks of the read set, so that set must stay filled until
  // SetContent has copied the rows.
  for (int32_t i = 0; i < read.ImageCount(); ++i) read.GetImage(i, records[i]);
  LibHdr header = read.Header();
  header.ImageCount = 99;  // counted from the images, not taken from the header
  TDGCImages built;
  built.SetContent(header, records);
  // Emptying the source before the built set is saved shows that SetContent copied the pixels and
  // kept no pointers.
  read.Clear();
  EXPECT_EQ(built.ImageCount(), 5);
  EXPECT_EQ(Saved(built), library);
}

TEST(ImageSet, SetContentRefusesSizesTheFormatCannotHoldAndEndsCleared) {
  const std::vector<uint8_t> library = OddLibrary();
  // Four bytes are one row of the valid 1 x 1 image. A bad size must be refused before its rows
  // are read, since they would reach far beyond this array.
  uint8_t pixel[4] = {};
  // The last pair multiplies to 2147483648, one more than an int32_t can hold.
  const std::pair<int32_t, int32_t> sizes[] = {
      {0, 1}, {1, 0}, {-1, 1}, {kMaxImageWidth + 1, 1}, {65536, 32768}};
  for (const auto& [width, height] : sizes) {
    SCOPED_TRACE(testing::Message() << width << " x " << height);
    TDGCImages images;
    Load(images, library);
    // The valid record comes first, so the refusal strikes at the second one. Afterwards neither
    // that first image nor the five loaded before may remain.
    const ImgHdr records[2] = {{.Width = 1, .Height = 1, .Name = {}, .Bits = pixel},
                               {.Width = width, .Height = height, .Name = {}, .Bits = pixel}};
    EXPECT_THROW(images.SetContent(images.Header(), records), quorvane::Exception);
    EXPECT_EQ(images.ImageCount(), 0);
    EXPECT_FALSE(images.HasTable());
  }
}

}  // namespace

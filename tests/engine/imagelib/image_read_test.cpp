// Reading libraries: the headers and images that must be refused, with their exact failures,
// the state they leave behind and the blocks they may take; and the variants that must read.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "quorvane/engine/imagelib/image_set.h"
#include "tests/engine/imagelib/allocation_probe.h"
#include "tests/engine/imagelib/image_set_support.h"
#include "tests/support/library_bytes.h"

using namespace quorvane;

namespace {
constexpr int32_t kInt32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t kInt32Min = std::numeric_limits<int32_t>::min();
const std::string kNotALibrary = "Not a valid Image Library File";
// Thrown for a count of 0. Tests compare the text as it stands, "GemMem" included, so changing it
// here alone makes the cases fail.
const std::string kNoTable = "TDGCImage: GemMem Failed for FImages";
const std::string kNoBits = "TDGCImage: GemMem Failed for ImgHdr.Bits";
const std::string kReadError = "Stream read error";

// One input that must be refused. ClassName and Message are what ExpectFailure looks for; Title
// only labels the case in a failing run's trace.
struct RefusedCase {
  const char* Title;
  std::vector<uint8_t> Bytes;
  const char* ClassName;
  std::string Message;
};

// The limit is written out in the text, so a change of kMaxImageCount has to be made here as well.
std::string BadCount(int32_t count) {
  return "Image library declares an invalid image count: " + std::to_string(count) +
         " (at most 65536)";
}
// The index counts from 0: a bad second image is reported as image 1.
std::string BadSize(int index, int32_t width, int32_t height) {
  return "Image library declares an invalid size for image " + std::to_string(index) + ": " +
         std::to_string(width) + " x " + std::to_string(height);
}

std::vector<RefusedCase> RefusedCases() {
  // The signature is an array of four characters and the terminator, so a literal of another
  // length does not compile.
  auto one = [](const char(&signature)[5]) {
    return LibraryBytes(1, signature).Image(4, 4, "a").Bytes();
  };
  // No pixel rows follow the header, so a size that passes the checks still fails, with a read
  // error rather than BadSize.
  auto header = [](int32_t width, int32_t height) {
    return LibraryBytes(1).ImageHeader(width, height, "h").Bytes();
  };
  // Bytes behind a zero-sized image, so that its refusal cannot come from the stream running out.
  const std::vector<uint8_t> tail(64, 0xAB);
  // A count or size of 0 gives kNoTable or kNoBits, a negative or too large one BadCount or
  // BadSize, and a short stream kReadError. The sizes sit on the 32-bit edge: 65536 x 32767 is
  // 2147418112 and still fits, so only the missing pixels fail it; 65536 x 32768 is one more than
  // the largest int32; 65536 x 65537 would wrap to 65536 and look harmless if multiplied in 32
  // bits.
  return {
      {"letter O for the digit 0", one("IL1O"), "Exception", kNotALibrary},
      {"lower-case letter o for the digit 0", one("il1o"), "Exception", kNotALibrary},
      {"other digit", one("IL11"), "Exception", kNotALibrary},
      {"letter I for the digit 1", one("ILI0"), "Exception", kNotALibrary},
      {"other letter", one("IM10"), "Exception", kNotALibrary},
      {"high byte that is no letter", one("\xC9L10"), "Exception", kNotALibrary},
      {"count 0", LibraryBytes(0).Bytes(), "Exception", kNoTable},
      {"count 0 with an image behind", LibraryBytes(0).Image(4, 4, "a").Bytes(), "Exception",
       kNoTable},
      {"width 0",
       LibraryBytes(2).Image(4, 4, "a").Image(0, 5, "b").Raw(tail.data(), tail.size()).Bytes(),
       "Exception", kNoBits},
      {"height 0", LibraryBytes(1).Image(3, 0, "c").Raw(tail.data(), tail.size()).Bytes(),
       "Exception", kNoBits},
      {"empty stream", {}, "EReadError", kReadError},
      {"header one byte short", LibraryBytes(1).Cut(1).Bytes(), "EReadError", kReadError},
      {"image header one byte short", LibraryBytes(1).ImageHeader(4, 4, "a").Cut(1).Bytes(),
       "EReadError", kReadError},
      {"last row one byte short", LibraryBytes(2).Image(5, 3, "a").Image(7, 2, "b").Cut(1).Bytes(),
       "EReadError", kReadError},
      {"more images declared than present",
       LibraryBytes(3).Image(4, 4, "a").Image(4, 4, "b").Bytes(), "EReadError", kReadError},
      {"more images declared than a stream this short holds",
       LibraryBytes(kMaxImageCount).Image(4, 4, "a").Bytes(), "EReadError", kReadError},
      {"one image more than a library may hold",
       LibraryBytes(kMaxImageCount + 1).Image(4, 4, "a").Bytes(), "Exception",
       BadCount(kMaxImageCount + 1)},
      {"huge image in a tiny stream", header(kMaxImageWidth, 7), "EReadError", kReadError},
      {"largest 32-bit pixel size in a tiny stream", header(65536, 32767), "EReadError",
       kReadError},
      {"negative count", LibraryBytes(-1).Bytes(), "Exception", BadCount(-1)},
      {"most negative count", LibraryBytes(kInt32Min).Bytes(), "Exception", BadCount(kInt32Min)},
      {"count whose table does not fit 32 bits", LibraryBytes(kInt32Max).Bytes(), "Exception",
       BadCount(kInt32Max)},
      {"negative width", header(-4, 4), "Exception", BadSize(0, -4, 4)},
      {"negative height", header(4, -1), "Exception", BadSize(0, 4, -1)},
      {"width whose row stride overflows", header(kMaxImageWidth + 1, 1), "Exception",
       BadSize(0, kMaxImageWidth + 1, 1)},
      {"largest width", header(kInt32Max, 1), "Exception", BadSize(0, kInt32Max, 1)},
      {"pixel size overflowing 32 bits", header(65536, 32768), "Exception",
       BadSize(0, 65536, 32768)},
      {"pixel size wrapping to a small value", header(65536, 65537), "Exception",
       BadSize(0, 65536, 65537)},
      {"hostile second image",
       LibraryBytes(2).Image(4, 4, "a").ImageHeader(-1, kInt32Max, "b").Bytes(), "Exception",
       BadSize(1, -1, kInt32Max)},
  };
}

TEST(ImageRead, RefusesBadLibrariesAndLeavesTheSetEmpty) {
  const std::vector<uint8_t> good =
      LibraryBytes(2).Image(6, 3, "first").Image(9, 2, "second").Bytes();
  for (const RefusedCase& refused : RefusedCases()) {
    SCOPED_TRACE(refused.Title);
    TDGCImages images;
    // The set starts filled, so the checks below prove that a failed read emptied it and not that
    // it was empty all along.
    Load(images, good);
    // A copy, so it keeps the values of the good load whatever the failed read does to the set.
    const LibHdr before = images.Header();

    // Made after the good load, because the constructor sets the largest request back to 0 and
    // that load's blocks must not count. For the empty stream the bound below is 0, so not even
    // one array block may be asked for.
    AllocationProbe probe;
    ExpectFailure([&] { Load(images, refused.Bytes); }, refused.ClassName, refused.Message);

    // No block larger than the input could justify: the table is at most 32 bytes for every
    // 20 bytes left, a pixel block at most the bytes left.
    EXPECT_LE(probe.LargestRequest(), 2 * refused.Bytes.size());
    EXPECT_EQ(images.ImageCount(), 0);
    EXPECT_FALSE(images.HasTable());
    // 1036 bytes is the library header alone, with no image behind it.
    EXPECT_EQ(Saved(images).size(), 1036u);
    // The rest of the header copy stays as the last complete read left it.
    EXPECT_EQ(std::memcmp(&images.Header().Signature, before.Signature, 4), 0);
    EXPECT_EQ(images.Reserved(), before.Reserved);
    EXPECT_EQ(images.Palette(), before.Palette);
  }
}

// The upper edge of the count check; RefusedCases holds the refusal of one image more. Each 1 x 1
// image takes 20 header bytes and one 4-byte row, so the library is 1036 + 65536 * 24 = 1573900
// bytes.
TEST(ImageRead, ALibraryMayHoldTheMostImages) {
  LibraryBytes library(kMaxImageCount);
  for (int32_t i = 0; i < kMaxImageCount; ++i) library.Image(1, 1, "", uint8_t(i));
  quorvane::TMemoryStream stream(library.Bytes());
  TDGCImages images;
  images.LoadFromStream(stream);
  ASSERT_EQ(images.ImageCount(), kMaxImageCount);
  EXPECT_EQ(Saved(images), library.Bytes());
}

TEST(ImageRead, SignatureLettersMayComeInEitherCase) {
  TDGCImages reference;
  Load(reference, LibraryBytes(1, "IL10").Image(5, 2, "x", 9).Bytes());
  for (const char* signature : {"il10", "Il10", "iL10"}) {
    SCOPED_TRACE(signature);
    // The loop variable is a pointer, but the builder is given an array; the fifth byte copied is
    // the terminator.
    char sig[5];
    std::memcpy(sig, signature, 5);
    const std::vector<uint8_t> bytes = LibraryBytes(1, sig).Image(5, 2, "x", 9).Bytes();
    TDGCImages images;
    Load(images, bytes);
    ASSERT_EQ(images.ImageCount(), 1);
    ImgHdr hdr, expected;
    images.GetImage(0, hdr);
    reference.GetImage(0, expected);
    EXPECT_EQ(hdr.Width, 5);
    EXPECT_EQ(hdr.Name.Str(), "x");
    // Width 5 is stored in rows of 8 bytes, so two rows make 16.
    EXPECT_EQ(std::memcmp(hdr.Bits, expected.Bits, 16), 0);
    // Written back in the case it was read.
    EXPECT_EQ(Saved(images), bytes);
  }
}

TEST(ImageRead, BytesBehindTheLastImageAreNotRead) {
  const std::vector<uint8_t> library = GameShapedLibrary();
  std::vector<uint8_t> withTail = library;
  // The tail looks like the start of another library, its signature followed by the largest int32
  // in little-endian order. A reader that went on to the end of the stream would trip over it.
  withTail.insert(withTail.end(), {'I', 'L', '1', '0', 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3});
  quorvane::TMemoryStream stream(withTail);
  TDGCImages images;
  images.LoadFromStream(stream);
  EXPECT_EQ(images.ImageCount(), 21);
  // The position must be exactly the library's end, since a caller may keep more data behind it.
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(library.size()));
  EXPECT_EQ(Saved(images), library);
}

TEST(ImageRead, ReadsFromTheStreamPositionAndStopsAfterTheLastImage) {
  const std::vector<uint8_t> first = LibraryBytes(1).Image(3, 3, "one", 1).Bytes();
  const std::vector<uint8_t> second =
      LibraryBytes(2).Image(1, 1, "two", 2).Image(2, 2, "three", 3).Bytes();
  std::vector<uint8_t> both = first;
  both.insert(both.end(), second.begin(), second.end());
  quorvane::TMemoryStream stream(both);
  TDGCImages images;
  images.LoadFromStream(stream);
  EXPECT_EQ(Saved(images), first);
  // The second read starts where the first stopped, at 1036 + 20 + 3 * 4 = 1068, and replaces the
  // first image instead of adding to it.
  images.LoadFromStream(stream);
  EXPECT_EQ(Saved(images), second);
}

TEST(ImageRead, GameShapedLibraryKeepsStoredRowsAndOffsets) {
  const std::vector<uint8_t> library = GameShapedLibrary();
  ASSERT_EQ(library.size(), 547168u);
  TDGCImages images;
  Load(images, library);
  ASSERT_EQ(images.ImageCount(), 21);

  int64_t pixelBytes = 0;
  // Walks the stored library beside the set, starting behind the library header. The first image,
  // 135 x 165, has rows of 136 bytes and so 22440 pixel bytes, which moves offset from 1036 to
  // 23496.
  int64_t offset = 1036;
  for (int32_t i = 0; i < 21; ++i) {
    SCOPED_TRACE(i);
    ImgHdr hdr;
    images.GetImage(i, hdr);
    EXPECT_EQ(hdr.Width, kGameImageShapes[i].Width);
    EXPECT_EQ(hdr.Height, kGameImageShapes[i].Height);
    EXPECT_EQ(hdr.Name.Str(), kGameImageShapes[i].Name);
    // Widened before multiplying, so the product is formed in 64 bits.
    const int64_t size = int64_t(RowStride(hdr.Width)) * hdr.Height;
    // The block holds the stored rows unchanged, fill bytes included.
    EXPECT_EQ(std::memcmp(hdr.Bits, library.data() + offset + 20, size_t(size)), 0);
    pixelBytes += size;
    offset += 20 + size;
  }
  // Fixed totals, so an error in RowStride cannot cancel itself out between the walk and the
  // reader: 1036 + 21 * 20 + 545712 = 547168.
  EXPECT_EQ(pixelBytes, 545712);
  EXPECT_EQ(offset, 547168);
  EXPECT_EQ(Saved(images), library);
}

TEST(ImageRead, ImagesAreReadByIndexAtTheirTableOffsets) {
  const std::vector<uint8_t> library = GameShapedLibrary();
  TDGCImages images;
  Load(images, library);
  // offset is where the image's 20-byte header starts in the library; its pixels follow directly.
  // stride is the width rounded up to a multiple of 4, so 145 gives 148 and 192 stays.
  struct Expected {
    int32_t index, width, height, stride;
    const char* name;
    size_t offset;
  };
  for (const Expected& e : {Expected{0, 135, 165, 136, "_char01n", 1036},
                            Expected{16, 145, 165, 148, "_char02w", 361440},
                            Expected{20, 192, 510, 192, "2bac1-1", 449228}}) {
    SCOPED_TRACE(e.index);
    ImgHdr hdr;
    images.GetImage(e.index, hdr);
    EXPECT_EQ(hdr.Width, e.width);
    EXPECT_EQ(hdr.Height, e.height);
    EXPECT_EQ(RowStride(hdr.Width), e.stride);
    EXPECT_EQ(hdr.Name.Str(), e.name);
    // Holds only while ImgHdr begins with the stored fields in file order and Bits lies behind the
    // first 20 bytes.
    EXPECT_EQ(std::memcmp(library.data() + e.offset, &hdr, 20), 0);
    // The last row shows that stride and height both fit. For image 20 it starts at 449228 + 20 +
    // 509 * 192 = 546976 and ends at 547168, the end of the library.
    const int lastRow = e.height - 1;
    EXPECT_EQ(std::memcmp(hdr.Bits + lastRow * e.stride,
                          library.data() + e.offset + 20 + lastRow * e.stride, e.stride),
              0);
  }
}

TEST(ImageRead, GetImageOutsideTheTableIsRefused) {
  TDGCImages images;
  ImgHdr hdr;
  // An empty set has no valid index, not even 0.
  EXPECT_THROW(images.GetImage(0, hdr), quorvane::Exception);
  Load(images, LibraryBytes(2).Image(1, 1, "a").Image(1, 1, "b").Bytes());
  // With two images, 2 is the first index past the end; 1 is the last that works.
  EXPECT_THROW(images.GetImage(2, hdr), quorvane::Exception);
  EXPECT_THROW(images.GetImage(-1, hdr), quorvane::Exception);
  EXPECT_NO_THROW(images.GetImage(1, hdr));
}
}  // namespace

// The PNG module: what it writes reads back as written, interlaced files read as plain ones,
// and a damaged file fails with its name.
#include "quorvane/platform/files/png_file.h"

#include <gmock/gmock.h>
#include <png.h>
#include <zlib.h>

#include <fstream>

#include "quorvane/platform/files/file_error.h"

namespace quorvane {
inline namespace platform {
namespace {

// A picture through libpng's own writer, Adam7-interlaced: the module must not depend on
// having written a file itself.
std::vector<uint8_t> InterlacedRgb(int width, int height, const std::vector<uint8_t>& rgb) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + n);
      },
      nullptr);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    rows[y] = const_cast<png_bytep>(rgb.data() + size_t(y) * width * 3);
  png_set_interlace_handling(png);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<uint8_t> Pattern(size_t count, int step) {
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i) bytes[i] = uint8_t(i * step + i / 7);
  return bytes;
}

TEST(PngFileTest, IndexedPicturesReadBackWithTheirPaletteAndTransparency) {
  std::vector<TRgba> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 255};
  palette[0].A = 0;
  palette[5].A = 128;
  const std::vector<uint8_t> indexes = Pattern(13 * 7, 11);
  const std::vector<uint8_t> bytes = EncodeIndexedPng(13, 7, indexes, palette);
  TPngReader reader(bytes, "indexed.png");
  EXPECT_TRUE(reader.Indexed());
  const TPngImage image = reader.Read();
  EXPECT_EQ(image.Width, 13);
  EXPECT_EQ(image.Height, 7);
  EXPECT_EQ(image.Palette, palette);
  EXPECT_EQ(image.Pixels, indexes);
}

TEST(PngFileTest, InterlacedAndPlainRgbPicturesReadAsTheSameRgba) {
  for (const auto& [width, height] : {std::pair{1, 1}, {3, 2}, {9, 17}, {33, 8}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const std::vector<uint8_t> rgb = Pattern(size_t(width) * height * 3, 5);
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < rgb.size(); i += 3)
      rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 255});
    const std::vector<uint8_t> plain = EncodeRgbPng(width, height, rgb);
    const std::vector<uint8_t> interlaced = InterlacedRgb(width, height, rgb);
    for (const std::vector<uint8_t>* file : {&plain, &interlaced}) {
      const TPngImage image = TPngReader(*file, "rgb.png").Read();
      EXPECT_FALSE(image.Indexed);
      EXPECT_EQ(image.Pixels, rgba);
    }
  }
}

// The reader stops at the first row the data does not hold, however many the header declares.
TEST(PngFileTest, AFileCutShortFailsWithItsName) {
  const std::vector<uint8_t> whole = EncodeRgbPng(64, 64, Pattern(64 * 64 * 3, 7));
  for (const size_t keep : {size_t(4), size_t(40), whole.size() / 2, whole.size() - 13}) {
    const std::vector<uint8_t> cut(whole.begin(), whole.begin() + long(keep));
    try {
      TPngReader(cut, "cut.png").Read();
      ADD_FAILURE() << "read " << keep << " bytes as a whole picture";
    } catch (const TFileError& e) {
      EXPECT_THAT(e.what(), testing::StartsWith("cut.png: not a readable PNG: ")) << keep;
    }
  }
}

// A chunk of the given type and data, its length and checksum as the format has them.
std::vector<uint8_t> Chunk(const std::string& type, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> chunk;
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(data.size() >> shift));
  chunk.insert(chunk.end(), type.begin(), type.end());
  chunk.insert(chunk.end(), data.begin(), data.end());
  const uint32_t crc = uint32_t(::crc32(0, chunk.data() + 4, uInt(chunk.size() - 4)));
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(crc >> shift));
  return chunk;
}

// The picture with extra inserted just behind its header chunk (signature 8 + IHDR 25 bytes).
std::vector<uint8_t> WithAfterHeader(std::vector<uint8_t> png, const std::vector<uint8_t>& extra) {
  png.insert(png.begin() + 33, extra.begin(), extra.end());
  return png;
}

// The process's peak of address space taken, from the kernel's own count.
long PeakAddressSpaceKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmPeak:", 0) == 0) return std::stol(line.substr(7));
  }
  return -1;
}
long AddressSpaceKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7));
  }
  return -1;
}

// Text, profile, calibration and private chunks play no part in the picture: they are skipped
// as they are read, so one declaring 2 GB in a file of a hundred bytes takes no block of that
// size (libpng would take one before reading it), and well-formed ones change nothing.
TEST(PngFileTest, ChunksThatAreNotThePictureAreSkippedWithoutTakingTheirDeclaredSize) {
  const std::vector<uint8_t> rgb = Pattern(5 * 4 * 3, 3);
  const std::vector<uint8_t> plain = EncodeRgbPng(5, 4, rgb);
  const std::vector<uint8_t> expected = TPngReader(plain, "plain.png").Read().Pixels;
  const std::vector<uint8_t> text = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'};
  for (const char* type :
       {"tEXt", "zTXt", "iTXt", "iCCP", "sPLT", "pCAL", "sCAL", "eXIf", "prVt"}) {
    SCOPED_TRACE(type);
    const std::vector<uint8_t> small = WithAfterHeader(plain, Chunk(type, text));
    EXPECT_EQ(TPngReader(small, "small.png").Read().Pixels, expected);

    std::vector<uint8_t> huge = {0x7f, 0xff, 0xff, 0xff};
    huge.insert(huge.end(), type, type + 4);
    huge.insert(huge.end(), text.begin(), text.end());
    const long before = AddressSpaceKb();
    const long peakBefore = PeakAddressSpaceKb();
    try {
      TPngReader(WithAfterHeader(plain, huge), "huge.png").Read();
      ADD_FAILURE() << "read a chunk longer than its file";
    } catch (const TFileError& e) {
      EXPECT_THAT(e.what(), testing::StartsWith("huge.png: not a readable PNG: "));
    }
    const long peak = PeakAddressSpaceKb();
    if (peak > peakBefore) {
      EXPECT_LT(peak - before, 64 * 1024) << "kB of address space taken";
    }
  }
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

// Checks the committed image library assets/images.iml as the game reads it: through the
// engine's image set (TDGCImages), plus the file's own bytes for what the set does not show
// (offsets, fill bytes, the end of the file).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "quorvane/engine/imagelib/image_set.h"
#include "quorvane/platform/framework/streams.h"

using namespace quorvane;

namespace {

constexpr const char* kAssetPath = "assets/images.iml";

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at) {
  uint32_t v = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
               static_cast<uint32_t>(bytes[at + 3]) << 24;
  return static_cast<int32_t>(v);
}

struct TExpectedImage {
  const char* name;
  int width, height;
  size_t offset;
  int left, right, top, bottom;  // opaque columns and rows, inclusive
};

constexpr TExpectedImage kExpected[] = {
    {"_char01n", 135, 165, 1036, 14, 112, 5, 157},
    {"_char01a", 124, 182, 23496, 0, 123, 1, 181},
    {"_char02a", 170, 175, 46084, 4, 169, 3, 171},
    {"_char03a", 168, 175, 76204, 3, 165, 3, 169},
    {"_char01b", 115, 109, 105624, 23, 114, 0, 108},
    {"_char02b", 118, 155, 118288, 0, 90, 0, 133},
    {"_char03b", 120, 168, 136908, 0, 119, 0, 167},
    {"_char01c", 118, 174, 157088, 0, 117, 19, 153},
    {"_char02c", 118, 174, 177988, 16, 117, 0, 173},
    {"_char03c", 118, 174, 198888, 2, 117, 17, 157},
    {"_char04c", 118, 174, 219788, 28, 117, 0, 168},
    {"_char01d", 143, 129, 240688, 0, 142, 0, 128},
    {"_char02d", 112, 250, 259284, 0, 111, 0, 249},
    {"_char03d", 120, 180, 287304, 0, 119, 0, 179},
    {"_char04d", 144, 204, 308924, 0, 143, 8, 203},
    {"_char01w", 140, 165, 338320, 34, 138, 0, 140},
    {"_char02w", 145, 165, 361440, 48, 142, 0, 145},
    {"_char03w", 135, 165, 385880, 38, 132, 0, 147},
    {"_char04w", 113, 153, 408340, 10, 110, 0, 149},
    {"_char05w", 140, 165, 426108, 27, 139, 0, 142},
    {"2bac1-1", 192, 510, 449228, 0, 190, 0, 509},
};
constexpr int kImages = 21;

class ImagesAsset : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_bytes = new std::vector<uint8_t>(ReadFileBytes(kAssetPath));
    s_set = new TDGCImages;
    quorvane::TMemoryStream stream(*s_bytes);
    try {
      s_set->LoadFromStream(stream);
    } catch (const std::exception& e) {
      s_loadError = new std::string(e.what());
    }
  }
  void SetUp() override {
    ASSERT_EQ(s_loadError, nullptr) << "reading " << kAssetPath << ": " << *s_loadError;
    ASSERT_EQ(Set().ImageCount(), kImages);
  }
  static void TearDownTestSuite() {
    delete s_set;
    delete s_bytes;
    delete s_loadError;
    s_set = nullptr;
    s_bytes = nullptr;
    s_loadError = nullptr;
  }

  const std::vector<uint8_t>& Bytes() const { return *s_bytes; }
  const TDGCImages& Set() const { return *s_set; }
  ImgHdr Image(int index) const {
    ImgHdr hdr;
    Set().GetImage(index, hdr);
    return hdr;
  }
  uint8_t Pixel(int index, int x, int y) const {
    ImgHdr hdr = Image(index);
    return hdr.Bits[static_cast<size_t>(y) * RowStride(hdr.Width) + x];
  }
  // Where image `index`'s 20-byte header starts, from the sizes of the images before it.
  size_t OffsetOf(int index) const {
    size_t at = 1036;
    for (int i = 0; i < index; ++i)
      at += 20 + static_cast<size_t>(RowStride(Image(i).Width)) * Image(i).Height;
    return at;
  }

  static std::vector<uint8_t>* s_bytes;
  static TDGCImages* s_set;
  static std::string* s_loadError;
};

std::vector<uint8_t>* ImagesAsset::s_bytes = nullptr;
TDGCImages* ImagesAsset::s_set = nullptr;
std::string* ImagesAsset::s_loadError = nullptr;

TEST_F(ImagesAsset, HeaderHasSignatureCountAndReservedZero) {
  ASSERT_EQ(Bytes().size(), 547168u);
  EXPECT_EQ(std::string(Bytes().begin(), Bytes().begin() + 4), "IL10");
  EXPECT_EQ(Set().ImageCount(), kImages);
  EXPECT_EQ(Set().Reserved(), 0);
}

TEST_F(ImagesAsset, ImagesFollowOneAnotherWithNothingBehindTheLast) {
  ASSERT_EQ(Set().ImageCount(), kImages);
  size_t pixelBytes = 0;
  for (int i = 0; i < kImages; ++i) {
    SCOPED_TRACE("image " + std::to_string(i));
    ImgHdr image = Image(i);
    EXPECT_EQ(image.Name.Str(), kExpected[i].name);
    EXPECT_EQ(image.Name.Length, i == 20 ? 7 : 8);
    EXPECT_EQ(image.Width, kExpected[i].width);
    EXPECT_EQ(image.Height, kExpected[i].height);
    ASSERT_EQ(OffsetOf(i), kExpected[i].offset);
    EXPECT_EQ(Int32At(Bytes(), OffsetOf(i)), kExpected[i].width);
    EXPECT_EQ(Int32At(Bytes(), OffsetOf(i) + 4), kExpected[i].height);
    pixelBytes += static_cast<size_t>(RowStride(image.Width)) * image.Height;
  }
  EXPECT_EQ(pixelBytes, 545712u);
  EXPECT_EQ(OffsetOf(kImages), Bytes().size());
}

TEST_F(ImagesAsset, WritingTheSetBackGivesTheSameBytes) {
  quorvane::TMemoryStream out;
  Set().SaveToStream(out);
  EXPECT_TRUE(out.Bytes() == Bytes());
}

TEST_F(ImagesAsset, PaletteKeepsTheReservedColoursWithFlagsOne) {
  const std::vector<std::pair<int, quorvane::TPaletteEntry>> reserved = {
      {0, {0, 0, 0, 1}},         {1, {128, 0, 0, 1}},       {2, {0, 128, 0, 1}},
      {3, {128, 128, 0, 1}},     {4, {0, 0, 128, 1}},       {5, {128, 0, 128, 1}},
      {6, {0, 128, 128, 1}},     {7, {192, 192, 192, 1}},   {8, {192, 220, 192, 1}},
      {9, {166, 202, 240, 1}},   {246, {255, 251, 240, 1}}, {247, {184, 180, 184, 1}},
      {248, {128, 128, 128, 1}}, {249, {255, 0, 0, 1}},     {250, {0, 255, 0, 1}},
      {251, {255, 255, 0, 1}},   {252, {0, 0, 255, 1}},     {253, {255, 0, 255, 1}},
      {254, {0, 255, 255, 1}},   {255, {255, 255, 255, 1}}, {12, {14, 11, 14, 1}}};
  for (const auto& [index, entry] : reserved)
    EXPECT_EQ(Set().Palette()[index], entry) << "entry " << index;
  for (int i = 0; i < 256; ++i) EXPECT_EQ(Set().Palette()[i].peFlags, 1) << "flags of entry " << i;
}

TEST_F(ImagesAsset, FillBytesAtRowEndsAreZero) {
  for (int i = 0; i < kImages; ++i) {
    ImgHdr image = Image(i);
    for (int y = 0; y < image.Height; ++y) {
      for (int x = image.Width; x < RowStride(image.Width); ++x) {
        ASSERT_EQ(Pixel(i, x, y), 0) << "image " << i << " row " << y << " byte " << x;
      }
    }
  }
}

TEST_F(ImagesAsset, OpaquePixelsFillExactlyTheirRectangle) {
  for (int i = 0; i < kImages; ++i) {
    ImgHdr image = Image(i);
    int left = image.Width, right = -1, top = image.Height, bottom = -1;
    for (int y = 0; y < image.Height; ++y) {
      for (int x = 0; x < image.Width; ++x) {
        if (Pixel(i, x, y) == 0) continue;
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    EXPECT_EQ((std::array<int, 4>{left, right, top, bottom}),
              (std::array<int, 4>{kExpected[i].left, kExpected[i].right, kExpected[i].top,
                                  kExpected[i].bottom}))
        << "image " << i << ": columns left-right, rows top-bottom";
  }
}

TEST_F(ImagesAsset, CornersAreTransparentExceptWhereSwordBandOrSceneryReach) {
  for (int i = 0; i < kImages; ++i) {
    if (i == 12 || i == 13 || i == 20) continue;
    const int w = Image(i).Width, h = Image(i).Height;
    EXPECT_EQ(Pixel(i, 0, 0), 0) << "image " << i;
    EXPECT_EQ(Pixel(i, w - 1, 0), 0) << "image " << i;
    EXPECT_EQ(Pixel(i, 0, h - 1), 0) << "image " << i;
    EXPECT_EQ(Pixel(i, w - 1, h - 1), 0) << "image " << i;
  }
  // The scenery's trunk and ledge reach its left corners; its upper right is left open.
  EXPECT_NE(Pixel(20, 0, 0), 0);
  EXPECT_NE(Pixel(20, 0, 509), 0);
  EXPECT_EQ(Pixel(20, 190, 0), 0);
}

TEST_F(ImagesAsset, RisingAttackLandingCarriesTheNearBlackBand) {
  const int image = 13;
  const int w = Image(image).Width, h = Image(image).Height;
  int outside = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      bool band = y < 20 || x >= w - 25;
      if (band) {
        ASSERT_EQ(Pixel(image, x, y), 12) << "band pixel " << x << "," << y;
      } else if (Pixel(image, x, y) != 0) {
        ++outside;
      }
    }
  }
  EXPECT_GT(outside, 1000) << "the fighter is drawn beside the band";
}

TEST_F(ImagesAsset, PaletteUseLeavesOutOnlyTheReservedBrightColours) {
  std::array<int64_t, 256> uses{};
  for (int i = 0; i < kImages; ++i) {
    ImgHdr image = Image(i);
    for (int y = 0; y < image.Height; ++y) {
      for (int x = 0; x < image.Width; ++x) ++uses[Pixel(i, x, y)];
    }
  }
  EXPECT_EQ(uses[247], 407);
  int used = 0;
  for (int index = 0; index < 256; ++index) {
    bool never = index == 2 || index == 4 || index == 5 || index == 246 || index >= 249;
    if (never) {
      EXPECT_EQ(uses[index], 0) << "index " << index;
    } else {
      EXPECT_GT(uses[index], 0) << "index " << index;
    }
    used += uses[index] > 0;
  }
  EXPECT_EQ(used, 245);
}

// How the pictures read in the game's frame (composed as the game does: the fighter's picture
// at his place, then image 20 tiled from (0, 0) over the 640 x 480 screen, index 0 transparent).
class ImagesInTheFrame : public ImagesAsset {
 protected:
  static constexpr int kScreenWidth = 640, kScreenHeight = 480;

  // 0.2126 R + 0.7152 G + 0.0722 B of an entry of the library's palette.
  double Brightness(uint8_t index) const {
    const quorvane::TPaletteEntry& c = Set().Palette()[index];
    return 0.2126 * c.peRed + 0.7152 * c.peGreen + 0.0722 * c.peBlue;
  }
  double MeanBrightness(int image) const {
    double sum = 0;
    int64_t opaque = 0;
    for (int y = 0; y < Image(image).Height; ++y) {
      for (int x = 0; x < Image(image).Width; ++x) {
        if (Pixel(image, x, y) == 0) continue;
        sum += Brightness(Pixel(image, x, y));
        ++opaque;
      }
    }
    return sum / static_cast<double>(opaque);
  }
  bool ForegroundAt(int x, int y) const {
    const ImgHdr tile = Image(20);
    return Pixel(20, x % tile.Width, y % tile.Height) != 0;
  }
  // The share of the fighter's opaque pixels on screen, picture `image` at (left, top), that
  // lie under an opaque foreground pixel.
  double HiddenShare(int image, int left, int top) const {
    int64_t shown = 0, hidden = 0;
    for (int y = 0; y < Image(image).Height; ++y) {
      for (int x = 0; x < Image(image).Width; ++x) {
        const int sx = left + x, sy = top + y;
        if (Pixel(image, x, y) == 0 || sx < 0 || sy < 0 || sx >= kScreenWidth ||
            sy >= kScreenHeight)
          continue;
        ++shown;
        hidden += ForegroundAt(sx, sy);
      }
    }
    return static_cast<double>(hidden) / static_cast<double>(shown);
  }
  // How far picture `image` at (left, top) stands out from the backdrop under it: the mean
  // brightness difference between his visible pixels (opaque, not under the foreground) and
  // the backdrop's pixels there, the backdrop tiled opaque from (-scrollX, -scrollY).
  double ContrastWithBackdrop(int image, int left, int top, int scrollX, int scrollY) const {
    const ImgHdr tile = Image(10);
    double sum = 0;
    int64_t visible = 0;
    for (int y = 0; y < Image(image).Height; ++y) {
      for (int x = 0; x < Image(image).Width; ++x) {
        const int sx = left + x, sy = top + y;
        if (Pixel(image, x, y) == 0 || sx >= kScreenWidth || sy >= kScreenHeight ||
            ForegroundAt(sx, sy))
          continue;
        const uint8_t under = Pixel(10, (sx + scrollX) % tile.Width, (sy + scrollY) % tile.Height);
        sum += std::abs(Brightness(Pixel(image, x, y)) - Brightness(under));
        ++visible;
      }
    }
    return sum / static_cast<double>(visible);
  }
  // ContrastWithBackdrop over 40 frames of a dash along the ground from his start: the
  // backdrop drifting as the game moves it (a twentieth of the tile each way, back to 0 at the
  // tile's size), the fighter 12 pixels further right each frame.
  double MeanContrastOverADash(int image) const {
    const ImgHdr tile = Image(10);
    int scrollX = 0, scrollY = 0;
    double sum = 0;
    for (int frame = 0; frame < 40; ++frame) {
      sum += ContrastWithBackdrop(image, 40 + 12 * frame, 300, scrollX, scrollY);
      scrollX += tile.Width / 20;
      scrollY += tile.Height / 20;
      if (scrollX >= tile.Width) scrollX = 0;
      if (scrollY >= tile.Height) scrollY = 0;
    }
    return sum / 40;
  }
};

// The backdrop tile (image 10) stays behind the fighter: its opaque pixels are at most 0.55
// times as bright as those of the other fighter pictures (the mean of their means).
TEST_F(ImagesInTheFrame, BackdropIsDimBesideTheFighter) {
  double others = 0;
  for (int i = 0; i < 20; ++i) others += i == 10 ? 0 : MeanBrightness(i) / 19;
  EXPECT_LE(MeanBrightness(10) / others, 0.55)
      << "image 10 " << MeanBrightness(10) << ", the others " << others;
}

// In the dash, image 10 alternates with the stride (image 8) as his picture: drawn over the
// backdrop, it stands out at least 0.6 as much as the stride does.
TEST_F(ImagesInTheFrame, DashFrameStandsOutFromTheBackdropAsTheStrideDoes) {
  const double dash = MeanContrastOverADash(10), stride = MeanContrastOverADash(8);
  EXPECT_GE(dash / stride, 0.6) << "image 10 " << dash << ", the stride " << stride;
}

TEST_F(ImagesInTheFrame, ForegroundCoversAtMost35PercentOfTheScreen) {
  int64_t covered = 0;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) covered += ForegroundAt(x, y);
  }
  EXPECT_LE(static_cast<double>(covered) / (kScreenWidth * kScreenHeight), 0.35);
}

TEST_F(ImagesInTheFrame, StandingFighterAtHisStartIsHardlyHidden) {
  EXPECT_LE(HiddenShare(0, 40, 300), 0.10);
}

// A walking fighter (image 15) over the places x = 0, 20, ..., 500 and y = 220, 260, 300.
TEST_F(ImagesInTheFrame, WalkingFighterStaysMostlyInView) {
  double sum = 0, worst = 0;
  int places = 0;
  for (int x = 0; x <= 500; x += 20) {
    for (int y : {220, 260, 300}) {
      const double hidden = HiddenShare(15, x, y);
      sum += hidden;
      worst = std::max(worst, hidden);
      ++places;
    }
  }
  EXPECT_LE(sum / places, 0.15);
  EXPECT_LE(worst, 0.50);
}

}  // namespace

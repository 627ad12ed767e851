// Checks the committed image library assets/images.iml: the "IL10" layout, the reserved
// palette entries, and what each of the 21 pictures must hold. The file is read here with a
// small reader of its own, so these checks do not depend on the engine's image library.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kAssetPath = "assets/images.iml";
constexpr size_t kHeaderSize = 1036;
constexpr size_t kImageHeaderSize = 20;

struct TStoredImage {
    int32_t width = 0;
    int32_t height = 0;
    int nameLength = 0;
    std::string name;
    size_t offset = 0;  // of the 20-byte image header
    size_t pixelOffset = 0;
    int32_t stride = 0;
};

struct TStoredLibrary {
    std::vector<uint8_t> bytes;
    int32_t imageCount = 0;
    int32_t reserved = 0;
    std::vector<TStoredImage> images;
    size_t end = 0;  // one past the last image's rows

    uint8_t Pixel(int image, int x, int y) const {
        const TStoredImage& i = images[image];
        return bytes[i.pixelOffset + static_cast<size_t>(y) * i.stride + x];
    }
    std::array<uint8_t, 4> Entry(int index) const {
        size_t at = 12 + static_cast<size_t>(index) * 4;
        return {bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
    }
};

int32_t RowStride(int32_t width) { return ((width * 8 + 31) / 32) * 4; }

int32_t Int32At(const std::vector<uint8_t>& bytes, size_t at) {
    if (at + 4 > bytes.size()) throw std::runtime_error("file ends inside a 32-bit value");
    uint32_t v = bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    return static_cast<int32_t>(v);
}

TStoredLibrary Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path);
    TStoredLibrary lib;
    lib.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (lib.bytes.size() < kHeaderSize) throw std::runtime_error("file ends inside the library header");
    lib.imageCount = Int32At(lib.bytes, 4);
    lib.reserved = Int32At(lib.bytes, 8);
    if (lib.imageCount < 0 || lib.imageCount > 1000) throw std::runtime_error("implausible image count");
    size_t at = kHeaderSize;
    for (int32_t i = 0; i < lib.imageCount; ++i) {
        TStoredImage image;
        image.offset = at;
        image.width = Int32At(lib.bytes, at);
        image.height = Int32At(lib.bytes, at + 4);
        if (image.width <= 0 || image.height <= 0 || image.width > 4096 || image.height > 4096) {
            throw std::runtime_error("implausible image size");
        }
        if (at + kImageHeaderSize > lib.bytes.size()) throw std::runtime_error("file ends inside an image header");
        image.nameLength = lib.bytes[at + 8];
        image.name.assign(reinterpret_cast<const char*>(&lib.bytes[at + 9]), std::min(image.nameLength, 11));
        image.stride = RowStride(image.width);
        image.pixelOffset = at + kImageHeaderSize;
        at = image.pixelOffset + static_cast<size_t>(image.stride) * image.height;
        if (at > lib.bytes.size()) throw std::runtime_error("file ends inside an image's rows");
        lib.images.push_back(image);
    }
    lib.end = at;
    return lib;
}

struct TExpectedImage {
    const char* name;
    int width, height;
    size_t offset;
    int left, right, top, bottom;  // opaque columns and rows, inclusive
};

constexpr TExpectedImage kExpected[] = {
    {"_char01n", 135, 165, 1036, 14, 112, 5, 157},    {"_char01a", 124, 182, 23496, 0, 123, 1, 181},
    {"_char02a", 170, 175, 46084, 4, 169, 3, 171},    {"_char03a", 168, 175, 76204, 3, 165, 3, 169},
    {"_char01b", 115, 109, 105624, 23, 114, 0, 108},  {"_char02b", 118, 155, 118288, 0, 90, 0, 133},
    {"_char03b", 120, 168, 136908, 0, 119, 0, 167},   {"_char01c", 118, 174, 157088, 0, 117, 19, 153},
    {"_char02c", 118, 174, 177988, 16, 117, 0, 173},  {"_char03c", 118, 174, 198888, 2, 117, 17, 157},
    {"_char04c", 118, 174, 219788, 28, 117, 0, 168},  {"_char01d", 143, 129, 240688, 0, 142, 0, 128},
    {"_char02d", 112, 250, 259284, 0, 111, 0, 249},   {"_char03d", 120, 180, 287304, 0, 119, 0, 179},
    {"_char04d", 144, 204, 308924, 0, 143, 8, 203},   {"_char01w", 140, 165, 338320, 34, 138, 0, 140},
    {"_char02w", 145, 165, 361440, 48, 142, 0, 145},  {"_char03w", 135, 165, 385880, 38, 132, 0, 147},
    {"_char04w", 113, 153, 408340, 10, 110, 0, 149},  {"_char05w", 140, 165, 426108, 27, 139, 0, 142},
    {"2bac1-1", 192, 510, 449228, 0, 190, 0, 509},
};
constexpr int kImages = 21;

class ImagesAsset : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_library = new TStoredLibrary(Read(kAssetPath)); }
    static void TearDownTestSuite() {
        delete s_library;
        s_library = nullptr;
    }
    const TStoredLibrary& Lib() const { return *s_library; }

    static TStoredLibrary* s_library;
};

TStoredLibrary* ImagesAsset::s_library = nullptr;

TEST_F(ImagesAsset, HeaderHasSignatureCountAndReservedZero) {
    ASSERT_EQ(Lib().bytes.size(), 547168u);
    EXPECT_EQ(std::string(Lib().bytes.begin(), Lib().bytes.begin() + 4), "IL10");
    EXPECT_EQ(Lib().imageCount, kImages);
    EXPECT_EQ(Lib().reserved, 0);
}

TEST_F(ImagesAsset, ImagesFollowOneAnotherWithNothingBehindTheLast) {
    ASSERT_EQ(Lib().images.size(), static_cast<size_t>(kImages));
    size_t pixelBytes = 0;
    for (int i = 0; i < kImages; ++i) {
        SCOPED_TRACE("image " + std::to_string(i));
        const TStoredImage& image = Lib().images[i];
        EXPECT_EQ(image.name, kExpected[i].name);
        EXPECT_EQ(image.nameLength, i == 20 ? 7 : 8);
        EXPECT_EQ(image.width, kExpected[i].width);
        EXPECT_EQ(image.height, kExpected[i].height);
        EXPECT_EQ(image.offset, kExpected[i].offset);
        pixelBytes += static_cast<size_t>(image.stride) * image.height;
    }
    EXPECT_EQ(pixelBytes, 545712u);
    EXPECT_EQ(Lib().end, Lib().bytes.size());
}

TEST_F(ImagesAsset, PaletteKeepsTheReservedColoursWithFlagsOne) {
    using TEntry = std::array<uint8_t, 4>;
    const std::vector<std::pair<int, TEntry>> reserved = {
        {0, {0, 0, 0, 1}},         {1, {128, 0, 0, 1}},       {2, {0, 128, 0, 1}},       {3, {128, 128, 0, 1}},
        {4, {0, 0, 128, 1}},       {5, {128, 0, 128, 1}},     {6, {0, 128, 128, 1}},     {7, {192, 192, 192, 1}},
        {8, {192, 220, 192, 1}},   {9, {166, 202, 240, 1}},   {246, {255, 251, 240, 1}}, {247, {184, 180, 184, 1}},
        {248, {128, 128, 128, 1}}, {249, {255, 0, 0, 1}},     {250, {0, 255, 0, 1}},     {251, {255, 255, 0, 1}},
        {252, {0, 0, 255, 1}},     {253, {255, 0, 255, 1}},   {254, {0, 255, 255, 1}},   {255, {255, 255, 255, 1}},
        {12, {14, 11, 14, 1}}};
    for (const auto& [index, entry] : reserved) EXPECT_EQ(Lib().Entry(index), entry) << "entry " << index;
    for (int i = 0; i < 256; ++i) EXPECT_EQ(Lib().Entry(i)[3], 1) << "flags of entry " << i;
}

TEST_F(ImagesAsset, FillBytesAtRowEndsAreZero) {
    for (int i = 0; i < kImages; ++i) {
        const TStoredImage& image = Lib().images[i];
        for (int y = 0; y < image.height; ++y) {
            for (int x = image.width; x < image.stride; ++x) {
                ASSERT_EQ(Lib().Pixel(i, x, y), 0) << "image " << i << " row " << y << " byte " << x;
            }
        }
    }
}

TEST_F(ImagesAsset, OpaquePixelsFillExactlyTheirRectangle) {
    for (int i = 0; i < kImages; ++i) {
        const TStoredImage& image = Lib().images[i];
        int left = image.width, right = -1, top = image.height, bottom = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (Lib().Pixel(i, x, y) == 0) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        EXPECT_EQ((std::array<int, 4>{left, right, top, bottom}),
                  (std::array<int, 4>{kExpected[i].left, kExpected[i].right, kExpected[i].top, kExpected[i].bottom}))
            << "image " << i << ": columns left-right, rows top-bottom";
    }
}

TEST_F(ImagesAsset, CornersAreTransparentExceptWhereSwordBandOrSceneryReach) {
    for (int i = 0; i < kImages; ++i) {
        if (i == 12 || i == 13 || i == 20) continue;
        const int w = Lib().images[i].width, h = Lib().images[i].height;
        EXPECT_EQ(Lib().Pixel(i, 0, 0), 0) << "image " << i;
        EXPECT_EQ(Lib().Pixel(i, w - 1, 0), 0) << "image " << i;
        EXPECT_EQ(Lib().Pixel(i, 0, h - 1), 0) << "image " << i;
        EXPECT_EQ(Lib().Pixel(i, w - 1, h - 1), 0) << "image " << i;
    }
    // The scenery's trunk and ledge reach its left corners; its last column stays clear.
    EXPECT_NE(Lib().Pixel(20, 0, 0), 0);
    EXPECT_NE(Lib().Pixel(20, 0, 509), 0);
}

TEST_F(ImagesAsset, RisingAttackLandingCarriesTheNearBlackBand) {
    const int image = 13;
    const int w = Lib().images[image].width, h = Lib().images[image].height;
    int outside = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool band = y < 20 || x >= w - 25;
            if (band) {
                ASSERT_EQ(Lib().Pixel(image, x, y), 12) << "band pixel " << x << "," << y;
            } else if (Lib().Pixel(image, x, y) != 0) {
                ++outside;
            }
        }
    }
    EXPECT_GT(outside, 1000) << "the fighter is drawn beside the band";
}

TEST_F(ImagesAsset, PaletteUseLeavesOutOnlyTheReservedBrightColours) {
    std::array<int64_t, 256> uses{};
    for (int i = 0; i < kImages; ++i) {
        const TStoredImage& image = Lib().images[i];
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) ++uses[Lib().Pixel(i, x, y)];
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

}  // namespace

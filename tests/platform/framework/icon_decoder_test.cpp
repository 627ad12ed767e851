// The window icon's pictures decode from the icon file the form stores.
#include "quorvane/platform/framework/icon_decoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace quorvane;

namespace {

// The path is relative, so the file is found only from the repository root. A file that cannot be
// opened yields an empty vector.
std::vector<uint8_t> GameIcon() {
  std::ifstream file("assets/quorvane.ico", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(IconDecoderTest, PicksThePictureClosestToTheSizeAsked) {
  const auto icon = GameIcon();
  ASSERT_FALSE(icon.empty()) << "run from the repository root";
  for (int size : {16, 32}) {
    auto picture = DecodeIcon(icon, size);
    ASSERT_TRUE(picture) << size;
    EXPECT_EQ(picture->Width, size);
    EXPECT_EQ(picture->Height, size);
    EXPECT_EQ(picture->Pixels.front(), 0u) << "the corner is transparent";
    // Pixels are indexed row by row: for size 16 the index is 8 * 16 + 8 = 136, row 8 and column
    // 8. The shift leaves the top byte, the alpha.
    EXPECT_EQ(picture->Pixels[static_cast<size_t>(size / 2) * size + size / 2] >> 24, 0xFFu)
        << "the middle is opaque";
  }
  // No picture is 64 wide, so the nearest one, 32, is expected instead of a failure.
  EXPECT_EQ(DecodeIcon(icon, 64)->Width, 32);
}

TEST(IconDecoderTest, TruncatedOrForeignDataGivesNoPicture) {
  const auto icon = GameIcon();
  const auto whole = DecodeIcon(icon, 32);
  ASSERT_TRUE(whole);
  int decoded = 0;
  // Tries each proper prefix, starting with the empty one; the whole file is left out because it
  // was decoded above.
  for (size_t length = 0; length < icon.size(); ++length) {
    // Cut inside the chosen picture: nothing; cut behind it (in the 16 x 16 one): the same picture.
    if (auto picture = DecodeIcon(std::span(icon.data(), length), 32)) {
      EXPECT_EQ(picture->Pixels, whole->Pixels) << length;
      ++decoded;
    }
  }
  EXPECT_LT(decoded, 400) << "cuts inside the 32 x 32 picture must not decode";
  const std::vector<uint8_t> notAnIcon = {'I', 'L', '1', '0', 0, 0, 0, 0};
  EXPECT_FALSE(DecodeIcon(notAnIcon, 32));
}

}  // namespace

// Image sets made in code: pictures given packed row after row come out at the format's row
// stride, named and in order, with the palette; what the format cannot hold is refused whole.
#include "quorvane/engine/imagelib/image_set_builder.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using namespace quorvane;

namespace {

// The pixels of image index, row after row without the stride's fill bytes.
std::vector<uint8_t> PackedPixels(const TDGCImages& images, int32_t index) {
  ImgHdr image;
  images.GetImage(index, image);
  std::vector<uint8_t> pixels;
  // Rows start RowStride(Width) bytes apart, but only Width bytes of each are taken: at 5 x 3 the
  // copied ranges are 0-4, 8-12 and 16-20.
  for (int32_t y = 0; y < image.Height; ++y)
    pixels.insert(pixels.end(), image.Bits + y * RowStride(image.Width),
                  image.Bits + y * RowStride(image.Width) + image.Width);
  return pixels;
}

TEST(ImageSetBuilderTest, PicturesArriveInOrderAtTheRowStrideWithTheirNamesAndPalette) {
  const std::vector<uint8_t> odd = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};  // 5 x 3
  const std::vector<uint8_t> square = {7, 7, 7, 7};                                      // 2 x 2
  TDGCImages images;
  TImageSetBuilder()
      .SetColour(7, {.peRed = 1, .peGreen = 2, .peBlue = 3})
      .AddImage("odd", 5, 3, odd)
      .AddImage("elevenchars", 2, 2, square)
      .Build(images);
  ASSERT_EQ(images.ImageCount(), 2);
  EXPECT_EQ(std::string(images.Header().Signature, 4), "IL10");
  EXPECT_EQ(images.Palette()[7].peRed, 1);
  EXPECT_EQ(images.Palette()[7].peBlue, 3);
  // Only entry 7 was given a colour, so entry 0 must still be zero.
  EXPECT_EQ(images.Palette()[0].peRed, 0);
  ImgHdr first, second;
  images.GetImage(0, first);
  images.GetImage(1, second);
  EXPECT_EQ(first.Width, 5);
  EXPECT_EQ(first.Height, 3);
  EXPECT_EQ(first.Name.Str(), "odd");
  EXPECT_EQ(second.Name.Str(), "elevenchars");
  EXPECT_EQ(PackedPixels(images, 0), odd);
  EXPECT_EQ(PackedPixels(images, 1), square);
  // At width 5 the stride is 8, so bytes 5 to 7 are fill. PackedPixels skips them, which is why
  // they are looked at here.
  EXPECT_EQ(first.Bits[5], 0) << "the fill bytes behind a row are zero";
}

TEST(ImageSetBuilderTest, WhatTheFormatCannotHoldIsRefusedAndNothingIsAdded) {
  const std::vector<uint8_t> four(4, 1);
  // In the -2 x -2 case the product is 4, the number of pixels given, so a check of the count
  // alone would let it pass. The too wide image also has the wrong count, so its text shows that
  // the size is judged first.
  const struct {
    const char* Title;
    std::string Name;
    int32_t Width, Height;
    // Handed to first(), so it must not exceed the four elements of the vector.
    size_t Pixels;
    const char* Says;
  } cases[] = {
      {"a name of 12 characters", "twelve-chars", 2, 2, 4, "at most 11 characters"},
      {"fewer pixels than the size", "few", 3, 2, 4, "4 pixels given for 3 x 2"},
      {"more pixels than the size", "many", 1, 1, 4, "4 pixels given for 1 x 1"},
      {"a negative width", "negative", -2, -2, 4, "-2 x -2 is no size"},
      {"a width past the format's", "wide", kMaxImageWidth + 1, 1, 4, "is no size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Title);
    TImageSetBuilder builder;
    try {
      builder.AddImage(c.Name, c.Width, c.Height, std::span(four).first(c.Pixels));
      // ADD_FAILURE records the failure without leaving the loop, so the count is still checked
      // and the next case still runs.
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_THAT(e.Message(), testing::HasSubstr(c.Says));
    }
    EXPECT_EQ(builder.ImageCount(), 0);
  }
}

}  // namespace

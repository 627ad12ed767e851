// quorvane-iml's way there and back: libraries exported and imported byte for byte, libraries
// made from plain PNGs, colours mapped onto a palette, and what list shows.
#include <gmock/gmock.h>

#include "tests/support/library_bytes.h"
#include "tests/tools/iml/iml_fixture.h"
#include "tools/iml/library_file.h"

using namespace quorvane;

namespace {

using testing::HasSubstr;

constexpr const char* kGameLibrary = "assets/images.iml";

// Everything the format carries unchanged: a lower-case signature, a negative Reserved, flags
// (i % 3), name bytes behind the length, a length beyond 11, an empty name, fill bytes that
// are not 0 (every pixel byte, fill included, follows a pattern).
std::vector<uint8_t> OddLibrary() {
  // Each width leaves fill bytes: 5, 118, 7 and 3 pixels are padded to 8, 120, 8 and 4. An export
  // that lost them would show in the byte comparison.
  LibraryBytes library(4, "iL10", -123456789);
  library.Image(5, 3, "abc", 3, '\x7f').Image(118, 2, "", 5, '?').Image(7, 4, "elevenchars", 6);
  // The length byte says 200 while 11 characters follow. The space, "/" and "!" among them cannot
  // all go into a file name as they are.
  const uint8_t longName[12] = {200, 'n', 'o', 't', ' ', 'a', '/', 'n', 'a', 'm', 'e', '!'};
  library.Int32(3).Int32(2).Raw(longName, 12);
  // Two rows of 3 pixels, each with its fill byte last.
  const uint8_t pixels[8] = {1, 2, 3, 0xF0, 4, 5, 6, 0xF1};
  return library.Raw(pixels, 8).Bytes();
}

TEST_F(ImlTest, ExportThenImportGivesTheSameBytes) {
  WriteBytes(Path("odd.iml"), OddLibrary());
  const std::pair<std::string, std::string> libraries[] = {{kGameLibrary, "game"},
                                                           {Path("odd.iml"), "odd"}};
  for (const auto& [library, name] : libraries) {
    SCOPED_TRACE(name);
    ASSERT_EQ(Iml({"export", library, Path(name)}).Status, 0);
    const ImlResult imported = Iml({"import", Path(name), Path(name + "-back.iml")});
    ASSERT_EQ(imported.Status, 0) << imported.Err;
    // The PNGs hold only the pixels and colours. Fill bytes, raw name bytes, flags and Reserved
    // have to come back through the manifest for the files to be equal.
    EXPECT_EQ(ReadBytes(Path(name + "-back.iml")), ReadBytes(library));
  }
  EXPECT_TRUE(std::filesystem::exists(Path("odd/01.png")));  // the empty name
  // The name is cut to its 11 bytes, and the space, "/" and "!" have become "_". The number in
  // front keeps file names distinct and in image order.
  EXPECT_TRUE(std::filesystem::exists(Path("odd/03-not_a_name_.png")));
}

TEST_F(ImlTest, ExportedPngsAreIndexedWithTheLibraryPaletteAndIndexZeroTransparent) {
  ASSERT_EQ(Iml({"export", kGameLibrary, Path("game")}).Status, 0);
  TDGCImages images;
  LoadSet(kGameLibrary, images);
  const ImgHdr image = iml::ImageAt(images, 16);  // 145 wide: its rows carry fill bytes
  const iml::TPngImage png = quorvane::ReadPngFile(Path("game/16-_char02w.png"));
  ASSERT_TRUE(png.Indexed);
  ASSERT_EQ(png.Palette.size(), 256u);
  for (int i = 0; i < 256; ++i) {
    const quorvane::TPaletteEntry& entry = images.Palette()[i];
    // Index 0 gets alpha 0 and the other 255 entries are opaque. The palette's flags have no place
    // in a PNG, so they are not compared here.
    EXPECT_EQ(png.Palette[i],
              (iml::TRgba{entry.peRed, entry.peGreen, entry.peBlue, uint8_t(i == 0 ? 0 : 255)}))
        << i;
  }
  ASSERT_EQ(png.Width, 145);
  ASSERT_EQ(png.Height, 165);
  for (int y = 0; y < 165; ++y) {
    // The PNG's rows are packed at 145 bytes, while the library's rows start 148 apart, 145
    // rounded up to a multiple of 4. Only the 145 pixels of a row are compared.
    ASSERT_TRUE(std::equal(png.Pixels.begin() + y * 145, png.Pixels.begin() + (y + 1) * 145,
                           image.Bits + y * 148));
  }
  const std::string gpl = ReadText(Path("game/palette.gpl"));
  EXPECT_THAT(gpl, testing::StartsWith("GIMP Palette\n"));
  EXPECT_THAT(gpl, HasSubstr("184 180 184\tIndex 247\n"));
}

TEST_F(ImlTest, ListShowsTheHeaderAndEachImage) {
  WriteBytes(Path("odd.iml"), OddLibrary());
  const ImlResult game = Iml({"list", kGameLibrary});
  ASSERT_EQ(game.Status, 0);
  EXPECT_THAT(game.Out, testing::StartsWith("signature \"IL10\", 21 images, reserved 0\n"));
  // In these patterns " +" stands for one or more spaces, so column widths may change, and the
  // leading newline ties the match to the start of a line. The box bounds are inclusive: 0-190 in
  // a picture 192 wide leaves out the last column.
  EXPECT_THAT(game.Out, testing::ContainsRegex(
                            "\n 20  \"2bac1-1\" +192 x 510 +box 0-190 x 0-509 +indexes [0-9]+\n"));
  EXPECT_THAT(game.Out,
              testing::ContainsRegex("\n  0  \"_char01n\" +135 x 165 +box 14-112 x 5-157 "));
  const ImlResult odd = Iml({"list", Path("odd.iml")});
  EXPECT_THAT(odd.Out, testing::StartsWith("signature \"iL10\", 4 images, reserved -123456789\n"));
  // Image 3: pixels 1 2 3 / 4 5 6 (fill bytes 0xF0, 0xF1 are no pixels); the long name shows 11
  // bytes.
  EXPECT_THAT(odd.Out,
              testing::ContainsRegex("\n  3  \"not a/name!\" +3 x 2 +box 0-2 x 0-1 +indexes 6\n"));
}

// Paints a small picture: index 0 around, colours 1 to 3 inside.
std::vector<uint8_t> Picture(int width, int height, uint8_t seed) {
  std::vector<uint8_t> pixels(size_t(width) * height, 0);
  for (int y = 1; y + 1 < height; ++y) {
    // The border stays 0, and the seed shifts the pattern so that pictures differ: at x = 1, y = 1
    // seed 1 gives 1 + 3 % 3 = 1 and seed 2 gives 1 + 4 % 3 = 2. A width or height below 3 has no
    // inside and stays all 0.
    for (int x = 1; x + 1 < width; ++x) pixels[y * width + x] = uint8_t(1 + (x + y + seed) % 3);
  }
  return pixels;
}

quorvane::TPalette TestPalette() {
  quorvane::TPalette palette{};
  // The casts are required, as braces do not allow narrowing from int. Blue wraps: entry 100 gets
  // 300 - 256 = 44.
  for (int i = 0; i < 256; ++i) palette[i] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 0};
  return palette;
}

TEST_F(ImlTest, PlainPngsBecomeALibraryInNameOrder) {
  const quorvane::TPalette palette = TestPalette();
  // Written out of name order on purpose, to show that the order comes from the names and not from
  // when the files were made.
  WriteIndexedPng(Path("pngs/b-second.png"), 6, 5, Picture(6, 5, 1), palette);
  WriteIndexedPng(Path("pngs/07-a_rather_long_name.png"), 3, 3, Picture(3, 3, 2), palette);
  WriteIndexedPng(Path("pngs/08.png"), 9, 4, Picture(9, 4, 3), palette);
  WriteText(Path("pngs/notes.txt"), "not a picture");
  const ImlResult result = Iml({"import", Path("pngs"), Path("new.iml")});
  ASSERT_EQ(result.Status, 0) << result.Err;

  TDGCImages images;
  LoadSet(Path("new.iml"), images);
  // The signature is 4 characters without a terminator, so the length must be given. With no
  // manifest to say otherwise, it is "IL10" and Reserved is 0.
  EXPECT_EQ(std::string(images.Header().Signature, 4), "IL10");
  EXPECT_EQ(images.Reserved(), 0);
  // The leading number and dash are dropped and the rest is cut to 11 characters, so
  // "07-a_rather_long_name" becomes "a_rather_lo". "08" is only a number and gives an empty name,
  // just as an empty name is exported as a number alone.
  const std::tuple<const char*, int, int, uint8_t> expected[] = {
      {"a_rather_lo", 3, 3, 2}, {"", 9, 4, 3}, {"b-second", 6, 5, 1}};
  ASSERT_EQ(images.ImageCount(), 3);
  for (int i = 0; i < 3; ++i) {
    const auto& [name, width, height, seed] = expected[i];
    const ImgHdr image = iml::ImageAt(images, i);
    EXPECT_EQ(image.Name.Str(), name);
    ASSERT_EQ(image.Width, width);
    ASSERT_EQ(image.Height, height);
    const std::vector<uint8_t> pixels = Picture(width, height, seed);
    for (int y = 0; y < height; ++y) {
      const uint8_t* row = image.Bits + y * RowStride(width);
      EXPECT_TRUE(std::equal(row, row + width, pixels.begin() + y * width)) << name << " row " << y;
      // Widths 3, 9 and 6 leave 1, 3 and 2 fill bytes, so this range is not empty for any of the
      // pictures.
      EXPECT_TRUE(
          std::all_of(row + width, row + RowStride(width), [](uint8_t b) { return b == 0; }));
    }
  }
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(images.Palette()[i], (quorvane::TPaletteEntry{palette[i].peRed, palette[i].peGreen,
                                                            palette[i].peBlue, 0}));
  }
}

TEST_F(ImlTest, RemapTakesTrueColourToTheNearestPaletteEntries) {
  quorvane::TPalette
      palette{};  // 0 black (transparent), 1 black, 2 red, 3 white, 4 grey, rest 40 40 200
  for (auto& entry : palette) entry = {40, 40, 200, 0};
  palette[0] = {0, 0, 0, 0};
  // Black is there twice to show that index 0 is kept for transparency: an opaque black pixel must
  // land on 1, although 0 has the same colour.
  palette[1] = {0, 0, 0, 0};
  palette[2] = {250, 0, 0, 0};
  palette[3] = {255, 255, 255, 0};
  palette[4] = {128, 128, 128, 0};
  // The only indexed PNG in the folder, so its palette is the one the photo is mapped to when no
  // --palette is given.
  WriteIndexedPng(Path("pngs/00-base.png"), 2, 1, {2, 3}, palette);
  // transparent red, opaque black, nearly red, white, half-transparent grey, nearly grey
  WriteRgbaPng(Path("pngs/01-photo.png"), 3, 2,
               {255, 0,   0,   0,   0,   0,   0,   255, 240, 10,  5,   255,
                255, 255, 255, 255, 128, 128, 128, 100, 120, 130, 125, 255});
  const ImlResult refused = Iml({"import", Path("pngs"), Path("new.iml")});
  EXPECT_EQ(refused.Status, 1);
  EXPECT_THAT(refused.Err,
              HasSubstr("01-photo.png: not an 8-bit indexed PNG (use --remap to map its colours)"));

  ASSERT_EQ(Iml({"import", "--remap", Path("pngs"), Path("new.iml")}).Status, 0);
  TDGCImages images;
  LoadSet(Path("new.iml"), images);
  const ImgHdr photo = iml::ImageAt(images, 1);
  EXPECT_EQ(std::vector<uint8_t>(photo.Bits, photo.Bits + 3), (std::vector<uint8_t>{0, 1, 2}));
  // The second row starts at byte 4 because 3 pixels are padded to 4. The grey with alpha 100
  // becomes 0 although entry 4 has exactly its colour, and 120 130 125 goes to 4 as the nearest.
  EXPECT_EQ(std::vector<uint8_t>(photo.Bits + 4, photo.Bits + 7), (std::vector<uint8_t>{3, 0, 4}));

  // The same onto the colours of a .gpl file: the indexed PNG, whose palette differs, is
  // mapped too; entries behind the file's four are black.
  WriteText(Path("other.gpl"),
            "GIMP Palette\nName: other\n#\n0 0 0\n0 200 0 green\n255 255 255\n255 0 0\n");
  ASSERT_EQ(
      Iml({"import", "--remap", "--palette", Path("other.gpl"), Path("pngs"), Path("new.iml")})
          .Status,
      0);
  LoadSet(Path("new.iml"), images);
  const ImgHdr base = iml::ImageAt(images, 0);
  // Index 2 was 250 0 0 and is nearest to 255 0 0, now entry 3; index 3 was white, now entry 2.
  // The pixels are matched by colour, not carried over by index.
  EXPECT_EQ(std::vector<uint8_t>(base.Bits, base.Bits + 2),
            (std::vector<uint8_t>{3, 2}));  // red and white
  EXPECT_EQ(images.Palette()[1], (quorvane::TPaletteEntry{0, 200, 0, 0}));
  EXPECT_EQ(images.Palette()[3], (quorvane::TPaletteEntry{255, 0, 0, 0}));
  EXPECT_EQ(images.Palette()[4], (quorvane::TPaletteEntry{0, 0, 0, 0}));
}

TEST_F(ImlTest, EditedPixelsGoBackWithTheManifestsBytes) {
  // A picture repainted in a paint program keeps the library's palette; only its pixels change.
  WriteBytes(Path("odd.iml"), OddLibrary());
  ASSERT_EQ(Iml({"export", Path("odd.iml"), Path("odd")}).Status, 0);
  TDGCImages original;
  LoadSet(Path("odd.iml"), original);
  // The size stays 5 x 3, since the manifest's fill bytes fit only rows of the old width.
  WriteIndexedPng(Path("odd/00-abc.png"), 5, 3, std::vector<uint8_t>(15, 9), original.Palette());
  ASSERT_EQ(Iml({"import", Path("odd"), Path("edited.iml")}).Status, 0);
  std::vector<uint8_t> expected = OddLibrary();
  const size_t pixels = 1036 + 20;
  // Rows start 8 bytes apart behind the 1036-byte library header and the 20-byte image header, so
  // the last one is at 1056 + 16 = 1072. Five bytes change in each, and the 3 fill bytes after
  // them must keep their old values.
  for (int y = 0; y < 3; ++y) std::fill_n(expected.begin() + pixels + y * 8, 5, 9);
  EXPECT_EQ(ReadBytes(Path("edited.iml")), expected);
}

}  // namespace

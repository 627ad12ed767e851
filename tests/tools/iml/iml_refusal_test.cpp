// quorvane-iml on bad input: one message, exit status 1, the output as it was; check naming
// the first problem of a library and its byte offset; the usage text for bad command lines.
#include <gmock/gmock.h>

#include <functional>

#include "tests/support/library_bytes.h"
#include "tests/tools/iml/iml_fixture.h"

using namespace quorvane;

namespace {

using testing::HasSubstr;

// The path is relative, so the tests must run from the folder that holds assets. The check test
// below expects this library's exact totals, 21 images and 547168 bytes, so replacing the file
// means changing those numbers as well.
constexpr const char* kGameLibrary = "assets/images.iml";

// Palette entry i is (i, 255 - i, 7 * i), flags i % 3.
std::vector<uint8_t> SmallLibrary() {
  // The refusal cases lean on these values: the manifest lines "signature il10" and "reserved 5"
  // that they edit come from here, and the empty name of image 1 makes its file plain 01.png. Rows
  // are padded to a multiple of 4, so widths 5 and 6 leave 3 and 2 fill bytes and width 4 leaves
  // none.
  return LibraryBytes(3, "il10", 5)
      .Image(5, 3, "abc", 3)
      .Image(4, 2, "", 4)
      .Image(6, 2, "elevenchars", 5)
      .Bytes();
}

// One way to spoil an exported folder. Spoil runs on a fresh export, Options go between "import"
// and the folder, and Message is searched for as a part of the error output, so it may stop short
// of the end of the line.
struct RefusedImport {
  const char* Title;
  // The class keyword declares ImportRefusals in the enclosing namespace ahead of its definition
  // below; a reference to a type that is still incomplete is enough for this signature.
  std::function<void(class ImportRefusals&)> Spoil;
  std::vector<std::string> Options;
  std::string Message;
};

// The helpers are public because the lambdas in RefusedImports call them from outside the class.
class ImportRefusals : public ImlTest {
 public:
  void Replace(const std::string& file, const std::string& from, const std::string& to) {
    std::string text = ReadText(Path(file));
    // For a text that is not there find gives npos, and replace would then throw
    // std::out_of_range. The assertion leaves only Replace, not the calling test, which goes on
    // with the file unedited and is marked as failed.
    ASSERT_NE(text.find(from), std::string::npos) << from;
    WriteText(Path(file), text.replace(text.find(from), from.size(), to));
  }
  // Needs small.iml, which the test writes before it calls Spoil. A PNG written with this palette
  // agrees with the library's colours, so a case that uses it unchanged is refused for another
  // reason than its palette.
  quorvane::TPalette LibraryPalette() {
    TDGCImages images;
    LoadSet(Path("small.iml"), images);
    return images.Palette();
  }
};

// The huge PNG declares 65536 x 32768 = 2147483648 pixels, one more than a signed 32-bit integer
// holds. The signature with a letter O passes as a manifest line and is refused when the finished
// library is read back, hence the byte offset in that message.
std::vector<RefusedImport> RefusedImports() {
  return {
      {"a PNG that is not 8-bit indexed",
       [](ImportRefusals& t) {
         t.WriteRgbaPng(t.Path("lib/01.png"), 1, 1, {1, 2, 3, 255});
       },
       {},
       "lib/01.png: not an 8-bit indexed PNG (use --remap to map its colours)"},
      {"a PNG whose palette differs",
       [](ImportRefusals& t) {
         quorvane::TPalette palette = t.LibraryPalette();
         // Entry 7 of the library is (7, 255 - 7, 7 * 7), the 7 248 49 of the message. The other
         // entries stay equal, so 7 is the one that must be named.
         palette[7] = {1, 2, 3, 0};
         // The 12 indexes fill the exported size of 6 x 2, which leaves the palette as the only
         // thing wrong.
         t.WriteIndexedPng(t.Path("lib/02-elevenchars.png"), 6, 2, std::vector<uint8_t>(12, 1),
                           palette);
       },
       {},
       "lib/02-elevenchars.png: palette entry 7 is 1 2 3, not 7 248 49 as in "},
      {"an image over the format's limits",
       [](ImportRefusals& t) { t.WriteBytes(t.Path("lib/01.png"), HugePng(65536, 32768, 3, 0)); },
       {},
       "lib/01.png: 65536 x 32768 pixels is more than an image library can hold"},
      {"a file that is no PNG",
       [](ImportRefusals& t) { t.WriteText(t.Path("lib/01.png"), "GIF89a"); },
       {},
       "lib/01.png: not a readable PNG: "},
      {"a PNG the manifest names is missing",
       [](ImportRefusals& t) { std::filesystem::remove(t.Path("lib/01.png")); },
       {},
       "cannot open "},
      {"a missing manifest line",
       [](ImportRefusals& t) { t.Replace("lib/library.txt", "reserved 5\n", ""); },
       {},
       "lib/library.txt: no \"reserved\" line"},
      {"a malformed manifest line",
       [](ImportRefusals& t) { t.Replace("lib/library.txt", "reserved 5", "reserved five"); },
       {},
       "lib/library.txt line 4: reserved is a 32-bit decimal number"},
      {"a NUL inside a listed file name, which the system would cut to another file's",
       [](ImportRefusals& t) {
         // The length 20 is spelled out because a string built from the bare literal would end at
         // the NUL: 16 characters up to "png", the NUL, ".x" and a space. Up to the NUL the name
         // is that of a file that exists, so opening it would succeed; the manifest line itself
         // has to be refused.
         t.Replace("lib/library.txt", "image 00-abc.png ",
                   std::string("image 00-abc.png\0.x ", 20));
       },
       {},
       "lib/library.txt line 14: the file is a name in the folder, without \"/\" or a NUL byte"},
      {"an unknown manifest line",
       [](ImportRefusals& t) { t.Replace("lib/library.txt", "reserved 5", "colour 5"); },
       {},
       "lib/library.txt line 4: unknown line \"colour\""},
      {"fill bytes that no longer fit the picture",
       [](ImportRefusals& t) {
         // Image 0 was 5 pixels wide, so the manifest holds 3 fill bytes for each of its 3 rows.
         // At width 4 a row is already a multiple of 4 and has room for none.
         t.WriteIndexedPng(t.Path("lib/00-abc.png"), 4, 3, std::vector<uint8_t>(12, 1),
                           t.LibraryPalette());
       },
       {},
       "00-abc.png is 4 x 3, so its rows 0 to 2 have 0 fill bytes"},
      {"a signature that is no library's",
       [](ImportRefusals& t) { t.Replace("lib/library.txt", "signature il10", "signature IL1O"); },
       {},
       "the library made would not read back: byte 0 (library header): Not a valid Image Library "
       "File"},
      {"a palette file that is no palette",
       [](ImportRefusals& t) { t.WriteText(t.Path("bad.gpl"), "GIMP Palette\n1 2\n"); },
       {"--palette", "@bad.gpl"},
       "bad.gpl line 2: not a colour \"R G B\" of 0 to 255"},
      {"a folder without PNGs and manifest",
       [](ImportRefusals& t) {
         // The comma makes one statement of two calls, run left to right: the folder must be gone
         // before it is made again empty.
         std::filesystem::remove_all(t.Path("lib")),
             std::filesystem::create_directory(t.Path("lib"));
       },
       {},
       "lib: no PNG files and no library.txt"},
      {"remapping with nothing to map to",
       [](ImportRefusals& t) {
         // This takes the manifest and the indexed PNGs with it. The one RGBA picture written next
         // brings no palette, so --remap has no target.
         std::filesystem::remove_all(t.Path("lib"));
         t.WriteRgbaPng(t.Path("lib/a.png"), 1, 1, {1, 2, 3, 255});
       },
       {"--remap"},
       "no palette to map the PNGs to: none is 8-bit indexed; give --palette FILE.gpl"},
  };
}

TEST_F(ImportRefusals, EachBadInputHasItsMessageAndLeavesTheOutputAlone) {
  // The output exists beforehand with bytes that are no library, so a partial write, a truncation
  // or a removal would show in the comparison after the import.
  const std::vector<uint8_t> before = {'k', 'e', 'e', 'p'};
  for (const RefusedImport& refused : RefusedImports()) {
    SCOPED_TRACE(refused.Title);
    // Each case starts from an empty folder and a new export; otherwise the damage of one case
    // would still be there in the next and could be reported first.
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
    WriteBytes(Path("small.iml"), SmallLibrary());
    ASSERT_EQ(Iml({"export", Path("small.iml"), Path("lib")}).Status, 0);
    WriteBytes(Path("out.iml"), before);
    refused.Spoil(*this);
    std::vector<std::string> args = {"import"};
    // An option that starts with "@" names a file in the test's folder. The table is built outside
    // the fixture and cannot call Path itself, so "@bad.gpl" becomes Path("bad.gpl") here.
    for (const std::string& option : refused.Options)
      args.push_back(option[0] == '@' ? Path(option.substr(1)) : option);
    args.insert(args.end(), {Path("lib"), Path("out.iml")});
    const ImlResult result = Iml(args);
    EXPECT_EQ(result.Status, 1);
    EXPECT_THAT(result.Err, testing::StartsWith("quorvane-iml: "));
    EXPECT_THAT(result.Err, HasSubstr(refused.Message));
    // A single newline proves that the message is one line, with no second error and no usage text
    // behind it.
    EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 1) << result.Err;
    EXPECT_EQ(ReadBytes(Path("out.iml")), before);
    // Looks for files left beside the output under its name plus a suffix, as an interrupted write
    // through a temporary file would leave them.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
      EXPECT_THAT(entry.path().filename().string(), testing::Not(testing::StartsWith("out.iml.")));
    }
  }
}

TEST_F(ImlTest, ALibraryThatFailsToReadIsNotExportedOrListed) {
  WriteBytes(Path("bad.iml"), LibraryBytes(1, "IL1O").Image(2, 2, "x").Bytes());
  const ImlResult exported = Iml({"export", Path("bad.iml"), Path("out")});
  EXPECT_EQ(exported.Status, 1);
  EXPECT_THAT(exported.Err,
              HasSubstr("bad.iml: not a valid image library: byte 0 (library header): "
                        "Not a valid Image Library File\n"));
  // The library is refused before the output folder is made, so a failed export leaves nothing to
  // tidy up.
  EXPECT_FALSE(std::filesystem::exists(Path("out")));
  EXPECT_EQ(Iml({"list", Path("bad.iml")}).Status, 1);
  EXPECT_THAT(Iml({"list", Path("missing.iml")}).Err, HasSubstr("cannot open "));
}

// Every file the tool reads, named by the user or by a manifest, is read as the file rules
// say (tests/platform/files): a folder in its place is refused with one line naming it, as a
// FIFO or a device would be, where another reader would fail later and in other words.
TEST_F(ImlTest, EveryInputIsReadOnlyWhenItIsARegularFile) {
  namespace fs = std::filesystem;
  WriteBytes(Path("small.iml"), SmallLibrary());
  ASSERT_EQ(Iml({"export", Path("small.iml"), Path("listed")}).Status, 0);
  // The copies are taken while the export is still whole. In "listed" a PNG becomes a folder, in
  // "manifest" library.txt does, and "clean" stays intact so that the palette is the only bad
  // input of the last case.
  fs::copy(Path("listed"), Path("clean"));
  fs::copy(Path("listed"), Path("manifest"));
  for (const char* name : {"listed/01.png", "manifest/library.txt"}) {
    // The file has to go first, since a folder cannot be created where a file already stands.
    fs::remove(Path(name));
    fs::create_directory(Path(name));
  }
  fs::create_directory(Path("folder.iml"));
  fs::create_directory(Path("folder.gpl"));
  const struct {
    std::vector<std::string> Args;
    std::string Named;
  } cases[] = {
      {{"import", Path("listed"), Path("out.iml")}, Path("listed/01.png")},
      {{"import", Path("manifest"), Path("out.iml")}, Path("manifest/library.txt")},
      {{"check", Path("folder.iml")}, Path("folder.iml")},
      {{"list", Path("folder.iml")}, Path("folder.iml")},
      {{"export", Path("folder.iml"), Path("out")}, Path("folder.iml")},
      {{"import", "--remap", "--palette", Path("folder.gpl"), Path("clean"), Path("out.iml")},
       Path("folder.gpl")},
  };
  for (const auto& c : cases) {
    // folder.iml serves three commands, so the command is needed to tell their traces apart.
    SCOPED_TRACE(c.Args[0] + " " + c.Named);
    const ImlResult result = Iml(c.Args);
    EXPECT_EQ(result.Status, 1);
    EXPECT_EQ(std::count(result.Err.begin(), result.Err.end(), '\n'), 1) << result.Err;
    EXPECT_THAT(result.Err, HasSubstr("cannot open " + c.Named + ": it is a folder"));
  }
}

// What the tool writes replaces what is at its path whole: a link there is replaced, and the
// file it led to stays as it was.
TEST_F(ImlTest, OutputsReplaceALinkAtTheirPathInsteadOfWritingThroughIt) {
  namespace fs = std::filesystem;
  WriteBytes(Path("small.iml"), SmallLibrary());
  WriteText(Path("theirs"), "someone else's");
  ASSERT_EQ(Iml({"export", Path("small.iml"), Path("pictures")}).Status, 0);
  fs::remove(Path("pictures/00-abc.png"));
  fs::create_symlink(Path("theirs"), Path("pictures/00-abc.png"));
  fs::create_symlink(Path("theirs"), Path("out.iml"));
  // Exporting again into the same folder must work, and puts a regular file where the link was.
  // The import after it reads that file and meets the second link at out.iml.
  ASSERT_EQ(Iml({"export", Path("small.iml"), Path("pictures")}).Status, 0);
  ASSERT_EQ(Iml({"import", Path("pictures"), Path("out.iml")}).Status, 0);
  EXPECT_EQ(ReadText(Path("theirs")), "someone else's");
  // is_symlink looks at the path itself. The byte comparison below follows links, so it could not
  // tell a replaced link from one written through.
  EXPECT_FALSE(fs::is_symlink(Path("pictures/00-abc.png")));
  EXPECT_FALSE(fs::is_symlink(Path("out.iml")));
  EXPECT_EQ(ReadBytes(Path("out.iml")), SmallLibrary());
}

TEST_F(ImlTest, CheckSaysValidOrNamesTheFirstProblemAndItsOffset) {
  std::vector<uint8_t> trailing = ReadBytes(kGameLibrary);
  trailing.insert(trailing.end(), {1, 2, 3});
  // Name length bytes of 12 and 255 in images 1 and 2, one row of 4 pixel bytes each.
  const uint8_t pixels[4] = {1, 2, 3, 4};
  // The length byte claims 12, but only 11 characters fit behind it in the 12-byte field.
  const uint8_t nameOf12[12] = {12, 't', 'w', 'e', 'l', 'v', 'e', 'c', 'h', 'a', 'r', 's'};
  // The bytes not listed are zero.
  const uint8_t nameOf255[12] = {255, 'a'};
  // The count passed to LibraryBytes is written as given, whatever images follow, which also lets
  // cases below declare more images than they hold. The two odd names are written field by field
  // to control their length bytes.
  const std::vector<uint8_t> longNames = LibraryBytes(3)
                                             .Image(4, 1, "elevenchars")
                                             .Int32(4)
                                             .Int32(1)
                                             .Raw(nameOf12, 12)
                                             .Raw(pixels, 4)
                                             .Int32(4)
                                             .Int32(1)
                                             .Raw(nameOf255, 12)
                                             .Raw(pixels, 4)
                                             .Bytes();
  const std::string warning = Path("lib.iml") + ": warning: byte ";
  // The offsets add up from a 1036-byte library header, 20 bytes per image header and padded rows.
  // With long names, image 1 starts at 1036 + 20 + 4 = 1060 and its length byte, behind two 4-byte
  // sizes, is at 1068. In the last case five headers need 100 bytes and only 36 follow the library
  // header, so image 0 is named although its own data is complete.
  const struct {
    const char* Title;
    std::vector<uint8_t> Bytes;
    int Status;
    std::string Verdict;
  } cases[] = {
      {"the game's library", ReadBytes(kGameLibrary), 0, "valid, 21 images, 547168 bytes\n"},
      {"bytes behind the last image", trailing, 0,
       "valid, 21 images, 547168 bytes, followed by 3 bytes that are not part of it\n"},
      // The game reads such names (cut to 11), so they are valid, with a warning each.
      {"name length bytes above 11", longNames, 0,
       "valid, 3 images, 1108 bytes\n" + warning +
           "1068 (image 1 header): the name's length byte is 12, above the 11 a name can hold\n" +
           warning +
           "1092 (image 2 header): the name's length byte is 255, above the 11 a name can hold\n"},
      {"letter O for the digit 0", LibraryBytes(1, "IL1O").Image(2, 2, "x").Bytes(), 1,
       "not valid: byte 0 (library header): Not a valid Image Library File\n"},
      {"header one byte short", LibraryBytes(1).Cut(1).Bytes(), 1,
       "not valid: byte 0 (library header): Stream read error; the file is 1035 bytes long\n"},
      {"count 0", LibraryBytes(0).Bytes(), 1,
       "not valid: byte 0 (library header): TDGCImage: GemMem Failed for FImages (a library with "
       "no images)\n"},
      {"width 0 in image 1", LibraryBytes(2).Image(4, 4, "a").Image(0, 5, "b").Bytes(), 1,
       "not valid: byte 1072 (image 1 header): TDGCImage: GemMem Failed for ImgHdr.Bits (image 1 "
       "has width 0)\n"},
      {"height 0 in image 0", LibraryBytes(1).Image(3, 0, "a").Bytes(), 1,
       "not valid: byte 1036 (image 0 header): TDGCImage: GemMem Failed for ImgHdr.Bits (image 0 "
       "has height 0)\n"},
      {"negative height in image 1",
       LibraryBytes(2).Image(4, 4, "a").ImageHeader(4, -1, "b").Bytes(), 1,
       "not valid: byte 1072 (image 1 header): Image library declares an invalid size for image 1: "
       "4 x -1\n"},
      {"last row one byte short", LibraryBytes(2).Image(5, 3, "a").Image(7, 2, "b").Cut(1).Bytes(),
       1,
       "not valid: byte 1100 (image 1 pixels): Stream read error; the file is 1115 bytes long\n"},
      {"image 2 missing", LibraryBytes(3).Image(4, 4, "a").Image(4, 4, "b").Bytes(), 1,
       "not valid: byte 1108 (image 2 header): Stream read error; the file is 1108 bytes long\n"},
      {"image headers cut", LibraryBytes(5).Image(4, 4, "a").Bytes(), 1,
       "not valid: byte 1036 (image 0 header): Stream read error; the file is 1072 bytes long\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Title);
    WriteBytes(Path("lib.iml"), c.Bytes);
    const ImlResult result = Iml({"check", Path("lib.iml")});
    EXPECT_EQ(result.Status, c.Status);
    // The verdict goes to standard output even when it is "not valid", because that is the answer
    // asked for. A file that cannot be opened gives an error on the error stream instead, as
    // checked after the loop.
    EXPECT_EQ(result.Out, Path("lib.iml") + ": " + c.Verdict);
  }
  const ImlResult missing = Iml({"check", Path("missing.iml")});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_THAT(missing.Err, HasSubstr("cannot open " + Path("missing.iml")));
}

TEST(ImlCommandLine, BadInvocationsPrintTheUsageAndExitWith2) {
  // These cover no command, an unknown one, too few or too many arguments, an unknown option, an
  // import option given to check, and --palette without its value. The names a, b, d and f need
  // not exist, as the command line is refused first.
  const std::vector<std::string> invocations[] = {{},
                                                  {"frobnicate"},
                                                  {"list"},
                                                  {"list", "a", "b"},
                                                  {"export", "a"},
                                                  {"import", "--bogus", "d", "f"},
                                                  {"check", "--remap", "f"},
                                                  {"import", "d", "f", "--palette"},
                                                  {"import", "d"}};
  for (const auto& args : invocations) {
    std::ostringstream out, err;
    // Status 2 sets a bad command line apart from bad input, which exits with 1. Run is called
    // directly, so no fixture or folder is needed.
    EXPECT_EQ(iml::Run(args, out, err), 2) << testing::PrintToString(args);
    EXPECT_THAT(err.str(), testing::StartsWith("usage: quorvane-iml COMMAND ARGUMENTS\n"));
    EXPECT_THAT(
        err.str(),
        HasSubstr(
            "quorvane-iml import [--remap] [--palette FILE.gpl] [--max-pixels N] DIR FILE\n"));
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace

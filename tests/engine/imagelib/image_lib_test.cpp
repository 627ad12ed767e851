// The image library component: its file states, Reload, and the published set.
#include "quorvane/engine/imagelib/image_lib.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/imagelib/image_set_support.h"
#include "tests/support/library_bytes.h"
#include "tests/support/scratch_folder.h"

using namespace quorvane;

namespace {
const std::string kNoFile = "LoadFromFile must be called first";

class ImageLibTest : public ::testing::Test {
 protected:
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = m_scratch.Path(name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
  }
  std::string Missing() const { return m_scratch.Path("missing.iml"); }

  const std::vector<uint8_t> m_small =
      LibraryBytes(2).Image(3, 2, "a", 1).Image(6, 1, "b", 2).Bytes();
  const std::vector<uint8_t> m_other = LibraryBytes(1).Image(9, 9, "c", 3).Bytes();
  TDGCImageLib m_lib{nullptr};

 private:
  const testing_support::TScratchFolder m_scratch{"imagelib"};
};

TEST_F(ImageLibTest, NewComponentIsEmptyAndNotFileBased) {
  EXPECT_EQ(m_lib.Count(), 0);
  EXPECT_FALSE(m_lib.FileBased());
  EXPECT_EQ(m_lib.FileName(), "");
  ExpectFailure([&] { m_lib.Reload(); }, "Exception", kNoFile);
}

TEST_F(ImageLibTest, LoadFromFileRemembersTheFileAndReloadReadsItAgain) {
  const std::string path = WriteFile("small.iml", m_small);
  m_lib.LoadFromFile(path);
  EXPECT_EQ(m_lib.Count(), 2);
  EXPECT_TRUE(m_lib.FileBased());
  EXPECT_EQ(m_lib.FileName(), path);

  // The screen empties a file-based set once its images are in surfaces; Reload refills it,
  // from the file as it is now.
  m_lib.Images()->Clear();
  EXPECT_TRUE(m_lib.FileBased());
  WriteFile("small.iml", m_other);
  m_lib.Reload();
  EXPECT_EQ(Saved(*m_lib.Images()), m_other);
  EXPECT_EQ(m_lib.FileName(), path);
}

TEST_F(ImageLibTest, MissingFileLeavesTheImagesAndForgetsTheFile) {
  m_lib.LoadFromFile(WriteFile("small.iml", m_small));
  const std::string missing = Missing();
  ExpectFailure([&] { m_lib.LoadFromFile(missing); }, "EFOpenError", "Cannot open file " + missing);
  EXPECT_EQ(Saved(*m_lib.Images()), m_small);
  EXPECT_FALSE(m_lib.FileBased());
  EXPECT_EQ(m_lib.FileName(), "");
  ExpectFailure([&] { m_lib.Reload(); }, "Exception", kNoFile);
}

TEST_F(ImageLibTest, FailedReadForgetsTheFileAndEmptiesTheSet) {
  const std::string path = WriteFile("small.iml", m_small);
  m_lib.LoadFromFile(path);
  // The remembered file goes bad: Reload fails, and from then on there is no file to reload.
  WriteFile("small.iml", LibraryBytes(2).Image(3, 2, "a").Bytes());
  ExpectFailure([&] { m_lib.Reload(); }, "EReadError", "Stream read error");
  EXPECT_EQ(m_lib.Count(), 0);
  EXPECT_FALSE(m_lib.FileBased());
  ExpectFailure([&] { m_lib.Reload(); }, "Exception", kNoFile);

  m_lib.LoadFromFile(WriteFile("small.iml", m_small));
  ASSERT_TRUE(m_lib.FileBased());
  const std::string bad = WriteFile("bad.iml", LibraryBytes(1, "IL1O").Image(1, 1, "x").Bytes());
  ExpectFailure([&] { m_lib.LoadFromFile(bad); }, "Exception", "Not a valid Image Library File");
  EXPECT_FALSE(m_lib.FileBased());
}

// The fixed texts stay as they are; what a failure line adds names the system's reason for a
// file that cannot be opened, and the file for one that cannot be read.
TEST_F(ImageLibTest, FailureLinesSayWhyAndWhichFile) {
  const std::string missing = Missing();
  const std::string cut = WriteFile("cut.iml", LibraryBytes(2).Image(3, 2, "a").Bytes());
  const struct {
    std::string File, FullText;
  } cases[] = {
      {missing, "Cannot open file " + missing + " (No such file or directory)"},
      {cut, "Stream read error (reading " + cut + ")"},
  };
  for (const auto& c : cases) {
    try {
      m_lib.LoadFromFile(c.File);
      ADD_FAILURE() << c.File << " was read";
    } catch (const quorvane::Exception& e) {
      EXPECT_EQ(e.FullText(), c.FullText);
    }
  }
}

TEST_F(ImageLibTest, ReadingTheFileClosesIt) {
  // A file left open would still hold its lock, and a writer's exclusive open would fail.
  const std::string path = WriteFile("small.iml", m_small);
  m_lib.LoadFromFile(path);
  EXPECT_NO_THROW(quorvane::TFileStream(path, quorvane::fmOpenReadWrite));
  WriteFile("small.iml", LibraryBytes(0).Bytes());
  EXPECT_THROW(m_lib.Reload(), quorvane::Exception);
  EXPECT_NO_THROW(quorvane::TFileStream(path, quorvane::fmOpenReadWrite));
}

TEST_F(ImageLibTest, WritingImagesCopiesIntoTheOwnedSet) {
  m_lib.LoadFromFile(WriteFile("small.iml", m_small));
  TDGCImages* owned = m_lib.Images();
  TDGCImages given;
  Load(given, m_other);
  m_lib.SetImages(&given);
  EXPECT_EQ(m_lib.Images(), owned);
  EXPECT_EQ(m_lib.Count(), 1);
  given.Clear();
  EXPECT_EQ(Saved(*m_lib.Images()), m_other);
  // Writing Images does not touch the remembered file.
  EXPECT_TRUE(m_lib.FileBased());

  ExpectFailure([&] { m_lib.SetImages(nullptr); }, "EConvertError",
                "Cannot assign a nil to a TDGCImages");
  EXPECT_EQ(Saved(*m_lib.Images()), m_other);
}

TEST_F(ImageLibTest, PublishesTheSetAsImages) {
  const quorvane::TPropInfo* info = m_lib.Published().Find("Images");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Kind, quorvane::TPropKind::Object);
  EXPECT_EQ(info->GetObject(m_lib), m_lib.Images());
}

TEST(ImageLib, OwnerFreesTheLibraryAndItsBlocks) {
  auto* owner = new quorvane::TComponent(nullptr);
  auto* lib = new TDGCImageLib(owner);
  Load(*lib->Images(), GameShapedLibrary());
  EXPECT_EQ(owner->ComponentCount(), 1);
  quorvane::Free(owner);  // the leak checker of the sanitizer build sees any block left
}

}  // namespace

// Exact reads and writes and their failures, over memory and files.
#include "quorvane/platform/framework/streams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/scratch_folder.h"

using namespace quorvane;

namespace {

// A stream that takes only so many bytes, as a full disk would.
class TFullStream : public TMemoryStream {
 public:
  // The room is a limit on the position, counted from the start of the stream, not on the bytes of
  // a single write.
  explicit TFullStream(int64_t room) : m_room(room) {}
  int64_t Write(const void* buffer, int64_t count) override {
    // With room 4 and position 4 nothing is left, so n is 0. A position past the room makes n
    // negative, and the check below keeps that from reaching the base class.
    const int64_t n = std::min(count, m_room - Position());
    return n > 0 ? TMemoryStream::Write(buffer, n) : 0;
  }

 private:
  int64_t m_room;
};

TEST(StreamTest, ReadBufferIsExactOrFailsWithStreamReadError) {
  TMemoryStream stream(std::vector<uint8_t>{1, 2, 3, 4, 5});
  uint8_t buffer[8] = {};
  stream.ReadBuffer(buffer, 3);
  EXPECT_EQ(buffer[2], 3);
  EXPECT_EQ(stream.Remaining(), 2);
  try {
    // Two bytes remain and three are asked for, so the read must throw instead of returning a
    // part.
    stream.ReadBuffer(buffer, 3);
    FAIL() << "a short read must fail";
  } catch (const EReadError& e) {
    EXPECT_STREQ(e.what(), "Stream read error");
  }
  // A negative count is refused with the same exception as a short read.
  EXPECT_THROW(stream.ReadBuffer(buffer, -1), EReadError);
}

TEST(StreamTest, WriteBufferIsExactOrFailsWithStreamWriteError) {
  TFullStream stream(4);
  const uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
  stream.WriteBuffer(bytes, 4);
  try {
    // The first write filled all four bytes, so this one gets 0 from Write, which WriteBuffer must
    // turn into an exception.
    stream.WriteBuffer(bytes, 2);
    FAIL() << "a short write must fail";
  } catch (const EWriteError& e) {
    EXPECT_STREQ(e.what(), "Stream write error");
  }
}

TEST(StreamTest, MemoryStreamSeeksAndGrows) {
  TMemoryStream stream;
  const uint8_t bytes[3] = {7, 8, 9};
  stream.WriteBuffer(bytes, 3);
  stream.SetPosition(5);
  // The position is two past the end of three bytes: the gap at 3 and 4 is filled with zeros and
  // the byte lands at 5, making the size 6.
  stream.WriteBuffer(bytes, 1);
  EXPECT_EQ(stream.Size(), 6);
  EXPECT_EQ(stream.Bytes(), (std::vector<uint8_t>{7, 8, 9, 0, 0, 7}));
  // Counted from the end: 6 - 2 = 4.
  EXPECT_EQ(stream.Seek(-2, SEEK_END), 4);
}

TEST(StreamTest, FileStreamNamesTheFileItCannotOpen) {
  const testing_support::TScratchFolder scratch;
  const std::string missing = scratch.Path("no-such-file.iml");
  try {
    TFileStream stream(missing, fmOpenRead);
    FAIL() << "opening a missing file must fail";
  } catch (const EFOpenError& e) {
    EXPECT_EQ(e.Message(), "Cannot open file " + missing);
  }
}

TEST(StreamTest, FileStreamReadsWhatWasWritten) {
  const testing_support::TScratchFolder scratch;
  const std::string path = scratch.Path("stream.bin");
  {
    // The inner block ends the writing stream's life before the same file is opened for reading.
    TFileStream out(path, fmCreate);
    out.WriteBuffer("IL10", 4);
  }
  TFileStream in(path, fmOpenRead);
  char text[4];
  in.ReadBuffer(text, 4);
  // The buffer has no terminating zero, so the length is passed explicitly.
  EXPECT_EQ(std::string(text, 4), "IL10");
  EXPECT_THROW(in.ReadBuffer(text, 1), EReadError);
}

}  // namespace

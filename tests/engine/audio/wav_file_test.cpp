// WAV files: the canonical form written and read back byte for byte, the variants real files
// take (other chunks, odd sizes, the extensible format), and the files that must be refused.
#include "quorvane/engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/audio/sound_bytes.h"
#include "tests/support/expect_failure.h"
#include "tests/support/scratch_folder.h"

using namespace quorvane;

namespace {

// Builds WAV bytes in memory, runs them through the reader and the writer, and compares whole
// files or exact failure texts. Written and Read wrap the two directions in memory streams, and
// Wav puts the RIFF header before chunks assembled with SoundBytes, so a test spells out just the
// chunks it is about. Tables of cases share one loop each, with SCOPED_TRACE naming the case in a
// failure. The last test goes through the disk, in a scratch folder.
std::vector<uint8_t> Written(const TSound& sound) {
  TMemoryStream stream;
  WriteWav(sound, stream);
  return stream.Bytes();
}

TSound Read(const std::vector<uint8_t>& bytes, const std::string& name = "w") {
  TReadOnlyMemoryStream stream(bytes.data(), int64_t(bytes.size()));
  return ReadWav(stream, name);
}

// The size field counts what follows it, so the four bytes of "WAVE" are added to the chunks,
// while the eight bytes of "RIFF" and the field itself are not. Chunks of 40 bytes give a size of
// 44 in a file of 52.
std::vector<uint8_t> Wav(const SoundBytes& chunks) {
  SoundBytes file;
  file.Text("RIFF").U32(uint32_t(chunks.Bytes().size() + 4)).Text("WAVE");
  std::vector<uint8_t> bytes = file.Bytes();
  bytes.insert(bytes.end(), chunks.Bytes().begin(), chunks.Bytes().end());
  return bytes;
}

TEST(WavFileTest, TheCanonicalHeaderIsWrittenAsTheFormatDescribesIt) {
  // Two frames of two 16-bit channels make 2 * 2 * 2 = 8 bytes, counting up from 1.
  const TSound sound = CountingSound("t", 22050, 2, 16, 2, 1);
  const std::vector<uint8_t> expected = Wav(SoundBytes()
                                                .Chunk("fmt ", FormatBody(1, 2, 22050, 16))
                                                .Chunk("data", {1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Written(sound), expected);
  // The header is 12 bytes of RIFF, 8 + 16 of format chunk and 8 of data chunk header: 44 in all.
  EXPECT_EQ(expected.size(), 44u + 8u);
}

TEST(WavFileTest, EveryFormatReadsBackAndWritesAgainByteForByte) {
  const TSound sounds[] = {
      CountingSound("mono8", 8000, 1, 8, 7),  // an odd data size: a pad byte follows
      CountingSound("stereo8", 11025, 2, 8, 4),   CountingSound("mono16", 44100, 1, 16, 9),
      CountingSound("stereo16", 48000, 2, 16, 5), CountingSound("silent", 96000, 2, 16, 0),
  };
  for (const TSound& sound : sounds) {
    SCOPED_TRACE(sound.Name);
    const std::vector<uint8_t> bytes = Written(sound);
    // RIFF keeps chunks at even offsets. The seven bytes of mono8 end at 44 + 7 = 51, so its file
    // must be 52 bytes long.
    EXPECT_EQ(bytes.size() % 2, 0u);
    // The canonical chunks carry no name, so the original's is handed to the reader.
    const TSound read = Read(bytes, sound.Name);
    EXPECT_TRUE(SameSound(read, sound));
    EXPECT_EQ(Written(read), bytes);
  }
}

TEST(WavFileTest, ChunksOfOtherKindsAndTheExtensibleFormatAreRead) {
  // The tag 0xFFFE says that the real format stands in the extension, whose 24 bytes are appended
  // here: its length 22, the valid bits, the channel mask and a 16-byte subformat that begins with
  // 1 for PCM.
  std::vector<uint8_t> extensible = FormatBody(0xFFFE, 1, 8000, 16);
  const std::vector<uint8_t> tail =
      SoundBytes().U16(22).U16(16).U32(4).U16(1).Zeros(14).Bytes();  // PCM subformat
  extensible.insert(extensible.end(), tail.begin(), tail.end());
  const std::vector<uint8_t> samples = {0x10, 0x20, 0x30, 0x40};
  // A 3-byte LIST chunk takes a pad byte in RIFF, so the reader must step over four bytes to meet
  // the format chunk.
  const struct {
    const char* Title;
    std::vector<uint8_t> Bytes;
  } cases[] = {
      {"a list before the format, a fact after it",
       Wav(SoundBytes()
               .Chunk("LIST", {1, 2, 3})
               .Chunk("fmt ", FormatBody(1, 1, 8000, 16))
               .Chunk("fact", {4, 0, 0, 0})
               .Chunk("data", samples)
               .Chunk("junk", {9}))},
      {"the extensible format", Wav(SoundBytes().Chunk("fmt ", extensible).Chunk("data", samples))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Title);
    const TSound sound = Read(c.Bytes);
    EXPECT_EQ(sound.SampleRate, 8000);
    EXPECT_EQ(sound.Channels, 1);
    EXPECT_EQ(sound.BitsPerSample, 16);
    EXPECT_EQ(sound.Data, samples);
  }
}

TEST(WavFileTest, FilesOfOtherKindsOrWithImpossibleSizesAreRefused) {
  const std::vector<uint8_t> two = {1, 2};
  SoundBytes manyChunks;
  // One chunk more than the 1024 that the reader accepts before the data.
  for (int i = 0; i < 1025; ++i) manyChunks.Chunk("pad ", {});
  const std::string read = "Stream read error";
  // Several rows depend on when a check is made. Float samples are refused without a data chunk
  // being there, and a data size of 0xFFFFFFF0 is refused for its size, not as a read error,
  // although no data follows it.
  const struct {
    const char* Title;
    std::vector<uint8_t> Bytes;
    // The text expected for the case. The rate 0xFFFFFFFF is reported as 384001, one past the
    // maximum, so it neither wraps to a negative number nor appears as stored.
    std::string Message;
  } cases[] = {
      {"empty", {}, read},
      {"not RIFF", SoundBytes().Text("RIFX").U32(4).Text("WAVE").Bytes(), "Not a WAV file"},
      {"not WAVE", SoundBytes().Text("RIFF").U32(4).Text("AVI ").Bytes(), "Not a WAV file"},
      {"no data", Wav(SoundBytes().Chunk("fmt ", FormatBody(1, 1, 8000, 8))),
       "WAV file has no \"data\" chunk"},
      {"data before the format", Wav(SoundBytes().Chunk("data", two)),
       "WAV file has no \"fmt \" chunk before its \"data\""},
      {"a short format chunk",
       Wav(SoundBytes().Chunk("fmt ", std::vector<uint8_t>(14)).Chunk("data", two)),
       "WAV file's \"fmt \" chunk is 14 bytes (at least 16)"},
      {"float samples", Wav(SoundBytes().Chunk("fmt ", FormatBody(3, 1, 8000, 32))),
       "WAV file holds format 3, not PCM samples"},
      {"an extensible format without its subformat",
       Wav(SoundBytes().Chunk("fmt ", FormatBody(0xFFFE, 1, 8000, 16))),
       "WAV file holds format 65534, not PCM samples"},
      {"a wrong frame size", Wav(SoundBytes().Chunk("fmt ", FormatBody(1, 2, 8000, 16, 3))),
       "WAV file declares 3 bytes a frame for 2 channels of 16 bits"},
      {"24 bits",
       Wav(SoundBytes().Chunk("fmt ", FormatBody(1, 1, 8000, 24)).Chunk("data", {1, 2, 3})),
       "WAV file's sound is not one the engine plays: invalid bits per sample 24 (8 or 16)"},
      {"a rate of 4 GHz",
       Wav(SoundBytes().Chunk("fmt ", FormatBody(1, 1, 0xFFFFFFFF, 8, 1)).Chunk("data", two)),
       "WAV file's sound is not one the engine plays: invalid sample rate 384001 (1000 to "
       "384000)"},
      {"data the file cannot hold",
       Wav(SoundBytes().Chunk("fmt ", FormatBody(1, 1, 8000, 8)).Text("data").U32(1000).U32(0)),
       read},
      {"data over the limit",
       Wav(SoundBytes().Chunk("fmt ", FormatBody(1, 1, 8000, 8)).Text("data").U32(0xFFFFFFF0)),
       "WAV file's sound is not one the engine plays: invalid data size 4294967280 (whole "
       "1-byte frames, at most 268435456 bytes)"},
      {"a chunk the file cannot hold", Wav(SoundBytes().Text("LIST").U32(0x7FFFFFFF).U32(0)), read},
      {"over a thousand empty chunks", Wav(manyChunks),
       "WAV file has more than 1024 chunks before its \"data\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Title);
    ExpectFailure([&] { Read(c.Bytes); }, "EReadError", c.Message);
  }
}

TEST(WavFileTest, AFileIsNamedAfterItselfAndAMissingOneFailsToOpen) {
  const testing_support::TScratchFolder scratch{"wav"};
  const std::string path = scratch.Path("engine.hum.wav");
  const std::vector<uint8_t> bytes = Written(CountingSound("x", 8000, 1, 8, 2));
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before it is read below.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // The name comes from the path with just the last extension removed; the "x" of the written
  // sound is not in the file.
  EXPECT_EQ(ReadWavFile(path).Name, "engine.hum");
  EXPECT_THROW(ReadWavFile(scratch.Path("none.wav")), EFOpenError);
}

}  // namespace

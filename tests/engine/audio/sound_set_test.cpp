// The sound library format: what a set writes, byte for byte, reads back; the files it must
// refuse, each with its text, leaving the set empty; sounds made in code.
#include "quorvane/engine/audio/sound_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorvane/engine/audio/sound_lib.h"
#include "tests/engine/audio/sound_bytes.h"
#include "tests/support/expect_failure.h"

using namespace quorvane;

namespace {

// The bytes a set writes, which the tests also use to compare whole sets.
std::vector<uint8_t> Saved(const TDGCSounds& sounds) {
  TMemoryStream stream;
  sounds.SaveToStream(stream);
  return stream.Bytes();
}

// A failed read throws out of here, which lets ExpectFailure check the exception's class and text.
void Load(TDGCSounds& sounds, const std::vector<uint8_t>& bytes) {
  TReadOnlyMemoryStream stream(bytes.data(), int64_t(bytes.size()));
  sounds.LoadFromStream(stream);
}

// Covers both sample sizes, mono and stereo, an empty name and a sound with no frames. The 300
// frames of "hum" take 1200 bytes, so its counting bytes wrap past 255.
void AddFour(TDGCSounds& sounds) {
  sounds.Add(CountingSound("click", 8000, 1, 8, 5));
  sounds.Add(CountingSound("hum", 44100, 2, 16, 300, 7));
  sounds.Add(CountingSound("", 22050, 1, 16, 0));
  sounds.Add(CountingSound("wide", 48000, 2, 8, 3, 200));
}

TEST(SoundSetTest, TheWrittenLayoutIsTheDocumentedOne) {
  TDGCSounds sounds;
  // One stereo 16-bit frame is four bytes, counting 1, 2, 3, 4; written little-endian, that is the
  // U32 0x04030201 at the end.
  sounds.Add(CountingSound("ab", 11025, 2, 16, 1, 1));
  // A 16-byte header (signature, version, header size, count, reserved), then a 16-byte record
  // (rate, channels, bits, data size, name length, reserved), then the name and the samples with
  // no padding: 16 + 16 + 2 + 4 = 38 bytes.
  const std::vector<uint8_t> expected = SoundBytes()
                                            .Text("QSND")
                                            .U16(1)
                                            .U16(16)
                                            .U32(1)
                                            .U32(0)
                                            .U32(11025)
                                            .U16(2)
                                            .U16(16)
                                            .U32(4)
                                            .U16(2)
                                            .U16(0)
                                            .Text("ab")
                                            .U32(0x04030201)
                                            .Bytes();
  EXPECT_EQ(Saved(sounds), expected);
}

// Compares field by field and then as written bytes, so reading and writing again must change
// nothing, including the order that IndexOf depends on.
TEST(SoundSetTest, WhatASetWritesReadsBackAsTheSameSounds) {
  TDGCSounds sounds;
  AddFour(sounds);
  TDGCSounds read;
  Load(read, Saved(sounds));
  ASSERT_EQ(read.Count(), 4);
  for (int32_t i = 0; i < 4; ++i) EXPECT_TRUE(SameSound(read.Sound(i), sounds.Sound(i))) << i;
  EXPECT_EQ(Saved(read), Saved(sounds));
  EXPECT_EQ(read.IndexOf("wide"), 3);
  EXPECT_EQ(read.IndexOf("nothing"), -1);
}

TEST(SoundSetTest, HostileLibrariesAreRefusedWithTheirTextAndLeaveTheSetEmpty) {
  const std::string read = "Stream read error";
  // The first record starts at byte 16, straight after the header, and a bad field is reported at
  // its record's start rather than at the field.
  auto record = [](const std::string& problem) { return "Sound 0 at byte 16: " + problem; };
  // Fields out of range get a text of their own, while a file that merely ends too early gives the
  // plain read error. Limits are tried one step outside, such as 4097 sounds or 0x10000001 =
  // 268435457 bytes. For that size the last argument of Sound leaves out all sample bytes, so the
  // refusal has to come from the declared size. A size of 0x0FFFFFFE is within the limit, but with
  // only 8 bytes present it ends as a read error.
  const struct {
    const char* Title;
    std::vector<uint8_t> Bytes;
    std::string Message;
  } cases[] = {
      {"empty", {}, read},
      {"short header", SoundBytes().Text("QSND").U16(1).Bytes(), read},
      {"other signature", SoundBytes().Text("QSNE").U16(1).U16(16).U32(0).U32(0).Bytes(),
       "Not a valid Sound Library File"},
      {"later version", SoundBytes().Header(0, 2).Bytes(),
       "Sound library version 2 is not supported (this engine reads version 1)"},
      {"larger header", SoundBytes().Header(0, 1, 20).Zeros(4).Bytes(),
       "Sound library header is invalid: size 20, reserved 0"},
      {"reserved set", SoundBytes().Header(0, 1, 16, 9).Bytes(),
       "Sound library header is invalid: size 16, reserved 9"},
      {"negative count", SoundBytes().Header(-1).Bytes(),
       "Sound library declares an invalid sound count: -1 (at most 4096)"},
      {"count over the limit", SoundBytes().Header(4097).Bytes(),
       "Sound library declares an invalid sound count: 4097 (at most 4096)"},
      {"count the file cannot hold", SoundBytes().Header(4096).Sound(8000, 1, 8, 4).Bytes(), read},
      {"fewer sounds than counted", SoundBytes().Header(3).Sound(8000, 1, 8, 40).Bytes(), read},
      {"rate too low", SoundBytes().Header(1).Sound(999, 1, 8, 4).Bytes(),
       record("invalid sample rate 999 (1000 to 384000)")},
      {"rate too high", SoundBytes().Header(1).Sound(384001, 1, 8, 4).Bytes(),
       record("invalid sample rate 384001 (1000 to 384000)")},
      {"no channels", SoundBytes().Header(1).Sound(8000, 0, 8, 4).Bytes(),
       record("invalid channel count 0 (1 or 2)")},
      {"three channels", SoundBytes().Header(1).Sound(8000, 3, 8, 6).Bytes(),
       record("invalid channel count 3 (1 or 2)")},
      {"24 bits", SoundBytes().Header(1).Sound(8000, 1, 24, 6).Bytes(),
       record("invalid bits per sample 24 (8 or 16)")},
      {"half a frame", SoundBytes().Header(1).Sound(8000, 2, 16, 6).Bytes(),
       record("invalid data size 6 (whole 4-byte frames, at most 268435456 bytes)")},
      {"negative data size", SoundBytes().Header(1).Sound(8000, 1, 8, -2).Bytes(),
       record("invalid data size -2 (whole 1-byte frames, at most 268435456 bytes)")},
      {"data over the limit",
       SoundBytes().Header(1).Sound(8000, 1, 8, 0x10000001, "s", 0, 0x10000001).Bytes(),
       record("invalid data size 268435457 (whole 1-byte frames, at most 268435456 bytes)")},
      {"long name", SoundBytes().Header(1).Sound(8000, 1, 8, 2, std::string(65, 'n')).Bytes(),
       record("invalid name length 65 (at most 64 bytes)")},
      {"record reserved set", SoundBytes().Header(1).Sound(8000, 1, 8, 2, "s", 5).Bytes(),
       record("reserved field is 5, not 0")},
      {"samples the file cannot hold",
       SoundBytes().Header(1).Sound(8000, 1, 16, 0x0FFFFFFE, "s", 0, 0x0FFFFFFE - 8).Bytes(), read},
      {"a second sound cut short",
       SoundBytes().Header(2).Sound(8000, 1, 8, 3).Sound(8000, 1, 8, 10, "t", 0, 1).Bytes(), read},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Title);
    TDGCSounds sounds;
    // Filled beforehand, so that a count of 0 afterwards proves the failed load emptied the set.
    AddFour(sounds);
    ExpectFailure([&] { Load(sounds, c.Bytes); }, "EReadError", c.Message);
    EXPECT_EQ(sounds.Count(), 0);
  }
}

TEST(SoundSetTest, ASoundLaterInTheFileNamesItsIndexAndOffset) {
  TDGCSounds sounds;
  // The second record starts after the header, the first record, its name and its data: 16 + 16 +
  // 2 + 3 = 37. Sounds are numbered from 0, so it is sound 1.
  const auto bytes = SoundBytes().Header(2).Sound(8000, 1, 8, 3, "ab").Sound(8000, 1, 7, 1).Bytes();
  ExpectFailure([&] { Load(sounds, bytes); }, "EReadError",
                "Sound 1 at byte 37: invalid bits per sample 7 (8 or 16)");
}

// Add applies the same limits as loading, but names the sound instead of its index and offset, and
// raises EConvertError rather than EReadError.
TEST(SoundSetTest, SoundsTheFormatCannotHoldAreNotAdded) {
  TDGCSounds sounds;
  TSound oddStereo = CountingSound("odd", 8000, 2, 16, 1);
  // One stereo 16-bit frame is 4 bytes; without the last one, 3 remain, which is not a whole
  // number of frames.
  oddStereo.Data.pop_back();
  const struct {
    TSound Sound;
    std::string Message;
  } cases[] = {
      {CountingSound("slow", 100, 1, 8, 1), "Sound slow: invalid sample rate 100 (1000 to 384000)"},
      {CountingSound(std::string(65, 'x'), 8000, 1, 8, 1),
       "Sound " + std::string(65, 'x') + ": invalid name length 65 (at most 64 bytes)"},
      {oddStereo, "Sound odd: invalid data size 3 (whole 4-byte frames, at most 268435456 bytes)"},
  };
  for (const auto& c : cases)
    ExpectFailure([&] { sounds.Add(c.Sound); }, "EConvertError", c.Message);
  // A refused sound leaves nothing behind, so even index 0 is out of range.
  EXPECT_EQ(sounds.Count(), 0);
  ExpectFailure([&] { sounds.Sound(0); }, "Exception",
                "TDGCSounds: index 0 is not a sound of the set");
}

// A voice may still play a sound when its set is read into again.
TEST(SoundSetTest, ASharedSoundOutlivesTheSetsNextContent) {
  TDGCSounds sounds;
  AddFour(sounds);
  // Shares ownership with the set, so Clear gives up only the set's hold and the samples stay
  // alive for this pointer. Its 1200 bytes at 4 a frame still count as 300 frames.
  const std::shared_ptr<const TSound> hum = sounds.Shared(1);
  sounds.Clear();
  EXPECT_EQ(hum->Name, "hum");
  EXPECT_EQ(hum->Frames(), 300);
}

// The component is made without an owner. Assign must copy the content so that both sets write the
// same bytes, and the set must be found under its published name, "Sounds".
TEST(SoundSetTest, TheLibraryComponentStoresItsSoundsAsAProperty) {
  TDGCSoundLib library(nullptr);
  AddFour(*library.Sounds());
  TDGCSounds copy;
  copy.Assign(library.Sounds());
  EXPECT_EQ(Saved(copy), Saved(*library.Sounds()));
  EXPECT_EQ(library.IndexOf("hum"), 1);
  EXPECT_NE(library.Published().Find("Sounds"), nullptr);
}

}  // namespace

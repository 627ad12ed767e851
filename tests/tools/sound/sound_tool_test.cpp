// quorvane-sound run in process: a folder of WAV files built into a library, listed, checked
// and exported back byte for byte; the files and names it refuses, with one line and status 1.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "quorvane/engine/audio/sound_set.h"
#include "quorvane/engine/audio/wav_file.h"
#include "tests/engine/audio/sound_bytes.h"
#include "tests/support/scratch_folder.h"
#include "tools/sound/sound_commands.h"

using namespace quorvane;
using testing::HasSubstr;

namespace {

// Commands of the sound tool are called as a function, with string streams in place of standard
// output and error, and each call's status and both texts come back together. The tests chain
// commands through files in a scratch folder: what build writes, list, check and export read.
// Input sounds are generated, so no sample files are needed. One test follows a library there and
// back, the other goes through refusals and then checks that the files already present were left
// alone.
struct TResult {
  int Status = 0;
  std::string Out, Err;
};

class SoundToolTest : public testing::Test {
 protected:
  TResult Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = sound::Run(args, out, err);
    return {.Status = status, .Out = out.str(), .Err = err.str()};
  }
  std::string Path(const std::string& name) const { return scratch.Path(name); }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a command opens it.
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(Path(name)) << text;
  }
  // A file that cannot be opened reads as empty, so an export that left one out shows up as a
  // difference from its original.
  std::vector<uint8_t> Read(const std::string& name) const {
    std::ifstream file(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
  static std::vector<uint8_t> WavBytes(const TSound& sound) {
    TMemoryStream stream;
    WriteWav(sound, stream);
    return stream.Bytes();
  }

  // A folder "in" of three WAV files of every format and its list.
  void MakeFolder() {
    std::filesystem::create_directory(Path("in"));
    // 801 frames of 8-bit mono make an odd number of data bytes, the case in which a WAV chunk
    // takes a pad byte.
    Write("in/click.wav", WavBytes(CountingSound("click", 8000, 1, 8, 801)));
    Write("in/hum.wav", WavBytes(CountingSound("hum", 44100, 2, 16, 300, 3)));
    Write("in/blip-2.wav", WavBytes(CountingSound("blip-2", 22050, 1, 16, 5)));
    // The list, not the folder, sets the order: hum becomes sound 0 although click was written
    // first. The comment and the blank line must be skipped.
    Write("in/sounds.txt", "# in the library's order\nhum.wav\n\nclick.wav\nblip-2.wav\n");
  }

  testing_support::TScratchFolder scratch{"sound-tool"};
};

TEST_F(SoundToolTest, AFolderBuildsALibraryThatExportsBackByteForByte) {
  MakeFolder();
  EXPECT_EQ(Run({"build", Path("in"), Path("lib.qsl")}).Status, 0);
  const TResult list = Run({"list", Path("lib.qsl")});
  EXPECT_EQ(list.Status, 0);
  EXPECT_THAT(list.Out, HasSubstr("3 sounds\n  0  \"hum\""));
  // 801 frames at 8000 Hz last 0.100125 s, shown as 0.100.
  EXPECT_THAT(list.Out, HasSubstr("\"click\"                 8000 Hz  mono     8-bit        801 "
                                  "frames     0.100 s"));
  const TResult check = Run({"check", Path("lib.qsl")});
  EXPECT_EQ(check.Out, Path("lib.qsl") + ": valid, 3 sounds, " +
                           std::to_string(Read("lib.qsl").size()) + " bytes\n");
  std::filesystem::create_directory(Path("out"));
  EXPECT_EQ(Run({"export", Path("lib.qsl"), Path("out")}).Status, 0);
  for (const char* file : {"click.wav", "hum.wav", "blip-2.wav"}) {
    EXPECT_EQ(Read(std::string("out/") + file), Read(std::string("in/") + file)) << file;
  }
  // The exported list holds bare names, without the comment and blank line of the original, so it
  // is compared with this text and not with in/sounds.txt.
  const std::string listed = "hum.wav\nclick.wav\nblip-2.wav\n";
  EXPECT_EQ(Read("out/sounds.txt"), std::vector<uint8_t>(listed.begin(), listed.end()));
  EXPECT_EQ(Run({"build", Path("out"), Path("again.qsl")}).Status, 0);
  // Building from the export must give the same library, which also covers what the WAV comparison
  // cannot, such as the order of the sounds.
  EXPECT_EQ(Read("again.qsl"), Read("lib.qsl"));
}

TEST_F(SoundToolTest, FailuresSayWhatAndWhereInOneLineAndChangeNothing) {
  MakeFolder();
  std::filesystem::create_directory(Path("other"));
  Write("other/sounds.txt", "notes.wav\n");
  Write("other/notes.wav", std::string("not a wav file at all"));
  std::filesystem::create_directory(Path("up"));
  Write("up/sounds.txt", "../in/hum.wav\n");
  // Made through the engine's own classes, since build refuses a list entry that leads out of its
  // folder.
  TDGCSounds unsafe;
  unsafe.Add(CountingSound("../escape", 8000, 1, 8, 2));
  TMemoryStream unsafeBytes;
  unsafe.SaveToStream(unsafeBytes);
  Write("unsafe.qsl", unsafeBytes.Bytes());
  Write("short.qsl",
        SoundBytes().Header(1).Sound(8000, 1, 16, 1 << 27, "s", 0, (1 << 27) - 4).Bytes());
  // Rate 12 lies below the lowest allowed, 1000. The message places the sound at byte 16, right
  // after the library header.
  Write("rate.qsl", SoundBytes().Header(1).Sound(12, 1, 8, 2).Bytes());
  // Stands where the failing builds would write; its four bytes must still be there afterwards.
  Write("lib.qsl", std::string("kept"));
  std::filesystem::create_directory(Path("exported"));
  // Opening a FIFO for reading normally waits for a writer, so check has to refuse it by its kind
  // or this test would hang.
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  const struct {
    std::vector<std::string> Args;
    std::string Err;
  } cases[] = {
      {{"build", Path("other"), Path("lib.qsl")},
       "quorvane-sound: " + Path("other/notes.wav") + ": Not a WAV file\n"},
      {{"build", Path("up"), Path("lib.qsl")},
       "quorvane-sound: " + Path("up/sounds.txt") +
           ": \"../in/hum.wav\" is not a file of the "
           "folder\n"},
      {{"check", Path("fifo")}, "quorvane-sound: cannot open " + Path("fifo") + ": it is a FIFO\n"},
      {{"list", Path("rate.qsl")},
       "quorvane-sound: " + Path("rate.qsl") +
           ": Sound 0 at byte 16: invalid sample rate 12 (1000 to 384000)\n"},
      {{"export", Path("unsafe.qsl"), Path("exported")},
       "quorvane-sound: sound 0 \"../escape\": its name makes no plain file name\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args[0] + " " + c.Args[1]);
    const TResult result = Run(c.Args);
    EXPECT_EQ(result.Status, 1);
    // The whole text is compared, so a second line of error would fail the case too.
    EXPECT_EQ(result.Err, c.Err);
  }
  EXPECT_EQ(Read("lib.qsl"), std::vector<uint8_t>({'k', 'e', 'p', 't'}));
  // Not even sounds.txt may appear: the bad name has to stop the export before it writes anything.
  EXPECT_TRUE(std::filesystem::is_empty(Path("exported")));
  // A sound of 128 MiB declared in a file of a few bytes: refused, naming the file's size.
  const TResult check = Run({"check", Path("short.qsl")});
  EXPECT_EQ(check.Status, 1);
  // A file that was read and found invalid is a finding of check and goes to its output, unlike
  // the FIFO above, which could not be opened and was reported as an error.
  EXPECT_EQ(check.Out, Path("short.qsl") +
                           ": not valid: Stream read error (the file is 37 bytes "
                           "long)\n");
  // Status 2 is for a wrong command line, here no command and an unknown one; trouble with files
  // gives 1.
  EXPECT_EQ(Run({}).Status, 2);
  EXPECT_EQ(Run({"play", Path("lib.qsl")}).Status, 2);
}

}  // namespace

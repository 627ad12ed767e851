// Feeds arbitrary bytes to the sound library reader and to the WAV reader. A library read either
// fails with one of the engine's exceptions, leaving the set empty, or gives a set that writes
// back exactly the bytes it consumed. A WAV read either fails so, or gives a sound that writes a
// WAV file which reads back as the same sound.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "quorvane/engine/audio/sound_set.h"
#include "quorvane/engine/audio/wav_file.h"

using namespace quorvane;

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}

void FuzzLibrary(const uint8_t* data, size_t size) {
  TReadOnlyMemoryStream stream(data, static_cast<int64_t>(size));
  TDGCSounds sounds;
  try {
    sounds.LoadFromStream(stream);
  } catch (const Exception&) {
    Check(sounds.Count() == 0);
    return;
  }
  TMemoryStream written;
  sounds.SaveToStream(written);
  Check(static_cast<int64_t>(written.Bytes().size()) == stream.Position());
  Check(std::memcmp(written.Memory(), data, written.Bytes().size()) == 0);
}

void FuzzWav(const uint8_t* data, size_t size) {
  TReadOnlyMemoryStream stream(data, static_cast<int64_t>(size));
  TSound sound;
  try {
    sound = ReadWav(stream, "fuzz");
  } catch (const Exception&) {
    return;
  }
  TMemoryStream written;
  WriteWav(sound, written);
  written.SetPosition(0);
  const TSound again = ReadWav(written, "fuzz");
  Check(again.Data == sound.Data && again.SampleRate == sound.SampleRate &&
        again.Channels == sound.Channels && again.BitsPerSample == sound.BitsPerSample);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzLibrary(data, size);
  FuzzWav(data, size);
  return 0;
}

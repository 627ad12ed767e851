// WAV files: the RIFF chunks walked one at a time, every declared size checked against the
// bytes that remain before it is read or skipped.
#include "quorvane/engine/audio/wav_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "quorvane/engine/audio/sound_format.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {

using platform::EReadError;
using platform::FormatText;
using platform::TStream;
using std::to_string;

namespace {
constexpr const char* kNotAWav = "Not a WAV file";
constexpr const char* kNoFormat = "WAV file has no \"fmt \" chunk before its \"data\"";
constexpr const char* kNoData = "WAV file has no \"data\" chunk";
constexpr const char* kBadFormatChunk = "WAV file's \"fmt \" chunk is %s bytes (at least 16)";
constexpr const char* kNotPcm = "WAV file holds format %s, not PCM samples";
constexpr const char* kBadBlock = "WAV file declares %s bytes a frame for %s channels of %s bits";
constexpr const char* kBadSound = "WAV file's sound is not one the engine plays: %s";
constexpr const char* kTooManyChunks = "WAV file has more than %s chunks before its \"data\"";

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// A real file has a handful of chunks; the bound keeps a file of empty chunks from taking
// time in proportion to its size.
constexpr int kMaxChunks = 1024;

// Read and written as raw memory; Size counts the bytes after these eight, without any pad byte.
struct TChunkHeader {
  char Id[4];
  uint32_t Size;
};
static_assert(sizeof(TChunkHeader) == 8);

struct TFormatChunk {
  uint16_t FormatTag;
  uint16_t Channels;
  uint32_t SampleRate;
  uint32_t ByteRate;
  uint16_t BlockAlign;
  uint16_t BitsPerSample;
};
// The record is copied to and from the stream as it lies in memory, so padding between fields
// would shift every value behind it.
static_assert(sizeof(TFormatChunk) == 16);

// Compares exactly four bytes, with no terminator needed in id. Case and the trailing space of
// "fmt " both count.
bool IdIs(const char (&id)[4], const char* expected) { return std::memcmp(id, expected, 4) == 0; }

// Chunks hold an even number of bytes: an odd size is followed by a pad byte, which the last
// chunk of many files leaves out.
void SkipChunk(TStream& stream, uint32_t size) {
  // Only the declared bytes must be present; the pad byte is not demanded here, since the last
  // chunk may lack it.
  stream.RequireRemaining(size);
  // Added in 64 bits, because a size of 0xFFFFFFFF plus its pad would wrap to 0 in 32 bits and the
  // walk would not move on.
  const int64_t padded = int64_t{size} + (size & 1);
  // The smaller of the two stops at the end of the stream when the pad is missing: with size 5 and
  // 5 bytes left, padded is 6 but the position moves by 5.
  stream.SetPosition(stream.Position() + std::min(padded, stream.Remaining()));
}

// The format chunk: its first 16 bytes, and for the extensible format the subformat's tag
// (the first two bytes of its GUID, 24 bytes into the chunk).
TFormatChunk ReadFormat(TStream& stream, uint32_t size) {
  // A shorter chunk would let the 16-byte read below run into the chunk that follows.
  if (size < sizeof(TFormatChunk)) throw EReadError(FormatText(kBadFormatChunk, {to_string(size)}));
  stream.RequireRemaining(size);
  const int64_t start = stream.Position();
  TFormatChunk format;
  stream.ReadBuffer(&format, sizeof(format));
  // 26 is the offset 24 plus the two bytes of the tag. A shorter extensible chunk keeps the tag
  // 0xFFFE, so the PCM test below refuses it.
  if (format.FormatTag == kFormatExtensible && size >= 26) {
    stream.SetPosition(start + 24);
    stream.ReadBuffer(&format.FormatTag, sizeof(format.FormatTag));
  }
  if (format.FormatTag != kFormatPcm) {
    throw EReadError(FormatText(kNotPcm, {to_string(format.FormatTag)}));
  }
  // A frame must be one whole sample per channel: 2 channels of 16 bits need a BlockAlign of 2 *
  // (16 / 8) = 4. Whether the channel count and depth can be played is left to SoundProblem in
  // ReadData.
  if (format.BlockAlign != format.Channels * (format.BitsPerSample / 8)) {
    throw EReadError(
        FormatText(kBadBlock, {to_string(format.BlockAlign), to_string(format.Channels),
                               to_string(format.BitsPerSample)}));
  }
  // Going back to the start lets SkipChunk pass the whole chunk, with its extra fields and pad,
  // whichever of the reads above took place.
  stream.SetPosition(start);
  SkipChunk(stream, size);
  return format;
}

// Judges the sound by its declared values first and takes memory for the samples last, so a bad
// header costs no large allocation.
TSound ReadData(TStream& stream, const TFormatChunk& format, uint32_t size, std::string name) {
  // The rate is capped at one above the engine's limit before it becomes signed: a stored value
  // beyond the 32-bit signed range would otherwise turn negative, while the capped one is still
  // too high.
  const TSoundShape shape{
      .NameLength = static_cast<int64_t>(name.size()),
      .SampleRate = static_cast<int32_t>(std::min<uint32_t>(format.SampleRate, kMaxSampleRate + 1)),
      .Channels = format.Channels,
      .BitsPerSample = format.BitsPerSample,
      .DataBytes = size};
  const std::string problem = SoundProblem(shape);
  if (!problem.empty()) throw EReadError(FormatText(kBadSound, {problem}));
  // Must come before the vector is built, since size is a number from the file and may claim up to
  // 4 GB.
  stream.RequireRemaining(size);
  TSound sound{.Name = std::move(name),
               .SampleRate = shape.SampleRate,
               .Channels = shape.Channels,
               .BitsPerSample = shape.BitsPerSample,
               .Data = std::vector<uint8_t>(size)};
  stream.ReadBuffer(sound.Data.data(), size);
  return sound;
}
}  // namespace

// Walks the chunks in stream order and returns at the first "data", so "fmt " has to come earlier.
// The size in the RIFF header is not consulted; the bytes left in the stream bound the walk.
TSound ReadWav(TStream& stream, std::string name) {
  TChunkHeader riff;
  char wave[4];
  stream.ReadBuffer(&riff, sizeof(riff));
  stream.ReadBuffer(wave, sizeof(wave));
  if (!IdIs(riff.Id, "RIFF") || !IdIs(wave, "WAVE")) throw EReadError(kNotAWav);
  std::optional<TFormatChunk> format;
  for (int chunks = 0; chunks < kMaxChunks; ++chunks) {
    // Fewer than eight bytes cannot hold another chunk header, so a short tail counts as the end
    // of the file.
    if (stream.Remaining() < int64_t{sizeof(TChunkHeader)}) throw EReadError(kNoData);
    TChunkHeader chunk;
    stream.ReadBuffer(&chunk, sizeof(chunk));
    if (IdIs(chunk.Id, "fmt ")) {
      // A repeated "fmt " chunk replaces the earlier one; the last before "data" describes the
      // samples.
      format = ReadFormat(stream, chunk.Size);
    } else if (IdIs(chunk.Id, "data")) {
      if (!format) throw EReadError(kNoFormat);
      return ReadData(stream, *format, chunk.Size, std::move(name));
    } else {
      SkipChunk(stream, chunk.Size);
    }
  }
  throw EReadError(FormatText(kTooManyChunks, {to_string(kMaxChunks)}));
}

TSound ReadWavFile(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // Only the last extension is cut: "sfx/step.one.wav" gives "step.one".
  std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const size_t dot = name.find_last_of('.');
  // A dot in first place is part of the name, so ".wav" stays whole instead of becoming empty.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  TSound sound;
  // The name is moved into ReadWav, so this callback is good for a single call.
  platform::ReadFromFile(path, [&](TStream& stream) { sound = ReadWav(stream, std::move(name)); });
  return sound;
}

void WriteWav(const TSound& sound, TStream& stream) {
  // Checked before the first write, so a sound the format refuses puts nothing into the stream.
  CheckSound(sound);
  const auto dataBytes = static_cast<uint32_t>(sound.Data.size());
  const uint32_t pad = dataBytes & 1;
  // 36 is "WAVE" (4), the format chunk with its header (8 + 16) and the data header (8). The pad
  // counts here but not in the data chunk's own size: 5 sample bytes give a RIFF size of 42, a
  // data size of 5 and a file of 50 bytes.
  const TChunkHeader riff{.Id = {'R', 'I', 'F', 'F'}, .Size = 36 + dataBytes + pad};
  const TChunkHeader fmt{.Id = {'f', 'm', 't', ' '}, .Size = sizeof(TFormatChunk)};
  const auto blockAlign = static_cast<uint16_t>(sound.FrameBytes());
  // ByteRate is frames per second times bytes per frame: 22050 Hz in 16-bit stereo gives 22050 * 4
  // = 88200.
  const TFormatChunk format{.FormatTag = kFormatPcm,
                            .Channels = static_cast<uint16_t>(sound.Channels),
                            .SampleRate = static_cast<uint32_t>(sound.SampleRate),
                            .ByteRate = static_cast<uint32_t>(sound.SampleRate) * blockAlign,
                            .BlockAlign = blockAlign,
                            .BitsPerSample = static_cast<uint16_t>(sound.BitsPerSample)};
  const TChunkHeader data{.Id = {'d', 'a', 't', 'a'}, .Size = dataBytes};
  stream.WriteBuffer(&riff, sizeof(riff));
  stream.WriteBuffer("WAVE", 4);
  stream.WriteBuffer(&fmt, sizeof(fmt));
  stream.WriteBuffer(&format, sizeof(format));
  stream.WriteBuffer(&data, sizeof(data));
  stream.WriteBuffer(sound.Data.data(), dataBytes);
  if (pad != 0) stream.WriteBuffer("", 1);
}

}  // namespace quorvane

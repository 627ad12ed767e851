// The sound format's limits applied to a sound made in memory.
#include "quorvane/engine/audio/sound.h"

#include <cstring>

#include "quorvane/engine/audio/sound_format.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {

using platform::FormatText;

namespace {
constexpr const char* kBadName = "invalid name length %s (at most %s bytes)";
constexpr const char* kBadRate = "invalid sample rate %s (%s to %s)";
constexpr const char* kBadChannels = "invalid channel count %s (1 or 2)";
constexpr const char* kBadBits = "invalid bits per sample %s (8 or 16)";
constexpr const char* kBadSize = "invalid data size %s (whole %s-byte frames, at most %s bytes)";
constexpr const char* kNotPlayable = "Sound %s: %s";
}  // namespace

// The checks run in a fixed order and the first that fails gives the text, so a sound with several
// faults reports one. A name of length 0 passes.
std::string SoundProblem(const TSoundShape& shape) {
  using std::to_string;
  if (shape.NameLength > kMaxSoundNameLength) {
    return FormatText(kBadName, {to_string(shape.NameLength), to_string(kMaxSoundNameLength)});
  }
  if (shape.SampleRate < kMinSampleRate || shape.SampleRate > kMaxSampleRate) {
    return FormatText(kBadRate, {to_string(shape.SampleRate), to_string(kMinSampleRate),
                                 to_string(kMaxSampleRate)});
  }
  if (shape.Channels != 1 && shape.Channels != 2) {
    return FormatText(kBadChannels, {to_string(shape.Channels)});
  }
  if (shape.BitsPerSample != 8 && shape.BitsPerSample != 16) {
    return FormatText(kBadBits, {to_string(shape.BitsPerSample)});
  }
  // Channels and bits have passed by now, so this is 1, 2 or 4 and the remainder below never
  // divides by zero. 16-bit stereo gives 4: 10 data bytes leave 2 over and are refused, while 0
  // bytes pass, so a sound without frames is valid.
  const int64_t frameBytes = shape.Channels * (shape.BitsPerSample / 8);
  if (shape.DataBytes < 0 || shape.DataBytes > kMaxSoundBytes ||
      shape.DataBytes % frameBytes != 0) {
    return FormatText(
        kBadSize, {to_string(shape.DataBytes), to_string(frameBytes), to_string(kMaxSoundBytes)});
  }
  return {};
}

std::string SoundProblem(const TSound& sound) {
  return SoundProblem(TSoundShape{.NameLength = static_cast<int64_t>(sound.Name.size()),
                                  .SampleRate = sound.SampleRate,
                                  .Channels = sound.Channels,
                                  .BitsPerSample = sound.BitsPerSample,
                                  .DataBytes = static_cast<int64_t>(sound.Data.size())});
}

void CheckSound(const TSound& sound) {
  const std::string problem = SoundProblem(sound);
  if (!problem.empty()) {
    // The name is quoted in full, even when its length is the problem.
    throw platform::EConvertError(FormatText(kNotPlayable, {sound.Name, problem}));
  }
}

TSound MakeSound(std::string name, int32_t sampleRate, int32_t channels,
                 std::span<const int16_t> samples) {
  // The byte count is twice the sample count, whatever channels says. Three samples for two
  // channels make 6 bytes, not a whole number of 4-byte frames, so CheckSound below throws.
  TSound sound{.Name = std::move(name),
               .SampleRate = sampleRate,
               .Channels = channels,
               .BitsPerSample = 16,
               .Data = std::vector<uint8_t>(samples.size_bytes())};
  // An empty span may have a null pointer, which memcpy must not be given. The samples' own byte
  // order is already the stored one, as sound_format.h compiles only on little-endian machines.
  if (!samples.empty()) std::memcpy(sound.Data.data(), samples.data(), samples.size_bytes());
  CheckSound(sound);
  return sound;
}

}  // namespace quorvane

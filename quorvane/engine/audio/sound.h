/// @file
/// TSound: one sampled sound as the engine keeps it, PCM frames with their format and name, and
/// the check that its format is one the engine plays and the library format stores.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorvane {

/// One sampled sound: interleaved PCM frames (left first in stereo), 8-bit unsigned with 128
/// as silence or 16-bit signed little-endian, at any rate from kMinSampleRate to
/// kMaxSampleRate.
struct TSound {
  std::string Name{};           ///< how a program finds it; up to kMaxSoundNameLength bytes
  int32_t SampleRate = 0;       ///< frames per second
  int32_t Channels = 0;         ///< 1 or 2
  int32_t BitsPerSample = 0;    ///< 8 or 16
  std::vector<uint8_t> Data{};  ///< the frames' bytes, a whole number of frames

  /// Bytes of one frame: a sample per channel.
  int32_t FrameBytes() const { return Channels * (BitsPerSample / 8); }
  /// The number of whole frames in Data.
  int64_t Frames() const {
    return FrameBytes() > 0 ? static_cast<int64_t>(Data.size()) / FrameBytes() : 0;
  }
};

/// A sound's sizes and format without its bytes: what a library record declares before the
/// name and samples are read.
struct TSoundShape {
  int64_t NameLength = 0;     ///< bytes of the name
  int32_t SampleRate = 0;     ///< frames per second
  int32_t Channels = 0;       ///< samples per frame
  int32_t BitsPerSample = 0;  ///< bits per sample
  int64_t DataBytes = 0;      ///< bytes of the samples
};

/// Why a sound of this shape is not one the engine plays and stores ("invalid sample rate 12
/// (1000 to 384000)"), or empty when it is one: its name length, rate, channels, bits and
/// byte count are checked against the library format's limits.
std::string SoundProblem(const TSoundShape& shape);
/// SoundProblem of the sound's shape.
std::string SoundProblem(const TSound& sound);

/// Raises EConvertError "Sound NAME: PROBLEM" when SoundProblem finds one.
void CheckSound(const TSound& sound);

/// A sound made in code from 16-bit samples (interleaved when channels is 2), checked as
/// CheckSound checks it: a tone, a noise burst, a test's fixture.
TSound MakeSound(std::string name, int32_t sampleRate, int32_t channels,
                 std::span<const int16_t> samples);

}  // namespace quorvane

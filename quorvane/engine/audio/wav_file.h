/// @file
/// WAV files as sounds: PCM frames read from a RIFF "WAVE" stream, and a sound written as the
/// plainest WAV file (a 16-byte "fmt " chunk, then "data"), which reads back to the same sound.
#pragma once

#include <string>

#include "quorvane/engine/audio/sound.h"
#include "quorvane/platform/framework/streams.h"

namespace quorvane {

/// Reads the WAV file at the stream's position into a sound named name: PCM (format 1, or the
/// extensible format with a PCM subformat), 8 or 16 bits, mono or stereo, at a rate the engine
/// plays. Chunks other than "fmt " and "data" are passed over; nothing behind "data" is read.
/// A file of another kind, or one whose sizes its bytes cannot hold, raises EReadError naming
/// the problem; no more memory is taken than the stream holds.
TSound ReadWav(platform::TStream& stream, std::string name);
/// Reads the file path as ReadWav does, the sound named after the file without its folder and
/// its extension. EFOpenError when it cannot be opened; a failure to read names the file in
/// the exception's Detail.
TSound ReadWavFile(const std::string& path);
/// Writes sound as a WAV file: the 44-byte header of a canonical PCM file, the samples, and a
/// pad byte when their count is odd. A file in that form read by ReadWav comes back byte for
/// byte.
void WriteWav(const TSound& sound, platform::TStream& stream);

}  // namespace quorvane

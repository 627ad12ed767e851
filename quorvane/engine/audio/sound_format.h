/// @file
/// The "QSND" sound library format (quorvane-sound(5)): a 16-byte header, then per sound a
/// 16-byte record, its name and its sample bytes. Little-endian and versioned; every length
/// is bounded here, so a reader refuses a declared size before it takes memory for it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace quorvane {

static_assert(std::endian::native == std::endian::little,
              "The sound library format is little-endian and is read straight into its records");

/// The four bytes every sound library starts with.
inline constexpr char kSoundSignature[4] = {'Q', 'S', 'N', 'D'};
/// The version this engine writes and reads; a reader refuses any other, so that a later
/// layout is never read as this one.
inline constexpr uint16_t kSoundLibraryVersion = 1;
/// The most sounds a library may hold: each one's record is read before its samples, so the
/// count bounds the reader's work on a file of any size.
inline constexpr int32_t kMaxSoundCount = 4096;
/// The most sample bytes one sound may hold (256 MiB: over 25 minutes of 16-bit stereo at
/// 44.1 kHz); a larger declared size is refused before any memory is taken.
inline constexpr int64_t kMaxSoundBytes = int64_t{1} << 28;
/// The longest name a sound may have, in bytes.
inline constexpr int32_t kMaxSoundNameLength = 64;
/// The lowest sample rate a sound may have, in frames per second.
inline constexpr int32_t kMinSampleRate = 1000;
/// The highest sample rate a sound may have, in frames per second.
inline constexpr int32_t kMaxSampleRate = 384000;

/// The 16-byte header at the start of every sound library.
struct TSoundLibraryHeader {
  char Signature[4] = {'Q', 'S', 'N', 'D'};  ///< "QSND", exactly
  uint16_t Version = kSoundLibraryVersion;   ///< 1
  uint16_t HeaderSize = 16;                  ///< bytes of this header: 16 in version 1
  int32_t SoundCount = 0;                    ///< sounds that follow, 0 to kMaxSoundCount
  uint32_t Reserved = 0;                     ///< 0; a reader refuses anything else
};
static_assert(sizeof(TSoundLibraryHeader) == 16);

/// The 16-byte record before each sound's name and samples.
struct TSoundRecord {
  int32_t SampleRate = 0;      ///< frames per second, kMinSampleRate to kMaxSampleRate
  uint16_t Channels = 0;       ///< 1 (mono) or 2 (stereo, left first)
  uint16_t BitsPerSample = 0;  ///< 8 (unsigned, 128 silence) or 16 (signed)
  int32_t DataBytes = 0;       ///< sample bytes, a whole number of frames, up to kMaxSoundBytes
  uint16_t NameLength = 0;     ///< name bytes that follow the record, up to kMaxSoundNameLength
  uint16_t Reserved = 0;       ///< 0; a reader refuses anything else
};
static_assert(sizeof(TSoundRecord) == 16 && offsetof(TSoundRecord, NameLength) == 12);

}  // namespace quorvane

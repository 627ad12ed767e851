/*
 * Keeps a list of sounds and moves it to and from the library format: a header, then for each
 * sound a record, its name and its samples. File loading and saving and the stored property all go
 * through LoadFromStream and SaveToStream. Sounds enter by Add or by loading, and both apply the
 * SoundProblem limits, which the writing side relies on when it narrows sizes. The sounds are
 * const and held by shared pointers, so a voice or another set can go on using one that this set
 * has let go.
 */
#include "quorvane/engine/audio/sound_set.h"

#include <cstring>

#include "quorvane/engine/audio/sound_format.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {

using platform::EReadError;
using platform::FormatText;
using platform::TStream;
using std::to_string;

namespace {
constexpr const char* kNotALibrary = "Not a valid Sound Library File";
constexpr const char* kBadVersion =
    "Sound library version %s is not supported (this engine reads version %s)";
constexpr const char* kBadHeader = "Sound library header is invalid: size %s, reserved %s";
constexpr const char* kBadCount = "Sound library declares an invalid sound count: %s (at most %s)";
constexpr const char* kBadRecord = "Sound %s at byte %s: %s";
constexpr const char* kBadReserved = "reserved field is %s, not 0";
constexpr const char* kBadIndex = "TDGCSounds: index %s is not a sound of the set";
constexpr const char* kFull = "TDGCSounds: a set holds at most %s sounds";

// The signature comes first, so a file of another kind is reported as no library rather than as a
// wrong version. The version comes before the size and reserved fields, whose rules hold for this
// version only.
void CheckHeader(const TSoundLibraryHeader& header) {
  if (std::memcmp(header.Signature, kSoundSignature, sizeof(kSoundSignature)) != 0) {
    throw EReadError(kNotALibrary);
  }
  if (header.Version != kSoundLibraryVersion) {
    throw EReadError(
        FormatText(kBadVersion, {to_string(header.Version), to_string(kSoundLibraryVersion)}));
  }
  if (header.HeaderSize != sizeof(TSoundLibraryHeader) || header.Reserved != 0) {
    throw EReadError(
        FormatText(kBadHeader, {to_string(header.HeaderSize), to_string(header.Reserved)}));
  }
  // The count is signed, and a negative one would become a huge size when it is cast for the
  // reserve in LoadFromStream.
  if (header.SoundCount < 0 || header.SoundCount > kMaxSoundCount) {
    throw EReadError(
        FormatText(kBadCount, {to_string(header.SoundCount), to_string(kMaxSoundCount)}));
  }
}

// The record is checked as a sound made in memory is, and against the bytes left, before its
// name and samples are read: a record that declares more than the file holds takes no memory.
std::shared_ptr<const TSound> ReadSound(TStream& stream, int32_t index) {
  const int64_t start = stream.Position();
  TSoundRecord record;
  stream.ReadBuffer(&record, sizeof(record));
  // Throws whenever it is called, so the lines after a check run only for a record that passed it.
  // The message gives the index from 0 and the record's start: in a stream read from position 0,
  // the first sound is at byte 16, right after the header.
  auto fail = [&](const std::string& problem) {
    throw EReadError(FormatText(kBadRecord, {to_string(index), to_string(start), problem}));
  };
  if (record.Reserved != 0) fail(FormatText(kBadReserved, {to_string(record.Reserved)}));
  // This also refuses a negative DataBytes, which the cast to size_t further down depends on.
  const std::string problem = SoundProblem(TSoundShape{.NameLength = record.NameLength,
                                                       .SampleRate = record.SampleRate,
                                                       .Channels = record.Channels,
                                                       .BitsPerSample = record.BitsPerSample,
                                                       .DataBytes = record.DataBytes});
  if (!problem.empty()) fail(problem);
  TSound sound{.SampleRate = record.SampleRate,
               .Channels = record.Channels,
               .BitsPerSample = record.BitsPerSample};
  // Name and samples are required together: a 5-byte name with 8 data bytes needs 13 bytes left,
  // so a file cut off within the samples is refused before the name is read.
  stream.RequireRemaining(int64_t{record.NameLength} + record.DataBytes);
  sound.Name.resize(record.NameLength);
  stream.ReadBuffer(sound.Name.data(), record.NameLength);
  sound.Data.resize(static_cast<size_t>(record.DataBytes));
  stream.ReadBuffer(sound.Data.data(), record.DataBytes);
  return std::make_shared<const TSound>(std::move(sound));
}

// The narrowing casts lose nothing, because sounds in a set have passed the limits: at most 64
// name bytes and 2^28 data bytes. Reserved keeps its default of 0, which ReadSound insists on.
void WriteSound(TStream& stream, const TSound& sound) {
  const TSoundRecord record{.SampleRate = sound.SampleRate,
                            .Channels = static_cast<uint16_t>(sound.Channels),
                            .BitsPerSample = static_cast<uint16_t>(sound.BitsPerSample),
                            .DataBytes = static_cast<int32_t>(sound.Data.size()),
                            .NameLength = static_cast<uint16_t>(sound.Name.size())};
  stream.WriteBuffer(&record, sizeof(record));
  stream.WriteBuffer(sound.Name.data(), static_cast<int64_t>(sound.Name.size()));
  stream.WriteBuffer(sound.Data.data(), static_cast<int64_t>(sound.Data.size()));
}
}  // namespace

// The caller gets a share in the sound, which keeps it alive after the set is cleared or reloaded.
std::shared_ptr<const TSound> TDGCSounds::Shared(int32_t index) const {
  if (index < 0 || index >= Count()) {
    throw platform::Exception(FormatText(kBadIndex, {to_string(index)}));
  }
  return m_sounds[static_cast<size_t>(index)];
}

// Names are compared byte for byte, so case matters. Add accepts a name that is already there, and
// the earlier sound is the one found.
int32_t TDGCSounds::IndexOf(std::string_view name) const {
  for (int32_t i = 0; i < Count(); ++i) {
    if (m_sounds[static_cast<size_t>(i)]->Name == name) return i;
  }
  return -1;
}

int32_t TDGCSounds::Add(TSound sound) {
  // Both checks come before the list is touched, so an Add they refuse leaves the set as it was.
  // Adding to a set of 3 returns index 3.
  CheckSound(sound);
  if (Count() >= kMaxSoundCount) {
    throw platform::EConvertError(FormatText(kFull, {to_string(kMaxSoundCount)}));
  }
  m_sounds.push_back(std::make_shared<const TSound>(std::move(sound)));
  return Count() - 1;
}

void TDGCSounds::LoadFromStream(TStream& stream) {
  // Runs before anything is read, so a load that fails does not bring the previous sounds back.
  Clear();
  TSoundLibraryHeader header;
  stream.ReadBuffer(&header, sizeof(header));
  CheckHeader(header);
  // Every record is at least its 16 bytes: a count the stream cannot hold takes no table.
  stream.RequireRemaining(int64_t{header.SoundCount} * int64_t{sizeof(TSoundRecord)});
  // The sounds gather in a local list that replaces the member only after the last one is read, so
  // a failure midway never leaves a partly loaded set.
  std::vector<std::shared_ptr<const TSound>> sounds;
  sounds.reserve(static_cast<size_t>(header.SoundCount));
  for (int32_t i = 0; i < header.SoundCount; ++i) sounds.push_back(ReadSound(stream, i));
  m_sounds = std::move(sounds);
}

void TDGCSounds::SaveToStream(TStream& stream) const {
  // The fields not named here keep their defaults, which are the values CheckHeader demands.
  const TSoundLibraryHeader header{.SoundCount = Count()};
  stream.WriteBuffer(&header, sizeof(header));
  for (const auto& sound : m_sounds) WriteSound(stream, *sound);
}

void TDGCSounds::LoadFromFile(const std::string& fileName) {
  platform::ReadFromFile(fileName, [this](TStream& stream) { LoadFromStream(stream); });
}

void TDGCSounds::SaveToFile(const std::string& fileName) const {
  platform::TFileStream stream(fileName, platform::fmCreate);
  SaveToStream(stream);
}

void TDGCSounds::AssignTo(platform::TPersistent* dest) const {
  auto* sounds = dynamic_cast<TDGCSounds*>(dest);
  if (sounds == nullptr) {
    TPersistent::AssignTo(dest);
  } else {
    // Copies the pointers and not the samples, replacing what dest held. Both sets then share the
    // same sounds, but a later Add to one does not show in the other.
    sounds->m_sounds = m_sounds;
  }
}

void TDGCSounds::DefineProperties(platform::TFiler& filer) {
  TPersistent::DefineProperties(filer);
  // The property's bytes are a whole library, header included, so reading it back makes the same
  // checks as loading a file.
  filer.DefineBinaryProperty(
      "Sounds", [this](TStream& stream) { LoadFromStream(stream); },
      [this](TStream& stream) { SaveToStream(stream); }, Count() > 0);
}

}  // namespace quorvane

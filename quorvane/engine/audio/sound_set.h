/// @file
/// TDGCSounds: the sounds of a sound library, read from and written to the "QSND" format,
/// copied, and stored as the raw-bytes property "Sounds".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "quorvane/engine/audio/sound.h"
#include "quorvane/platform/framework/classes.h"
#include "quorvane/platform/framework/streams.h"

namespace quorvane {

/// The sounds of a library, in order. Each sound is shared, never changed once added: a voice
/// that plays one keeps it alive after the set is cleared or read into. A read that fails
/// raises EReadError (a short file, or bytes the format gives no meaning, with the sound and
/// byte offset it concerns) and leaves the set empty.
class TDGCSounds : public platform::TPersistent {
 public:
  QUORVANE_CLASS_NAME(TDGCSounds)

  /// An empty set.
  TDGCSounds() = default;

  /// Removes every sound.
  void Clear() { m_sounds.clear(); }
  /// The number of sounds.
  int32_t Count() const { return static_cast<int32_t>(m_sounds.size()); }
  /// Sound index; an index outside 0 to Count - 1 raises Exception.
  const TSound& Sound(int32_t index) const { return *Shared(index); }
  /// Sound index, shared with whoever plays it; an index outside the set raises Exception.
  std::shared_ptr<const TSound> Shared(int32_t index) const;
  /// The index of the first sound named name, or -1.
  int32_t IndexOf(std::string_view name) const;
  /// Adds sound at the end and returns its index; one the format cannot hold raises
  /// EConvertError (CheckSound), and so does a set of kMaxSoundCount sounds already.
  int32_t Add(TSound sound);

  /// Replaces the content with the library at the stream's position, reading nothing behind
  /// its last sound. Every declared size is checked against the format's limits and against
  /// the bytes the stream still holds before memory is taken for it.
  void LoadFromStream(platform::TStream& stream);
  /// Writes the set as one library at the stream's position.
  void SaveToStream(platform::TStream& stream) const;
  /// Reads the library file fileName (EFOpenError when it cannot be opened, which leaves the
  /// set as it was).
  void LoadFromFile(const std::string& fileName);
  /// Writes the set to the file fileName, created or emptied.
  void SaveToFile(const std::string& fileName) const;

  /// Declares the raw-bytes property "Sounds", stored while the set holds any sound.
  void DefineProperties(platform::TFiler& filer) override;

 protected:
  /// Copies this set into dest, which must be a TDGCSounds (else EConvertError); the two then
  /// share the sounds, which never change.
  void AssignTo(platform::TPersistent* dest) const override;

 private:
  std::vector<std::shared_ptr<const TSound>> m_sounds;
};

}  // namespace quorvane

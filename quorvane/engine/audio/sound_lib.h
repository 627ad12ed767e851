/// @file
/// TDGCSoundLib: the sound library component. It owns one set of sounds, fills it from a
/// sound library file, from WAV files or in code, and hands its sounds to TDGCAudio.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "quorvane/engine/audio/sound_set.h"
#include "quorvane/platform/framework/classes.h"

namespace quorvane {

/// The sound library component: put one on a form, fill it from a library file (made with
/// quorvane-sound), from WAV files, in code (Sounds()->Add) or from a stored description, and
/// hand it to a TDGCAudio (SetSoundLibrary) to play its sounds.
class TDGCSoundLib : public platform::TComponent {
 public:
  QUORVANE_CLASS_NAME(TDGCSoundLib)

  /// An empty library owned by owner (which may be null).
  explicit TDGCSoundLib(platform::TComponent* owner);
  /// Frees the set; sounds still playing stay alive with their voices.
  ~TDGCSoundLib() override;

  /// The owned set; it lives as long as the component and is never replaced.
  TDGCSounds* Sounds() { return m_sounds.get(); }
  /// Sounds, to look at.
  const TDGCSounds* Sounds() const { return m_sounds.get(); }
  /// The number of sounds in the set.
  int32_t Count() const { return m_sounds->Count(); }
  /// The index of the first sound named name, or -1.
  int32_t IndexOf(std::string_view name) const { return m_sounds->IndexOf(name); }

  /// Replaces the set with the sound library file fileName (TDGCSounds::LoadFromFile).
  void LoadFromFile(const std::string& fileName) { m_sounds->LoadFromFile(fileName); }
  /// Adds the WAV file fileName's sound, named after the file (ReadWavFile), and returns its
  /// index.
  int32_t AddWavFile(const std::string& fileName);

  /// The published Sounds property (stored as the library format's bytes).
  void DefinePublished(platform::TPropList& list) override;

 private:
  std::unique_ptr<TDGCSounds> m_sounds;
};

}  // namespace quorvane

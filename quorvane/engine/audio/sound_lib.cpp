/*
 * Owns one set of sounds from construction on and forwards the work to it: a WAV file is read and
 * added as one more sound, and the set is published through a getter alone.
 */
#include "quorvane/engine/audio/sound_lib.h"

#include "quorvane/engine/audio/wav_file.h"

namespace quorvane {

TDGCSoundLib::TDGCSoundLib(platform::TComponent* owner)
    : TComponent(owner), m_sounds(std::make_unique<TDGCSounds>()) {}

TDGCSoundLib::~TDGCSoundLib() = default;

int32_t TDGCSoundLib::AddWavFile(const std::string& fileName) {
  return m_sounds->Add(ReadWavFile(fileName));
}

void TDGCSoundLib::DefinePublished(platform::TPropList& list) {
  TComponent::DefinePublished(list);
  list.Object<TDGCSoundLib>(
      "Sounds", [](TDGCSoundLib& lib) -> platform::TPersistent* { return lib.Sounds(); });
}

}  // namespace quorvane

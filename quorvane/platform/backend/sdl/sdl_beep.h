/// @file
/// The beep through SDL audio: the tone the program hands down (beep_tone.h), or silently nothing
/// when it has handed none or no audio device can be opened. The SDL backend's beep.
#pragma once

#include <cstdint>
#include <vector>

#include "quorvane/platform/system/beep_tone.h"

namespace quorvane {
inline namespace platform {

/// The SDL backend's beep: the handed-down tone played through SDL's default audio output, or
/// silence when there is no tone or no device. Owns the audio device it opens.
class TSdlBeep {
 public:
  /// The default audio output opens at the first Play; failing to, the beep stays silent (no
  /// exception).
  TSdlBeep() = default;
  /// Closes the audio device and gives SDL's audio subsystem back, if this object took them.
  ~TSdlBeep();
  TSdlBeep(const TSdlBeep&) = delete;
  TSdlBeep& operator=(const TSdlBeep&) = delete;

  /// The tone every later Play sounds.
  void SetTone(const TBeepTone& tone) { m_tone = BeepSamples(tone, SampleRate); }
  /// Starts the tone and returns at once; a beep still sounding is cut off. Without a tone it
  /// does nothing.
  void Play();
  /// Whether the first Play with a tone found an audio device.
  bool HasDevice() const { return m_device != 0; }
  /// The tone's samples: mono, 32-bit float, at SampleRate.
  const std::vector<float>& Tone() const { return m_tone; }

  /// Samples a second of the tone and of the audio output.
  static constexpr int SampleRate = 48000;

 private:
  void Open();

  bool m_openTried = false;
  bool m_audioStarted = false;  ///< the SDL audio subsystem, taken for this object
  uint32_t m_device = 0;        ///< 0: no device, silent
  std::vector<float> m_tone;
};

}  // namespace platform
}  // namespace quorvane

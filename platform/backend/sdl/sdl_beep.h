// The beep through SDL audio: a short soft tone, or silently nothing when no audio device can
// be opened. The SDL backend's beep.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

class TSdlBeep {
 public:
  // The default audio output opens at the first Play; failing to, the beep stays silent (no
  // exception).
  TSdlBeep();
  ~TSdlBeep();
  TSdlBeep(const TSdlBeep&) = delete;
  TSdlBeep& operator=(const TSdlBeep&) = delete;

  // Starts the tone and returns at once; a beep still sounding is cut off.
  void Play();
  // Whether the first Play found an audio device.
  bool HasDevice() const { return m_device != 0; }
  // The tone's samples: mono, 32-bit float, at SampleRate.
  const std::vector<float>& Tone() const { return m_tone; }

  static constexpr int SampleRate = 48000;

 private:
  void Open();

  bool m_openTried = false;
  bool m_audioStarted = false;  // the SDL audio subsystem, taken for this object
  uint32_t m_device = 0;        // 0: no device, silent
  std::vector<float> m_tone;
};

}  // namespace platform

/// @file
/// The SDL backend's audio output: SDL's default audio device, opened for the engine's sound
/// component, which it pulls its mix from on SDL's audio thread. Without a device it is silent.
#pragma once

#include <cstdint>

#include "quorvane/platform/system/audio_output.h"

namespace quorvane {
inline namespace platform {

/// Opens SDL's audio subsystem for one user, with ALSA's own lines on standard error silenced
/// (a machine without a sound card prints several while SDL looks for one); false when SDL
/// has no audio. The caller gives it back with SDL_QuitSubSystem(SDL_INIT_AUDIO) after a true.
bool StartSdlAudio();

/// SDL's default audio output in 32-bit float stereo at the device's own rate, which the mixer
/// resamples to; the source is pulled from SDL's audio thread through a callback. Starting
/// without a device returns 0 and leaves the program silent; a later Start tries again.
class TSdlAudio final : public TAudioOutput {
 public:
  /// No device is opened until the first Start.
  TSdlAudio() = default;
  /// Closes the device and gives SDL's audio subsystem back, if this object took them.
  ~TSdlAudio() override;
  TSdlAudio(const TSdlAudio&) = delete;
  TSdlAudio& operator=(const TSdlAudio&) = delete;

  int32_t Start(TAudioSource& source) override;
  void Pause(TAudioSource& source) override;
  void Stop(TAudioSource& source) override;

  /// Frames of the device's buffer: the most that a Play waits for before it is heard, with
  /// the time the system's own audio path adds.
  int32_t BufferFrames() const { return m_bufferFrames; }

  /// The rate asked of the device; it may choose another, which Start returns.
  static constexpr int32_t kWantedRate = 48000;

 private:
  static void Callback(void* userdata, uint8_t* stream, int bytes);
  void Close();

  bool m_audioStarted = false;  ///< the SDL audio subsystem, taken for this object
  uint32_t m_device = 0;        ///< 0: no device
  int32_t m_rate = 0;
  int32_t m_bufferFrames = 0;
  TAudioSource* m_source = nullptr;  ///< read on the audio thread under SDL's device lock
};

}  // namespace platform
}  // namespace quorvane

/// @file
/// TSoundMixer: the voices that play sounds at once and the loop that mixes them into a
/// device's buffer. Plain code with no device and no lock: TDGCAudio guards it and feeds the
/// device from it, a test or a benchmark calls Mix itself.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "quorvane/engine/audio/sound.h"

namespace quorvane {

/// How a voice plays its sound.
struct TVoiceSettings {
  float Volume = 1;   ///< 0 silent to 1 as recorded; outside that, the nearer end
  float Pan = 0;      ///< -1 left only, 0 both sides as recorded, 1 right only
  bool Loop = false;  ///< repeat until stopped, instead of once
};

/// Voices that each play one sound at a volume and a pan, once or looping, mixed at any output
/// rate into interleaved stereo. A voice is named by the handle Play returns; a handle whose
/// sound ended, or whose voice was taken for a later sound, names nothing and is ignored.
class TSoundMixer {
 public:
  /// The sounds that play at once; a Play when all are busy takes the voice started longest ago.
  static constexpr int32_t kVoiceCount = 32;

  /// Starts sound on a voice and returns the voice's handle (from 1 up). The mixer keeps the
  /// sound alive while the voice holds it.
  int32_t Play(std::shared_ptr<const TSound> sound, const TVoiceSettings& settings);
  /// Stops the voice; a handle that names none is ignored.
  void Stop(int32_t voice);
  /// Stops every voice.
  void StopAll();
  /// Whether the voice still plays.
  bool Playing(int32_t voice) const;
  /// Changes a playing voice's volume (as TVoiceSettings::Volume).
  void SetVolume(int32_t voice, float volume);
  /// Changes a playing voice's pan (as TVoiceSettings::Pan).
  void SetPan(int32_t voice, float pan);
  /// The volume every voice is scaled by, 0 to 1 (outside: the nearer end); 1 at first.
  void SetMasterVolume(float volume);
  /// The master volume.
  float MasterVolume() const { return m_master; }
  /// How many voices play.
  int32_t PlayingVoices() const;

  /// Writes frames frames of interleaved stereo at outputRate frames per second into out (2 *
  /// frames floats, overwritten, each -1 to 1) and moves every voice on by as much of its
  /// sound, resampled linearly. A sound that ends frees its voice; the voice lets the sound go
  /// at its next Play or Stop, never here, so no memory is freed on a device's thread. A rate
  /// of 0 or less writes silence and moves nothing.
  void Mix(float* out, int32_t frames, int32_t outputRate);

 private:
  struct TVoice {
    std::shared_ptr<const TSound> Sound;
    int32_t Handle = 0;   // 0: free
    bool Active = false;  // still sounding; a freed voice may hold its sound until reused
    TVoiceSettings Settings{};
    uint64_t Position = 0;  // in frames of the sound, 32.32 fixed point
  };
  TVoice* Find(int32_t handle);
  const TVoice* Find(int32_t handle) const;
  TVoice& FreeVoice();
  void MixVoice(TVoice& voice, float* out, int32_t frames, int32_t outputRate) const;

  std::array<TVoice, kVoiceCount> m_voices{};
  int32_t m_lastHandle = 0;
  float m_master = 1;
};

}  // namespace quorvane

/// @file
/// TDGCAudio: the sound component. It plays the sounds of a TDGCSoundLib on voices that mix,
/// each with its volume and pan, once or looping, on the backend's audio device. A form holding
/// a screen leaves the component's start-up to the screen, which runs it on every activation of
/// the form and silences the component while the application is in the background.
#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>

#include "quorvane/engine/audio/sound_lib.h"
#include "quorvane/engine/audio/sound_mixer.h"
#include "quorvane/platform/framework/classes.h"
#include "quorvane/platform/system/audio_output.h"

namespace quorvane {

/// The sound component: plays the sounds of its SoundLibrary on TSoundMixer::kVoiceCount
/// voices at once, through the installed backend's audio output. Startup opens the device (or
/// resumes it) and Suspend silences it; a form with a TDGCScreen has the screen call both on
/// activation and deactivation. Sounds may be started before Startup: they sound from then on.
/// Every call is made on the program's thread; the device pulls the mix on its own.
class TDGCAudio : public platform::TComponent, private platform::TAudioSource {
 public:
  QUORVANE_CLASS_NAME(TDGCAudio)

  /// A component owned by owner, not started, with no library.
  explicit TDGCAudio(platform::TComponent* owner);
  /// Closes the device if this component opened it.
  ~TDGCAudio() override;

  /// The library whose sounds Play finds, or null.
  TDGCSoundLib* SoundLibrary() const { return m_library; }
  /// Sets the library Play takes its sounds from; sounds playing go on.
  void SetSoundLibrary(TDGCSoundLib* library);

  /// The start-up, run by the screen on each activation of its form: opens the installed
  /// backend's audio device on the first, resumes it on later ones. Without a device nothing
  /// sounds and nothing fails.
  void Startup();
  /// Silences the device until the next Startup; the voices keep their places.
  void Suspend();
  /// How often the start-up ran.
  int32_t Startups() const { return m_startups; }
  /// The device's sample rate since the last Startup, 0 when there is no device or before it.
  int32_t SampleRate() const { return m_sampleRate; }

  /// Plays the library's sound index and returns its voice's handle. Raises EInvalidOperation
  /// without a library, and Exception for an index that is not one of its sounds.
  int32_t Play(int32_t index, const TVoiceSettings& settings = {});
  /// Plays the library's first sound named name (Exception when there is none).
  int32_t Play(std::string_view name, const TVoiceSettings& settings = {});
  /// Stops a voice; a handle whose sound ended is ignored.
  void Stop(int32_t voice);
  /// Stops every voice.
  void StopAll();
  /// Whether the voice still plays.
  bool Playing(int32_t voice) const;
  /// Changes a playing voice's volume, 0 to 1.
  void SetVolume(int32_t voice, float volume);
  /// Changes a playing voice's pan, -1 left to 1 right.
  void SetPan(int32_t voice, float pan);
  /// The volume every voice is scaled by, 0 to 1.
  float MasterVolume() const;
  /// Sets MasterVolume.
  void SetMasterVolume(float volume);

  /// Forgets the library when it is freed.
  void Notification(platform::TComponent* component, platform::TOperation operation) override;
  /// The published SoundLibrary property.
  void DefinePublished(platform::TPropList& list) override;

 private:
  void Render(float* interleaved, int32_t frames, int32_t sampleRate) override;
  platform::TAudioOutput& Output() const;
  int32_t PlaySound(int32_t index, const TVoiceSettings& settings);
  template <class TChange>
  auto Change(TChange change, platform::TAudioEvent event);

  TDGCSoundLib* m_library = nullptr;
  platform::TAudioOutput* m_output = nullptr;  ///< the output Startup opened, kept to close it
  int32_t m_startups = 0;
  int32_t m_sampleRate = 0;
  mutable std::mutex m_mutex;  ///< guards m_mixer against the device's thread
  TSoundMixer m_mixer;
};

}  // namespace quorvane

/// @file
/// The headless backend's audio output: a device that plays on the virtual clock. It records
/// every change to what plays, and, when asked to, mixes the source as the clock passes and
/// keeps the samples, so that a test can compare what would have been heard.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "quorvane/platform/system/audio_output.h"
#include "quorvane/platform/system/clock.h"

namespace quorvane {
inline namespace platform {

/// A device on the virtual clock: every change to what plays is recorded (Events, OnEvent), and
/// with KeepSamples the source is mixed as the clock passes, up to each change, each Pause and
/// Stop and each look at Samples. A paused device mixes nothing, and the time it was paused is
/// skipped. Safe to use from any thread.
class THeadlessAudio final : public TAudioOutput {
 public:
  /// The rate of the virtual device unless SetSampleRate says otherwise.
  static constexpr int32_t kDefaultSampleRate = 44100;

  /// A device on clock, which must outlive it.
  explicit THeadlessAudio(TClock& clock) : m_clock(clock) {}

  /// The rate the next Start returns; 0 makes the device absent (Start returns 0).
  void SetSampleRate(int32_t rate);
  /// Keeps up to maxFrames frames of what the source plays from now on (0, the default, keeps
  /// nothing and mixes nothing, as a long script run would keep too much).
  void KeepSamples(int64_t maxFrames);
  /// The frames kept, interleaved stereo, mixed up to the clock's time first.
  std::vector<float> Samples();

  int32_t Start(TAudioSource& source) override;
  void Pause(TAudioSource& source) override;
  void Stop(TAudioSource& source) override;
  /// Mixes up to the clock's time.
  void Prepare() override;
  /// Records event and tells OnEvent.
  void Report(const TAudioEvent& event) override;

  /// Every change reported, in order.
  std::vector<TAudioEvent> Events() const;
  /// Called with each change as it is reported, on the reporting thread.
  std::function<void(const TAudioEvent&)> OnEvent;
  /// Whether a source is started and not paused.
  bool Playing() const;
  /// How often Start was called.
  int Starts() const;
  /// How often Pause was called.
  int Pauses() const;

 private:
  void CatchUp();  // with m_mutex held

  TClock& m_clock;
  mutable std::mutex m_mutex;
  int32_t m_sampleRate = kDefaultSampleRate;
  int32_t m_playingRate = 0;  // the rate Start returned
  TAudioSource* m_source = nullptr;
  bool m_paused = false;
  int64_t m_mixedUntil = 0;  // microseconds of the clock
  int64_t m_keepFrames = 0;
  std::vector<float> m_samples;
  std::vector<TAudioEvent> m_events;
  int m_starts = 0;
  int m_pauses = 0;
};

/// One JSON line's object for a change, as script runs print it:
/// {"sound":"play","name":"bounce","voice":1,"volume":1,"pan":0,"loop":false}.
std::string AudioEventJson(const TAudioEvent& event);

}  // namespace platform
}  // namespace quorvane

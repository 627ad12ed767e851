/// @file
/// The audio device as the engine sees it: a source of mixed samples that the device pulls on
/// its own thread, and the output that opens, pauses and closes the device. The backend owns
/// the output (the system services' AudioOutput); the engine's TDGCAudio is the source.
#pragma once

#include <cstdint>
#include <string>

namespace quorvane {
inline namespace platform {

/// What an audio device pulls its samples from.
class TAudioSource {
 public:
  /// A source is owned by whoever started it on an output.
  virtual ~TAudioSource() = default;
  /// Writes frames frames of interleaved stereo (left, right), each sample -1 to 1, at
  /// sampleRate frames per second (what Start returned). Called on the device's thread, or on
  /// the caller's by an output without a thread of its own; never after Stop returned.
  virtual void Render(float* interleaved, int32_t frames, int32_t sampleRate) = 0;
};

/// A change to what plays, as the engine reports it to the output, for outputs that record
/// what was played (the headless one prints it); a device ignores it.
struct TAudioEvent {
  std::string Action{};  ///< "play", "stop", "stopall", "volume", "pan", "master"
  std::string Sound{};   ///< the sound's name, for "play"
  int32_t Voice = 0;     ///< the voice's handle, or 0 for none
  double Value = 0;      ///< the volume of "play", "volume" and "master"; the pan of "pan"
  double Pan = 0;        ///< the pan of "play", -1 left to 1 right
  bool Loop = false;     ///< whether a "play" repeats until stopped
};

/// The audio device: opened for a source, paused while the program is in the background, and
/// closed. One source plays at a time.
class TAudioOutput {
 public:
  /// Outputs belong to their backend.
  virtual ~TAudioOutput() = default;
  /// Opens the device for source, or resumes it when it is open for source already (and
  /// replaces any other source), and returns the device's sample rate; 0 when there is no
  /// device, and the source is then never called. The source must stay alive until Stop.
  virtual int32_t Start(TAudioSource& source) = 0;
  /// Silences the device while keeping it open for the source: a later Start resumes it.
  virtual void Pause(TAudioSource& source) = 0;
  /// Closes the device if it plays source; when Stop returns the source is no longer called.
  virtual void Stop(TAudioSource& source) = 0;
  /// Told just before the source changes what it plays, on the changing thread, with no lock
  /// of the source's held: an output that renders as its clock passes mixes up to this moment.
  virtual void Prepare() {}
  /// Told of each change once it is made (after Prepare), for outputs that record what was
  /// played.
  virtual void Report(const TAudioEvent& event) {}
};

/// An output without a device: Start returns 0, and nothing is ever played.
class TSilentAudioOutput final : public TAudioOutput {
 public:
  int32_t Start(TAudioSource&) override { return 0; }
  void Pause(TAudioSource&) override {}
  void Stop(TAudioSource&) override {}
};

}  // namespace platform
}  // namespace quorvane

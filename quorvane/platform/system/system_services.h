/// @file
/// The system layer's slot for what it takes from the backend: the clock, the pacing of
/// periodic timers, the beep, the trace channel and the audio output. A backend fills this slot
/// (TBackend derives from TSystemServices, and TBackendInstallation installs it here); while none
/// is installed, the null services stand in: the real clock pacing the timers, a silent beep, the
/// trace viewer's socket and no audio device.
///
/// A new backend overrides Clock and Beep; PeriodicTimerPacing, TraceChannel and AudioOutput
/// have defaults that suit a backend with a real clock, no trace viewer of its own and no
/// sound.
#pragma once

#include "quorvane/platform/system/audio_output.h"
#include "quorvane/platform/system/clock.h"
#include "quorvane/platform/system/message_channel.h"

namespace quorvane {
inline namespace platform {

/// What the system layer takes from the backend: the clock, the pacing of periodic timers, the
/// beep, the trace channel and the audio output. TBackend derives from it.
class TSystemServices {
 public:
  /// The services are installed by reference: they outlive their installation.
  virtual ~TSystemServices() = default;

  /// The clock everything waiting for time asks (vertical blanks, timers, the event loop).
  virtual TClock& Clock() = 0;
  /// The clock whose time periodic timers follow; nullptr is manual pacing, where periods run
  /// only through FirePeriodicTimers. A timer keeps the pacing it started with, so the
  /// services must outlive the timers started while they are installed.
  virtual TClock* PeriodicTimerPacing() { return &Clock(); }
  /// The message beep; called on the beeping thread.
  virtual void Beep() = 0;
  /// Where trace lines go: the trace viewer's socket (TraceChannel() of trace_channel.h)
  /// unless the backend keeps them itself. Called on the tracing thread.
  virtual TMessageChannel& TraceChannel();
  /// The audio device sampled sounds play on: a silent output (no device) unless the backend
  /// has one. It must outlive the sources started on it.
  virtual TAudioOutput& AudioOutput();
};

/// The installed system services, or the null services while none are.
TSystemServices& SystemServices();

/// For the backend installation only: makes services the installed ones (nullptr: the null
/// services) and returns those installed before.
TSystemServices* ExchangeSystemServices(TSystemServices* services);

}  // namespace platform
}  // namespace quorvane

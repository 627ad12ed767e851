/// @file
/// The beep's sound as a program hands it to its backend: a sine tone that rises and falls along
/// half cosines, so that it does not click. Every backend makes its samples here, so the beep
/// sounds the same wherever it is played.
#pragma once

#include <vector>

namespace quorvane {
inline namespace platform {

/// A beep's sound: a sine tone whose loudness rises and falls along half cosines.
struct TBeepTone {
  double Frequency = 0;      ///< in Hz
  double Seconds = 0;        ///< the whole tone, attack and decay included
  double AttackSeconds = 0;  ///< the rise from silence to Amplitude
  double DecaySeconds = 0;   ///< the fall from Amplitude to silence, at the end
  double Amplitude = 0;      ///< the peak, 1 the full scale
};

/// The tone's samples at sampleRate (mono, -1 to 1); none for a tone of no length, which is
/// silence.
std::vector<float> BeepSamples(const TBeepTone& tone, int sampleRate);

}  // namespace platform
}  // namespace quorvane

// A beep tone's samples.
#include "quorvane/platform/system/beep_tone.h"

#include <cmath>
#include <numbers>

namespace quorvane {
inline namespace platform {
namespace {

// Rises over the attack and falls over the decay along a half cosine.
double Envelope(const TBeepTone& tone, double t) {
  auto ramp = [](double x) { return 0.5 - 0.5 * std::cos(std::numbers::pi * x); };
  if (t < tone.AttackSeconds) return ramp(t / tone.AttackSeconds);
  const double untilEnd = tone.Seconds - t;
  if (untilEnd < tone.DecaySeconds) return ramp(untilEnd / tone.DecaySeconds);
  return 1.0;
}

}  // namespace

std::vector<float> BeepSamples(const TBeepTone& tone, int sampleRate) {
  const int count = static_cast<int>(tone.Seconds * sampleRate);
  std::vector<float> samples(count > 0 ? count : 0);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    samples[i] = static_cast<float>(tone.Amplitude * Envelope(tone, t) *
                                    std::sin(2.0 * std::numbers::pi * tone.Frequency * t));
  }
  return samples;
}

}  // namespace platform
}  // namespace quorvane

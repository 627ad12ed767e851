// The beep's tone: 100 ms of 880 Hz, a soft attack and decay so that it does not click,
// queued to the audio device, which SDL converts to its own format.
#include "platform/backend/sdl/sdl_beep.h"

#include <SDL.h>

#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kFrequency = 880.0;
constexpr double kDurationSeconds = 0.100;
constexpr double kAttackSeconds = 0.005;
constexpr double kDecaySeconds = 0.060;
constexpr double kAmplitude = 0.25;

// Rises over the attack and falls over the decay along a half cosine.
double Envelope(double t) {
  auto ramp = [](double x) { return 0.5 - 0.5 * std::cos(std::numbers::pi * x); };
  if (t < kAttackSeconds) return ramp(t / kAttackSeconds);
  const double untilEnd = kDurationSeconds - t;
  if (untilEnd < kDecaySeconds) return ramp(untilEnd / kDecaySeconds);
  return 1.0;
}

std::vector<float> MakeTone() {
  const int count = static_cast<int>(kDurationSeconds * TSdlBeep::SampleRate);
  std::vector<float> samples(count);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / TSdlBeep::SampleRate;
    samples[i] = static_cast<float>(kAmplitude * Envelope(t) *
                                    std::sin(2.0 * std::numbers::pi * kFrequency * t));
  }
  return samples;
}

}  // namespace

TSdlBeep::TSdlBeep() : m_tone(MakeTone()) {}

// The device opens at the first beep: a game that never beeps never touches the audio system
// (whose drivers may complain on standard error when there is no sound card).
void TSdlBeep::Open() {
  m_openTried = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  m_audioStarted = true;
  SDL_AudioSpec wanted{};
  wanted.freq = SampleRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  // No callback: samples are queued. No allowed changes: SDL converts to the device's format.
  m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
}

TSdlBeep::~TSdlBeep() {
  if (m_device != 0) SDL_CloseAudioDevice(m_device);
  if (m_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void TSdlBeep::Play() {
  if (!m_openTried) Open();
  if (m_device == 0) return;
  SDL_ClearQueuedAudio(m_device);
  const auto bytes = static_cast<Uint32>(m_tone.size() * sizeof(float));
  if (SDL_QueueAudio(m_device, m_tone.data(), bytes) != 0) return;
  SDL_PauseAudioDevice(m_device, 0);
}

}  // namespace platform

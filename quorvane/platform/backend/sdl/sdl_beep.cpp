// The beep's samples queued to the audio device, which SDL converts to its own format.
#include "quorvane/platform/backend/sdl/sdl_beep.h"

#include <SDL.h>

#include "quorvane/platform/backend/sdl/sdl_audio.h"

namespace quorvane {
inline namespace platform {

// The device opens at the first beep: a game that never beeps never touches the audio system.
void TSdlBeep::Open() {
  m_openTried = true;
  if (!StartSdlAudio()) return;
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
  if (m_tone.empty()) return;
  if (!m_openTried) Open();
  if (m_device == 0) return;
  SDL_ClearQueuedAudio(m_device);
  const auto bytes = static_cast<Uint32>(m_tone.size() * sizeof(float));
  if (SDL_QueueAudio(m_device, m_tone.data(), bytes) != 0) return;
  SDL_PauseAudioDevice(m_device, 0);
}

}  // namespace platform
}  // namespace quorvane

// The beep's samples queued to the audio device, which SDL converts to its own format.
#include "quorvane/platform/backend/sdl/sdl_beep.h"

#include <SDL.h>
#include <dlfcn.h>

namespace quorvane {
inline namespace platform {
namespace {

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints lines of its own on standard error for each part of its configuration it cannot
// evaluate (eight on a machine without a sound card) while SDL opens a device; without a device
// the game stays silent and says nothing. The handler is set in the copy of the library SDL
// loads (one per process) without linking to it: where there is no ALSA there is nothing to
// silence. The library stays loaded, as SDL keeps it too.
void SilenceAlsa() {
  using THandler = void (*)(const char*, int, const char*, int, const char*, ...);
  static void* const library = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return;
  const auto setHandler =
      reinterpret_cast<int (*)(THandler)>(::dlsym(library, "snd_lib_error_set_handler"));
  if (setHandler != nullptr) setHandler(SilentAlsaError);
}

}  // namespace

// The device opens at the first beep: a game that never beeps never touches the audio system.
void TSdlBeep::Open() {
  m_openTried = true;
  SilenceAlsa();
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

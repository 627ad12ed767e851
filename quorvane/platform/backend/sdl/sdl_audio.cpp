// The audio device opened for a callback: SDL calls it on its own thread whenever the device
// needs samples, and its device lock keeps the source from changing in the middle of a call.
#include "quorvane/platform/backend/sdl/sdl_audio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>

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

bool StartSdlAudio() {
  SilenceAlsa();
  return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

TSdlAudio::~TSdlAudio() { Close(); }

void TSdlAudio::Close() {
  if (m_device != 0) SDL_CloseAudioDevice(m_device);  // waits for a callback under way
  if (m_audioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  m_device = 0;
  m_audioStarted = false;
  m_source = nullptr;
}

void TSdlAudio::Callback(void* userdata, uint8_t* stream, int bytes) {
  auto& self = *static_cast<TSdlAudio*>(userdata);
  auto* out = reinterpret_cast<float*>(stream);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  if (self.m_source == nullptr) {
    std::fill(out, out + 2 * frames, 0.0f);
  } else {
    self.m_source->Render(out, frames, self.m_rate);
  }
}

// The device keeps its own rate where it may (SDL_AUDIO_ALLOW_FREQUENCY_CHANGE): the mixer
// resamples each sound once, straight to it, instead of SDL resampling the mix again.
int32_t TSdlAudio::Start(TAudioSource& source) {
  if (m_device == 0) {
    if (!m_audioStarted) m_audioStarted = StartSdlAudio();
    if (!m_audioStarted) return 0;
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    m_device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_device == 0) return 0;
    m_rate = obtained.freq;
    m_bufferFrames = obtained.samples;
  }
  SDL_LockAudioDevice(m_device);
  m_source = &source;
  SDL_UnlockAudioDevice(m_device);
  SDL_PauseAudioDevice(m_device, 0);
  return m_rate;
}

void TSdlAudio::Pause(TAudioSource& source) {
  if (m_device != 0 && m_source == &source) SDL_PauseAudioDevice(m_device, 1);
}

void TSdlAudio::Stop(TAudioSource& source) {
  if (m_source == &source) Close();
}

}  // namespace platform
}  // namespace quorvane

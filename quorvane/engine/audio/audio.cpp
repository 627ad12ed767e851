/*
 * Plays a library's sounds through one mixer that two sides share: the program starts, stops and
 * adjusts voices, while the audio output pulls the mixed frames through Render. A mutex guards the
 * mixer, and the program's changes to it go through Change, which also reports them to the output.
 * Startup fixes the output that Suspend and the destructor use later. Playing needs a library to
 * be set first, but not a start-up.
 */
#include "quorvane/engine/audio/audio.h"

#include <string>
#include <type_traits>

#include "quorvane/platform/system/system_services.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {

using platform::TAudioEvent;

namespace {
constexpr const char* kNoLibrary = "TDGCAudio: SetSoundLibrary must be called before Play";
constexpr const char* kNoSuchSound = "TDGCAudio: the sound library has no sound named %s";
constexpr const char* kNotALibrary = "TDGCAudio.SoundLibrary must be a TDGCSoundLib";
}  // namespace

TDGCAudio::TDGCAudio(platform::TComponent* owner) : TComponent(owner) {}

TDGCAudio::~TDGCAudio() {
  // A null output means Startup never got one, so there is nothing to close. This runs in the
  // destructor's body, while the mutex and mixer that Render uses still exist.
  if (m_output != nullptr) m_output->Stop(*this);
}

void TDGCAudio::SetSoundLibrary(TDGCSoundLib* library) { m_library = library; }

// The output is the installed backend's at the first start-up, and stays that one: the device
// is resumed and closed where it was opened.
void TDGCAudio::Startup() {
  // Counted before the output starts, so a start that throws is counted too.
  ++m_startups;
  if (m_output == nullptr) m_output = &platform::SystemServices().AudioOutput();
  m_sampleRate = m_output->Start(*this);
}

void TDGCAudio::Suspend() {
  if (m_output != nullptr) m_output->Pause(*this);
}

// Before the first Startup this looks up the installed output on each call and does not keep it,
// so the choice stays open until Startup.
platform::TAudioOutput& TDGCAudio::Output() const {
  return m_output != nullptr ? *m_output : platform::SystemServices().AudioOutput();
}

int32_t TDGCAudio::Play(int32_t index, const TVoiceSettings& settings) {
  if (m_library == nullptr) throw platform::EInvalidOperation(kNoLibrary);
  return PlaySound(index, settings);
}

int32_t TDGCAudio::Play(std::string_view name, const TVoiceSettings& settings) {
  if (m_library == nullptr) throw platform::EInvalidOperation(kNoLibrary);
  const int32_t index = m_library->IndexOf(name);
  if (index < 0) throw platform::Exception(platform::FormatText(kNoSuchSound, {name}));
  return PlaySound(index, settings);
}

// The output is told before each change and outside the lock, so that an output that renders
// as time passes (the headless one) mixes what played up to this moment first; then it hears
// what changed.
template <class TChange>
auto TDGCAudio::Change(TChange change, TAudioEvent event) {
  platform::TAudioOutput& output = Output();
  output.Prepare();
  // The inner lambda ends the lock's scope before Report is called. If the change throws, nothing
  // is reported.
  auto result = [&] {
    const std::lock_guard lock(m_mutex);
    return change();
  }();
  // An int32_t result is the handle of a voice just started, known only now; the other changes
  // return bool and keep the voice their caller put in the event.
  if constexpr (std::is_same_v<decltype(result), int32_t>) event.Voice = result;
  output.Report(event);
  return result;
}

int32_t TDGCAudio::PlaySound(int32_t index, const TVoiceSettings& settings) {
  // Fetched before Change, so a bad index throws before the output hears anything.
  std::shared_ptr<const TSound> sound = m_library->Sounds()->Shared(index);
  // Built while sound still points to something, as the lambda below moves it away. Volume and pan
  // are reported as asked, not as clamped: a volume of 1.5 is reported as 1.5 but plays at 1.
  const TAudioEvent event{.Action = "play",
                          .Sound = sound->Name,
                          .Value = settings.Volume,
                          .Pan = settings.Pan,
                          .Loop = settings.Loop};
  return Change([&] { return m_mixer.Play(std::move(sound), settings); }, event);
}

void TDGCAudio::Stop(int32_t voice) {
  // The comma expression yields true because Change must have a value to return. The event is
  // reported even when the handle no longer names a voice.
  Change([&] { return m_mixer.Stop(voice), true; }, {.Action = "stop", .Voice = voice});
}

void TDGCAudio::StopAll() {
  Change([&] { return m_mixer.StopAll(), true; }, {.Action = "stopall"});
}

bool TDGCAudio::Playing(int32_t voice) const {
  const std::lock_guard lock(m_mutex);
  return m_mixer.Playing(voice);
}

void TDGCAudio::SetVolume(int32_t voice, float volume) {
  Change([&] { return m_mixer.SetVolume(voice, volume), true; },
         {.Action = "volume", .Voice = voice, .Value = volume});
}

void TDGCAudio::SetPan(int32_t voice, float pan) {
  Change([&] { return m_mixer.SetPan(voice, pan), true; },
         {.Action = "pan", .Voice = voice, .Value = pan});
}

float TDGCAudio::MasterVolume() const {
  const std::lock_guard lock(m_mutex);
  return m_mixer.MasterVolume();
}

void TDGCAudio::SetMasterVolume(float volume) {
  Change([&] { return m_mixer.SetMasterVolume(volume), true; },
         {.Action = "master", .Value = volume});
}

// The lock is held for the whole buffer, so a change takes effect between two buffers and never
// inside one.
void TDGCAudio::Render(float* interleaved, int32_t frames, int32_t sampleRate) {
  const std::lock_guard lock(m_mutex);
  m_mixer.Mix(interleaved, frames, sampleRate);
}

void TDGCAudio::Notification(platform::TComponent* component, platform::TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == platform::opRemove && component == m_library) m_library = nullptr;
}

void TDGCAudio::DefinePublished(platform::TPropList& list) {
  TComponent::DefinePublished(list);
  list.Component<TDGCAudio>(
      "SoundLibrary", [](TDGCAudio& a) -> platform::TComponent* { return a.m_library; },
      [](TDGCAudio& a, platform::TComponent* v) {
        auto* library = dynamic_cast<TDGCSoundLib*>(v);
        // The cast gives null both for no component and for one of the wrong type. Only the second
        // is an error; the first clears the library.
        if (v != nullptr && library == nullptr) throw platform::EReadError(kNotALibrary);
        a.m_library = library;
      });
}

}  // namespace quorvane

// The mixer's voices and its loop: one loop per sample format, chosen once a voice and a call.
#include "quorvane/engine/audio/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace quorvane {

namespace {

constexpr uint64_t kOne = uint64_t{1} << 32;  // one frame in 32.32 fixed point
constexpr float kFraction = 1.0f / 4294967296.0f;

// NaN, which no comparison catches, is taken as the middle of the range.
float Clamped(float value, float low, float high, float otherwise) {
  if (std::isnan(value)) return otherwise;
  return std::clamp(value, low, high);
}

// A sample as -1 to 1: 8-bit samples are unsigned around 128, 16-bit ones signed.
template <int Bits>
float SampleAt(const uint8_t* data, int64_t index) {
  if constexpr (Bits == 8) {
    return (static_cast<float>(data[index]) - 128.0f) * (1.0f / 128.0f);
  } else {
    int16_t value;
    std::memcpy(&value, data + index * 2, sizeof(value));
    return static_cast<float>(value) * (1.0f / 32768.0f);
  }
}

struct TVoiceLoop {
  const uint8_t* Data;
  int64_t Frames;  // at least 1
  bool Loop;
  uint64_t Step;  // source frames per output frame, 32.32
  float GainLeft, GainRight;
};

// Adds the voice into out from position on, interpolating between neighbouring frames; returns
// false when a sound played once reached its end. The frame after a looping sound's last is
// its first, so a loop joins without a step.
template <int Bits, int Channels>
bool MixFrames(const TVoiceLoop& v, uint64_t& position, float* out, int32_t frames) {
  const uint64_t end = static_cast<uint64_t>(v.Frames) << 32;
  for (int32_t i = 0; i < frames; ++i) {
    if (position >= end) {
      if (!v.Loop) return false;
      position %= end;
    }
    const auto index = static_cast<int64_t>(position >> 32);
    const int64_t next = index + 1 < v.Frames ? index + 1 : (v.Loop ? 0 : index);
    const float t = static_cast<float>(position & (kOne - 1)) * kFraction;
    const float l0 = SampleAt<Bits>(v.Data, index * Channels);
    const float l1 = SampleAt<Bits>(v.Data, next * Channels);
    const float left = l0 + (l1 - l0) * t;
    float right = left;
    if constexpr (Channels == 2) {
      const float r0 = SampleAt<Bits>(v.Data, index * 2 + 1);
      const float r1 = SampleAt<Bits>(v.Data, next * 2 + 1);
      right = r0 + (r1 - r0) * t;
    }
    out[2 * i] += left * v.GainLeft;
    out[2 * i + 1] += right * v.GainRight;
    position += v.Step;
  }
  return true;
}

using TMixFrames = bool (*)(const TVoiceLoop&, uint64_t&, float*, int32_t);

TMixFrames LoopFor(int32_t bits, int32_t channels) {
  if (bits == 8) return channels == 1 ? MixFrames<8, 1> : MixFrames<8, 2>;
  return channels == 1 ? MixFrames<16, 1> : MixFrames<16, 2>;
}

}  // namespace

int32_t TSoundMixer::Play(std::shared_ptr<const TSound> sound, const TVoiceSettings& settings) {
  TVoice& voice = FreeVoice();
  m_lastHandle = m_lastHandle == std::numeric_limits<int32_t>::max() ? 1 : m_lastHandle + 1;
  voice = TVoice{.Sound = std::move(sound), .Handle = m_lastHandle, .Active = true};
  voice.Settings.Loop = settings.Loop;
  voice.Settings.Volume = Clamped(settings.Volume, 0, 1, 0);
  voice.Settings.Pan = Clamped(settings.Pan, -1, 1, 0);
  return voice.Handle;
}

// A free voice if there is one, else the one started longest ago: handles rise with each
// Play, so the smallest is the oldest (a wrapped counter aside, once in two billion plays).
TSoundMixer::TVoice& TSoundMixer::FreeVoice() {
  TVoice* oldest = &m_voices[0];
  for (TVoice& voice : m_voices) {
    if (!voice.Active) return voice;
    if (voice.Handle < oldest->Handle) oldest = &voice;
  }
  return *oldest;
}

TSoundMixer::TVoice* TSoundMixer::Find(int32_t handle) {
  for (TVoice& voice : m_voices) {
    if (voice.Active && voice.Handle == handle && handle != 0) return &voice;
  }
  return nullptr;
}

const TSoundMixer::TVoice* TSoundMixer::Find(int32_t handle) const {
  return const_cast<TSoundMixer*>(this)->Find(handle);
}

void TSoundMixer::Stop(int32_t voice) {
  if (TVoice* found = Find(voice)) *found = TVoice{};
}

void TSoundMixer::StopAll() { m_voices.fill(TVoice{}); }

bool TSoundMixer::Playing(int32_t voice) const { return Find(voice) != nullptr; }

void TSoundMixer::SetVolume(int32_t voice, float volume) {
  if (TVoice* found = Find(voice)) found->Settings.Volume = Clamped(volume, 0, 1, 0);
}

void TSoundMixer::SetPan(int32_t voice, float pan) {
  if (TVoice* found = Find(voice)) found->Settings.Pan = Clamped(pan, -1, 1, 0);
}

void TSoundMixer::SetMasterVolume(float volume) { m_master = Clamped(volume, 0, 1, 0); }

int32_t TSoundMixer::PlayingVoices() const {
  return static_cast<int32_t>(
      std::count_if(m_voices.begin(), m_voices.end(), [](const TVoice& v) { return v.Active; }));
}

void TSoundMixer::Mix(float* out, int32_t frames, int32_t outputRate) {
  if (frames <= 0) return;
  std::fill(out, out + 2 * static_cast<int64_t>(frames), 0.0f);
  if (outputRate <= 0) return;
  for (TVoice& voice : m_voices) {
    if (voice.Active) MixVoice(voice, out, frames, outputRate);
  }
  for (int64_t i = 0; i < 2 * static_cast<int64_t>(frames); ++i) {
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
}

// The balance law: a pan towards one side lowers the other only, so a centred sound plays as
// recorded on both sides.
void TSoundMixer::MixVoice(TVoice& voice, float* out, int32_t frames, int32_t outputRate) const {
  const TSound& sound = *voice.Sound;
  const float gain = voice.Settings.Volume * m_master;
  const float pan = voice.Settings.Pan;
  const TVoiceLoop loop{
      .Data = sound.Data.data(),
      .Frames = sound.Frames(),
      .Loop = voice.Settings.Loop,
      .Step = (static_cast<uint64_t>(sound.SampleRate) << 32) / static_cast<uint64_t>(outputRate),
      .GainLeft = gain * (pan > 0 ? 1 - pan : 1),
      .GainRight = gain * (pan < 0 ? 1 + pan : 1)};
  if (loop.Frames == 0 ||
      !LoopFor(sound.BitsPerSample, sound.Channels)(loop, voice.Position, out, frames)) {
    voice.Active = false;
  }
}

}  // namespace quorvane

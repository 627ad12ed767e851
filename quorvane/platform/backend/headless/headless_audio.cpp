// The virtual device: the source mixed in the clock's time, frames counted from the clock's
// start so that no rounding adds up over a long run.
#include "quorvane/platform/backend/headless/headless_audio.h"

#include <algorithm>
#include <cstdio>

#include "quorvane/platform/system/json_string.h"

namespace quorvane {
// Plays a source against a clock instead of hardware: nothing runs by itself, and samples appear
// only when a call brings the mix up to the present. Calls that change or read the playback bring
// it up to date under m_mutex first, so each stretch of time is mixed with the source and rate in
// force during it. Reported events are a separate record that mixing never touches.
inline namespace platform {

namespace {
// The frame the clock's time falls in at rate.
int64_t FrameAt(int64_t microseconds, int32_t rate) {
  // Whole seconds and the remainder are scaled apart to keep the products small: 1,500,000
  // microseconds at 44100 give 44100 + 22050 = 66150.
  return microseconds / 1000000 * rate + microseconds % 1000000 * rate / 1000000;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.6g", value);
  return text;
}
}  // namespace

void THeadlessAudio::SetSampleRate(int32_t rate) {
  const std::lock_guard lock(m_mutex);
  // A source already playing keeps its rate, since mixing uses m_playingRate, which only Start
  // sets.
  m_sampleRate = std::max(rate, 0);
}

void THeadlessAudio::KeepSamples(int64_t maxFrames) {
  const std::lock_guard lock(m_mutex);
  CatchUp();
  m_keepFrames = std::max<int64_t>(maxFrames, 0);
  m_samples.clear();
}

std::vector<float> THeadlessAudio::Samples() {
  const std::lock_guard lock(m_mutex);
  CatchUp();
  return m_samples;
}

// Mixes what the source played since the last catch-up, keeping what fits; the frames beyond
// the limit are mixed no more.
void THeadlessAudio::CatchUp() {
  const int64_t now = m_clock.NowMicroseconds();
  const int64_t from = m_mixedUntil;
  // Moved before the early return, so that paused or silent time is skipped rather than mixed
  // later.
  m_mixedUntil = now;
  if (m_source == nullptr || m_paused || m_playingRate == 0) return;
  const int64_t room = m_keepFrames - static_cast<int64_t>(m_samples.size() / 2);
  // Subtracting absolute frame numbers keeps fractions: at 44100, three steps of 10 microseconds
  // give 0, 0 and 1 frames, where converting each step alone would give none.
  const int64_t frames = std::min(FrameAt(now, m_playingRate) - FrameAt(from, m_playingRate), room);
  if (frames <= 0) return;
  const size_t start = m_samples.size();
  m_samples.resize(start + static_cast<size_t>(frames) * 2);
  // Runs with m_mutex held, so Render must not call back into this device.
  m_source->Render(m_samples.data() + start, static_cast<int32_t>(frames), m_playingRate);
}

int32_t THeadlessAudio::Start(TAudioSource& source) {
  const std::lock_guard lock(m_mutex);
  CatchUp();
  ++m_starts;
  m_source = &source;
  m_paused = false;
  m_playingRate = m_sampleRate;
  return m_playingRate;
}

void THeadlessAudio::Pause(TAudioSource& source) {
  const std::lock_guard lock(m_mutex);
  // A source that a later Start replaced cannot pause its successor, nor is the call counted.
  if (&source != m_source) return;
  CatchUp();
  ++m_pauses;
  m_paused = true;
}

void THeadlessAudio::Stop(TAudioSource& source) {
  const std::lock_guard lock(m_mutex);
  if (&source != m_source) return;
  CatchUp();
  m_source = nullptr;
}

void THeadlessAudio::Prepare() {
  const std::lock_guard lock(m_mutex);
  CatchUp();
}

void THeadlessAudio::Report(const TAudioEvent& event) {
  {
    // The lock ends before OnEvent runs, so a handler may call Events or Samples without deadlock.
    const std::lock_guard lock(m_mutex);
    m_events.push_back(event);
  }
  if (OnEvent) OnEvent(event);
}

std::vector<TAudioEvent> THeadlessAudio::Events() const {
  const std::lock_guard lock(m_mutex);
  return m_events;
}

bool THeadlessAudio::Playing() const {
  const std::lock_guard lock(m_mutex);
  return m_source != nullptr && !m_paused && m_playingRate != 0;
}

int THeadlessAudio::Starts() const {
  const std::lock_guard lock(m_mutex);
  return m_starts;
}

int THeadlessAudio::Pauses() const {
  const std::lock_guard lock(m_mutex);
  return m_pauses;
}

std::string AudioEventJson(const TAudioEvent& event) {
  std::string json = "{\"sound\":" + JsonString(event.Action);
  if (event.Action == "play") json += ",\"name\":" + JsonString(event.Sound);
  if (event.Voice != 0) json += ",\"voice\":" + std::to_string(event.Voice);
  // Value is the volume here but the position in a "pan" event; "play" needs both, so its position
  // comes from Pan.
  if (event.Action == "play" || event.Action == "volume" || event.Action == "master") {
    json += ",\"volume\":" + Number(event.Value);
  }
  if (event.Action == "play") json += ",\"pan\":" + Number(event.Pan);
  if (event.Action == "pan") json += ",\"pan\":" + Number(event.Value);
  if (event.Action == "play") json += event.Loop ? ",\"loop\":true" : ",\"loop\":false";
  return json + "}";
}

}  // namespace platform
}  // namespace quorvane

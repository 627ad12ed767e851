// The page's audio output: the feeding thread, and the page told to play the ring or to stop.
#include "quorvane/platform/backend/web/web_audio.h"

#include <algorithm>
#include <chrono>

#include "quorvane/platform/system/thread_start.h"

// The page's side (web_page_library.js), run on the page's thread.
extern "C" {
void quorvane_page_audio_start(float* ring, int frames, void* places, int rate);
void quorvane_page_audio_pause();
}

namespace quorvane {
inline namespace platform {
namespace {

// How often the feeder looks at the ring: a quarter of what it keeps ahead.
constexpr std::chrono::milliseconds kFeedPeriod{10};

}  // namespace

TWebAudio::~TWebAudio() {
  {
    const std::lock_guard lock(m_mutex);
    m_quit = true;
    m_source = nullptr;
  }
  m_changed.notify_all();
  if (m_feeder.joinable()) m_feeder.join();
}

int32_t TWebAudio::Start(TAudioSource& source) {
  {
    const std::lock_guard lock(m_mutex);
    m_source = &source;
    m_playing = true;
    if (!m_feeder.joinable()) m_feeder = StartThread("the page's audio", [this] { Feed(); });
  }
  m_changed.notify_all();
  quorvane_page_audio_start(m_ring.data(), int(kRingFrames), &m_places, kRate);
  return kRate;
}

void TWebAudio::Pause(TAudioSource& source) {
  {
    const std::lock_guard lock(m_mutex);
    if (m_source != &source) return;
    m_playing = false;
  }
  quorvane_page_audio_pause();
}

void TWebAudio::Stop(TAudioSource& source) {
  {
    const std::lock_guard lock(m_mutex);
    if (m_source != &source) return;
    m_source = nullptr;
    m_playing = false;
  }
  quorvane_page_audio_pause();
}

// Keeps the ring kAheadFrames ahead of what the page has played, while a source plays.
void TWebAudio::Feed() {
  std::unique_lock lock(m_mutex);
  while (!m_quit) {
    if (m_playing && m_source != nullptr) {
      const uint32_t ahead = m_places.Written.load() - m_places.Read.load();
      if (ahead < kAheadFrames) Fill(kAheadFrames - ahead);
    }
    m_changed.wait_for(lock, kFeedPeriod);
  }
}

void TWebAudio::Fill(uint32_t frames) {
  uint32_t written = m_places.Written.load();
  while (frames > 0) {
    const uint32_t at = written % kRingFrames;
    const uint32_t part = std::min(frames, kRingFrames - at);
    m_source->Render(m_ring.data() + size_t(at) * 2, int32_t(part), kRate);
    written += part;
    frames -= part;
  }
  m_places.Written.store(written);
}

}  // namespace platform
}  // namespace quorvane

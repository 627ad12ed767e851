// The page's audio output: a thread of the program's own mixes the engine's sound ahead into a
// ring of samples in the program's memory, which the page's audio worklet (quorvane-page.js)
// plays from on the browser's audio thread, both keeping their place in the ring with atomics.
// Browsers start audio only after the player has pressed a key, clicked or tapped: until then
// the page holds the ring unplayed, and the mix waits with it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "quorvane/platform/system/audio_output.h"

namespace quorvane {
inline namespace platform {

class TWebAudio final : public TAudioOutput {
 public:
  // The rate the page's audio context is made at; the browser converts it to the device's.
  static constexpr int32_t kRate = 48000;
  // The ring's frames, a power of two, and how far the mix keeps ahead of the page: about 40
  // ms, the most a Play waits to be heard beyond the browser's own buffer.
  static constexpr uint32_t kRingFrames = 8192;
  static constexpr uint32_t kAheadFrames = 2048;

  TWebAudio() : m_ring(size_t(kRingFrames) * 2) {}
  ~TWebAudio() override;
  TWebAudio(const TWebAudio&) = delete;
  TWebAudio& operator=(const TWebAudio&) = delete;

  int32_t Start(TAudioSource& source) override;
  void Pause(TAudioSource& source) override;
  void Stop(TAudioSource& source) override;

 private:
  // The frames written into the ring and read from it so far, counted round 2^32: the page's
  // worklet reads Written and advances Read, side by side in memory as it expects them.
  struct TPlaces {
    std::atomic<uint32_t> Written{0};
    std::atomic<uint32_t> Read{0};
  };
  static_assert(sizeof(TPlaces) == 8, "the page reads the places as two 32-bit words");

  void Feed();
  void Fill(uint32_t frames);  // with m_mutex held

  std::vector<float> m_ring;  // kRingFrames stereo frames, interleaved
  TPlaces m_places;
  std::mutex m_mutex;  // guards everything below; held while the source renders
  std::condition_variable m_changed;
  TAudioSource* m_source = nullptr;
  bool m_playing = false;
  bool m_quit = false;
  std::thread m_feeder;  // started by the first Start
};

}  // namespace platform
}  // namespace quorvane

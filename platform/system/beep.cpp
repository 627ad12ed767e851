// The beep's one sink, guarded so that a backend may swap it while another thread beeps.
#include "platform/system/beep.h"

#include <mutex>

namespace platform {

namespace {

struct TBeepSink {
  std::mutex mutex;
  std::function<void()> sink;
};

TBeepSink& BeepSink() {
  static TBeepSink beepSink;
  return beepSink;
}

}  // namespace

void SetBeepSink(std::function<void()> sink) {
  TBeepSink& beepSink = BeepSink();
  std::lock_guard lock(beepSink.mutex);
  beepSink.sink = std::move(sink);
}

void MessageBeep(unsigned type) {
  std::function<void()> sink;
  {
    TBeepSink& beepSink = BeepSink();
    std::lock_guard lock(beepSink.mutex);
    sink = beepSink.sink;
  }
  if (sink) sink();
}

}  // namespace platform

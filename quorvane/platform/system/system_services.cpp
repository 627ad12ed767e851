// The system services' slot and the null services that fill it while no backend does.
#include "quorvane/platform/system/system_services.h"

#include <atomic>

#include "quorvane/platform/system/trace_channel.h"

namespace quorvane {
inline namespace platform {
namespace {

// The real clock, which also paces periodic timers; a silent beep.
class TNullSystemServices final : public TSystemServices {
 public:
  TClock& Clock() override { return m_clock; }
  void Beep() override {}

 private:
  TRealClock m_clock;
};

TNullSystemServices g_nullServices;
std::atomic<TSystemServices*> g_services{&g_nullServices};

}  // namespace

TMessageChannel& TSystemServices::TraceChannel() { return platform::TraceChannel(); }

TAudioOutput& TSystemServices::AudioOutput() {
  static TSilentAudioOutput silent;
  return silent;
}

TSystemServices& SystemServices() { return *g_services.load(); }

TSystemServices* ExchangeSystemServices(TSystemServices* services) {
  return g_services.exchange(services ? services : &g_nullServices);
}

}  // namespace platform
}  // namespace quorvane

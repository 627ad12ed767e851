// The display services' slot and the null objects that fill it while no backend does.
#include "quorvane/platform/display/display_services.h"

#include <atomic>

namespace quorvane {
// Holds the one slot through which the display layer reaches its backend, and keeps it filled with
// do-nothing objects until a backend installs its own services. DisplayServices() reads the slot
// and ExchangeDisplayServices() swaps it, both atomically. The null output and probe can also be
// had directly.
inline namespace platform {
namespace {

class TNullOutput final : public TDisplayOutput {
 public:
  void SetDisplayMode(int32_t, int32_t) override {}
  void RestoreDisplayMode() override {}
  void Present(const uint8_t*, int32_t, int32_t, int32_t, const TPalette&) override {}
  void WaitForVerticalBlank() override {}
};

class TNullProbe final : public TDriverProbe {
 public:
  TDDResult Enter(TDriverOperation) override { return DD_OK; }
  void Released(uint32_t) override {}
  void Record(TDisplayEventKind, const TPalette&) override {}
};

class TNullDisplayServices final : public TDisplayServices {
 public:
  TDisplayOutput& DisplayOutput() override { return NullDisplayOutput(); }
};

TNullOutput g_nullOutput;
TNullProbe g_nullProbe;
TNullDisplayServices g_nullServices;
std::atomic<TDisplayServices*> g_services{&g_nullServices};

}  // namespace

TDisplayOutput& NullDisplayOutput() { return g_nullOutput; }
TDriverProbe& NullDriverProbe() { return g_nullProbe; }

TDriverProbe& TDisplayServices::DriverProbe() { return NullDriverProbe(); }

TDisplayServices& DisplayServices() { return *g_services.load(); }

TDisplayServices* ExchangeDisplayServices(TDisplayServices* services) {
  // Null is never stored, so DisplayServices() can dereference without a check. The first exchange
  // returns the null services' address rather than nullptr; passing either back restores them.
  return g_services.exchange(services ? services : &g_nullServices);
}

}  // namespace platform
}  // namespace quorvane

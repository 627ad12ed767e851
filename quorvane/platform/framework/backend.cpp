// The installed backend and the null backend that stands in while none is installed.
#include "quorvane/platform/framework/backend.h"

#include <atomic>
#include <cstdio>

namespace quorvane {
inline namespace platform {
namespace {

// No input, no window, no sound, a display that shows nothing and never waits; time is the
// real clock's. A message box still reaches the user on standard error.
class TNullBackend final : public TBackend {
 public:
  bool PollEvent(TBackendEvent&) override { return false; }
  void WaitForEvents(int64_t) override {}
  void Wake() override {}
  bool TimersFollowClock() const override { return false; }
  TClock& Clock() override { return m_clock; }
  TDisplayOutput& DisplayOutput() override { return NullDisplayOutput(); }
  void Beep() override {}
  void ShowForm(TForm&) override {}
  void UpdateForm(TForm&) override {}
  void HideForm(TForm&) override {}
  void SetCursorVisible(bool) override {}
  void ReportException(const std::string&, const std::string&) override {}
  void ShowMessageBox(const std::string&, const std::string& text) override {
    std::fprintf(stderr, "%s\n", text.c_str());
  }

 private:
  TRealClock m_clock;
};

TNullBackend g_nullBackend;
std::atomic<TBackend*> g_backend{&g_nullBackend};

}  // namespace

TBackend& Backend() { return *g_backend.load(); }

TBackendInstallation::TBackendInstallation(TBackend& backend)
    : m_previous(g_backend.exchange(&backend)), m_previousSystem(ExchangeSystemServices(&backend)),
      m_previousDisplay(ExchangeDisplayServices(&backend)) {}

TBackendInstallation::~TBackendInstallation() {
  ExchangeDisplayServices(m_previousDisplay);
  ExchangeSystemServices(m_previousSystem);
  g_backend = m_previous;
}

}  // namespace platform
}  // namespace quorvane

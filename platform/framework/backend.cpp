// The installed backend and the null backend that stands in while none is installed.
#include "platform/framework/backend.h"

#include <atomic>
#include <cstdio>

#include "platform/system/trace_channel.h"

namespace platform {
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

// No input, no window, no sound, a display that shows nothing and never waits; time is the
// real clock's. A message box still reaches the user on standard error.
class TNullBackend final : public TBackend {
 public:
  bool PollEvent(TBackendEvent&) override { return false; }
  void WaitForEvents(int64_t) override {}
  void Wake() override {}
  bool TimersFollowClock() const override { return false; }
  TClock& Clock() override { return m_clock; }
  TDisplayOutput& DisplayOutput() override { return m_output; }
  void Beep() override {}
  void ShowForm(TForm&) override {}
  void UpdateForm(TForm&) override {}
  void HideForm(TForm&) override {}
  void SetCursorVisible(bool) override {}
  void ReportException(const std::string&, const std::string&) override {}
  void ShowMessageBox(const std::string& text) override {
    std::fprintf(stderr, "%s\n", text.c_str());
  }

 private:
  TRealClock m_clock;
  TNullOutput m_output;
};

TNullProbe g_nullProbe;
TNullBackend g_nullBackend;
std::atomic<TBackend*> g_backend{&g_nullBackend};

}  // namespace

TDriverProbe& TBackend::DriverProbe() { return g_nullProbe; }

TMessageChannel& TBackend::TraceChannel() { return platform::TraceChannel(); }

TBackend& Backend() { return *g_backend.load(); }

TBackendInstallation::TBackendInstallation(TBackend& backend)
    : m_previous(g_backend.exchange(&backend)) {}

TBackendInstallation::~TBackendInstallation() { g_backend = m_previous; }

}  // namespace platform

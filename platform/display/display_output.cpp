// The one place where the backend's display output is installed.
#include "platform/display/display_output.h"

#include <atomic>

namespace platform {
namespace {

// Stands in while no output is set, so callers need no null check of their own.
class TNullOutput final : public TDisplayOutput {
 public:
  void SetDisplayMode(int32_t, int32_t) override {}
  void RestoreDisplayMode() override {}
  void Present(const uint8_t*, int32_t, int32_t, int32_t, const TPalette&) override {}
  void WaitForVerticalBlank() override {}
};

TNullOutput g_nullOutput;
std::atomic<TDisplayOutput*> g_output{nullptr};

}  // namespace

// Keeps only the pointer, so the output must outlive its use here; nullptr brings the null output
// back.
void SetDisplayOutput(TDisplayOutput* output) { g_output = output; }

TDisplayOutput& DisplayOutput() {
  // One load serves both test and dereference, even if another thread swaps the output between.
  TDisplayOutput* output = g_output;
  return output ? *output : g_nullOutput;
}

}  // namespace platform

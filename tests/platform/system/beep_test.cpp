// The beep reaches the installed backend once per call, and nothing without one.
#include "quorvane/platform/system/beep.h"

#include <gtest/gtest.h>

#include "quorvane/platform/backend/headless/headless_backend.h"

namespace quorvane {
inline namespace platform {
namespace {

TEST(BeepTest, EveryBeepReachesTheInstalledBackendOnce) {
  THeadlessBackend backend;
  int told = 0;
  backend.OnBeep = [&] { ++told; };
  {
    const TBackendInstallation installed(backend);
    MessageBeep(MB_OK);
    MessageBeep(0x10);
  }
  MessageBeep(MB_OK);  // the null backend's beep is silent
  EXPECT_EQ(backend.Beeps(), 2);
  EXPECT_EQ(told, 2);
}

}  // namespace
}  // namespace platform
}  // namespace quorvane

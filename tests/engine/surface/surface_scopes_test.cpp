// The scopes that hold a surface: the lock and the canvas's device context are given back when
// the scope ends, by its close or by an exception, and nothing is given back that was not taken.
#include "quorvane/engine/surface/surface_scopes.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/surface/surface_fixture.h"

using namespace quorvane;

namespace surface_testing {
namespace {

class SurfaceScopesTest : public SurfaceFixture {
 public:
  int Calls(TDriverOperation operation) const { return m_probe.Calls(operation); }
  // Whether the driver lets another lock of surface through, which it refuses while one is held.
  static bool Free(TDGCSurface& surface) { return TLockedSurface(surface).Pixels() != nullptr; }
};

TEST_F(SurfaceScopesTest, ALockedSurfaceHoldsItsPixelsForItsScopeOnly) {
  auto surface = Offscreen(70, 10);
  surface->Erase(9);
  {
    const TLockedSurface locked(*surface);
    ASSERT_NE(locked.Pixels(), nullptr);
    EXPECT_EQ(locked.Pixels()[9 * surface->Pitch() + 69], 9);
    EXPECT_EQ(surface->DDSurface()->BltFast(0, 0, Offscreen(4, 4)->DDSurface(), nullptr, 0),
              DDERR_SURFACEBUSY)
        << "locked while the scope lasts";
  }
  EXPECT_EQ(Calls(TDriverOperation::Unlock), 1);
  EXPECT_TRUE(Free(*surface));
}

TEST_F(SurfaceScopesTest, ALockedSurfaceIsGivenBackWhenTheScopeEndsByAnException) {
  auto surface = Offscreen(8, 8);
  EXPECT_THROW(
      {
        const TLockedSurface locked(*surface);
        throw std::runtime_error("a copy gone wrong");
      },
      std::runtime_error);
  EXPECT_EQ(Calls(TDriverOperation::Unlock), 1);
  EXPECT_TRUE(Free(*surface));
}

TEST_F(SurfaceScopesTest, ARefusedLockGivesNoPixelsAndNothingBack) {
  auto surface = Offscreen(8, 8);
  m_probe.FailNext(TDriverOperation::Lock, DDERR_SURFACEBUSY);
  EXPECT_EQ(TLockedSurface(*surface).Pixels(), nullptr);
  EXPECT_EQ(Calls(TDriverOperation::Unlock), 0);
}

// The canvas borrows the device context at its first drawing, not when the scope begins.
TEST_F(SurfaceScopesTest, AScopedCanvasGivesBackWhatItsDrawingBorrowed) {
  auto surface = Offscreen(64, 16);
  { const TScopedCanvas unused(*surface); }
  EXPECT_EQ(Calls(TDriverOperation::GetDC), 0);
  EXPECT_EQ(Calls(TDriverOperation::ReleaseDC), 0);
  {
    const TScopedCanvas canvas(*surface);
    canvas->TextOut(0, 0, "60");
    canvas->TextOut(0, 0, "FPS");
    EXPECT_FALSE(Free(*surface)) << "busy while the context is out";
  }
  EXPECT_EQ(Calls(TDriverOperation::GetDC), 1);
  EXPECT_EQ(Calls(TDriverOperation::ReleaseDC), 1);
  EXPECT_TRUE(Free(*surface));
}

TEST_F(SurfaceScopesTest, AScopedCanvasIsGivenBackWhenTheScopeEndsByAnException) {
  auto surface = Offscreen(64, 16);
  EXPECT_THROW(
      {
        const TScopedCanvas canvas(*surface);
        canvas->TextOut(0, 0, "60");
        throw std::runtime_error("a frame gone wrong");
      },
      std::runtime_error);
  EXPECT_EQ(Calls(TDriverOperation::ReleaseDC), 1);
  EXPECT_TRUE(Free(*surface));
}

}  // namespace
}  // namespace surface_testing

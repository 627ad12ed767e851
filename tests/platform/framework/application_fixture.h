// A headless backend and a fresh application object for each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/framework/application.h"

class ApplicationFixture : public ::testing::Test {
 protected:
  void SetUp() override { platform::Application = new platform::TApplication(); }
  void TearDown() override { platform::Free(platform::Application); }

  platform::THeadlessBackend backend;
  const platform::TBackendInstallation installed{backend};
};

// A headless backend and a fresh application object for each test.
#pragma once

#include <gtest/gtest.h>

#include "quorvane/platform/backend/headless/headless_backend.h"
#include "quorvane/platform/framework/application.h"

class ApplicationFixture : public ::testing::Test {
 protected:
  void SetUp() override { quorvane::Application = new quorvane::TApplication(); }
  void TearDown() override { quorvane::Free(quorvane::Application); }

  quorvane::THeadlessBackend backend;
  const quorvane::TBackendInstallation installed{backend};
};

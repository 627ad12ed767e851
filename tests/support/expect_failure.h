// Checks a failure the system reports: the exception's class and its fixed text, both exactly.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "quorvane/platform/system/sysutils.h"

// Runs action and expects a platform exception of exactly className with exactly message.
inline void ExpectFailure(const std::function<void()>& action, const std::string& className,
                          const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "expected " << className << " \"" << message << "\", nothing was raised";
  } catch (const quorvane::Exception& e) {
    EXPECT_STREQ(e.ClassName(), className.c_str());
    EXPECT_EQ(e.Message(), message);
  }
}

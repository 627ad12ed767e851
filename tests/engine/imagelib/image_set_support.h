// Small helpers shared by the image library tests: reading bytes into a set, writing a set
// out, and checking a failure's class and text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/imagelib/image_set.h"

inline void Load(TDGCImages& images, const std::vector<uint8_t>& bytes) {
  platform::TMemoryStream stream(bytes);
  images.LoadFromStream(stream);
}

inline std::vector<uint8_t> Saved(const TDGCImages& images) {
  platform::TMemoryStream stream;
  images.SaveToStream(stream);
  return stream.Bytes();
}

// Runs action and expects a platform exception of exactly className with exactly message.
inline void ExpectFailure(const std::function<void()>& action, const std::string& className,
                          const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "expected " << className << " \"" << message << "\", nothing was raised";
  } catch (const platform::Exception& e) {
    EXPECT_STREQ(e.ClassName(), className.c_str());
    EXPECT_EQ(e.Message(), message);
  }
}

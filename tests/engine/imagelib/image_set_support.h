// Small helpers shared by the image library tests: reading bytes into a set and writing a set
// out; with them the check of a failure's class and text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/imagelib/image_set.h"
#include "tests/support/expect_failure.h"

inline void Load(TDGCImages& images, const std::vector<uint8_t>& bytes) {
  platform::TMemoryStream stream(bytes);
  images.LoadFromStream(stream);
}

inline std::vector<uint8_t> Saved(const TDGCImages& images) {
  platform::TMemoryStream stream;
  images.SaveToStream(stream);
  return stream.Bytes();
}

// Small helpers shared by the image library tests: reading bytes into a set and writing a set
// out; with them the check of a failure's class and text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "quorvane/engine/imagelib/image_set.h"
#include "tests/support/expect_failure.h"

inline void Load(quorvane::TDGCImages& images, const std::vector<uint8_t>& bytes) {
  quorvane::TMemoryStream stream(bytes);
  images.LoadFromStream(stream);
}

inline std::vector<uint8_t> Saved(const quorvane::TDGCImages& images) {
  quorvane::TMemoryStream stream;
  images.SaveToStream(stream);
  return stream.Bytes();
}

// Whole-factor letterboxing.
#include "quorvane/platform/display/letterbox.h"

#include <algorithm>

namespace quorvane {
inline namespace platform {

int32_t LargestWholeFactor(int32_t outputWidth, int32_t outputHeight, int32_t width,
                           int32_t height) {
  if (width <= 0 || height <= 0 || outputWidth <= 0 || outputHeight <= 0) return 0;
  return std::min(outputWidth / width, outputHeight / height);
}

TRect LetterboxRect(int32_t outputWidth, int32_t outputHeight, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || outputWidth <= 0 || outputHeight <= 0) return {};
  int64_t scaledWidth = width, scaledHeight = height;
  const int32_t factor = LargestWholeFactor(outputWidth, outputHeight, width, height);
  if (factor >= 1) {
    scaledWidth *= factor;
    scaledHeight *= factor;
  } else if (int64_t(outputWidth) * height < int64_t(outputHeight) * width) {
    scaledWidth = outputWidth;
    scaledHeight = int64_t(height) * outputWidth / width;
  } else {
    scaledHeight = outputHeight;
    scaledWidth = int64_t(width) * outputHeight / height;
  }
  const auto left = int32_t((outputWidth - scaledWidth) / 2);
  const auto top = int32_t((outputHeight - scaledHeight) / 2);
  return Bounds(left, top, int32_t(scaledWidth), int32_t(scaledHeight));
}

}  // namespace platform
}  // namespace quorvane

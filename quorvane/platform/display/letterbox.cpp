// Whole-factor letterboxing.
#include "quorvane/platform/display/letterbox.h"

#include <algorithm>

namespace quorvane {
// Computes where a picture lands in an output and maps output points back to picture pixels.
// PlacePicture weighs two candidates, the largest whole multiple and the largest fit that keeps
// the shape, and reports factor 0 for a fit that is no whole multiple. PicturePoint inverts the
// resulting rectangle.
inline namespace platform {

int32_t LargestWholeFactor(int32_t outputWidth, int32_t outputHeight, int32_t width,
                           int32_t height) {
  if (width <= 0 || height <= 0 || outputWidth <= 0 || outputHeight <= 0) return 0;
  return std::min(outputWidth / width, outputHeight / height);
}

namespace {

TRect Centred(int32_t outputWidth, int32_t outputHeight, int64_t width, int64_t height) {
  // An odd remainder puts the extra pixel of bar on the right or bottom.
  return Bounds(int32_t((outputWidth - width) / 2), int32_t((outputHeight - height) / 2),
                int32_t(width), int32_t(height));
}

// The picture as large as the output takes, keeping its shape: one side fills the output.
TRect Fitted(int32_t outputWidth, int32_t outputHeight, int32_t width, int32_t height) {
  // Compares the two aspect ratios by cross-multiplying in 64 bits, which avoids rounding. For 640
  // x 480 in 1920 x 1080, 921600 is not below 691200, so the height fills the output and the width
  // becomes 1440.
  if (int64_t(outputWidth) * height < int64_t(outputHeight) * width)
    return Centred(outputWidth, outputHeight, outputWidth, int64_t(height) * outputWidth / width);
  return Centred(outputWidth, outputHeight, int64_t(width) * outputHeight / height, outputHeight);
}

}  // namespace

TRect LetterboxRect(int32_t outputWidth, int32_t outputHeight, int32_t width, int32_t height) {
  return PlacePicture(outputWidth, outputHeight, width, height, TPictureSize::Whole).Rect;
}

TPicturePlace PlacePicture(int32_t outputWidth, int32_t outputHeight, int32_t width, int32_t height,
                           TPictureSize size) {
  if (width <= 0 || height <= 0 || outputWidth <= 0 || outputHeight <= 0) return {};
  const int32_t factor = LargestWholeFactor(outputWidth, outputHeight, width, height);
  const TRect fitted = Fitted(outputWidth, outputHeight, width, height);
  // Either the picture is larger than the output, or the fit is already the whole multiple; the
  // requested size then makes no difference.
  if (factor < 1 || (fitted.Width() == width * factor && fitted.Height() == height * factor))
    return {fitted, factor};
  const double largest = std::min(double(outputWidth) / width, double(outputHeight) / height);
  // With 640 x 480 in 1920 x 1080 the factor is 2 and largest is 2.25, so Best takes the whole
  // factor only if 2 is at least kWellFilled times 2.25.
  const bool whole = size == TPictureSize::Whole ||
                     (size == TPictureSize::Best && factor >= kWellFilled * largest);
  if (!whole) return {fitted, 0};
  return {Centred(outputWidth, outputHeight, int64_t(width) * factor, int64_t(height) * factor),
          factor};
}

TPoint PicturePoint(int32_t x, int32_t y, const TRect& place, int32_t width, int32_t height) {
  if (place.IsEmpty() || width <= 0 || height <= 0) return {};
  // Counted in 64 bits: a coordinate times a size may pass 32.
  const auto along = [](int32_t at, int32_t start, int32_t shown, int32_t size) {
    // Clamping to shown - 1 keeps the result below size: with 640 pixels shown over 1280 from 320,
    // x = 1700 clamps to offset 1279 and gives pixel 639.
    const int64_t offset = std::clamp<int64_t>(int64_t(at) - start, 0, int64_t(shown) - 1);
    return static_cast<int32_t>(offset * size / shown);
  };
  return {.X = along(x, place.Left, place.Width(), width),
          .Y = along(y, place.Top, place.Height(), height)};
}

}  // namespace platform
}  // namespace quorvane

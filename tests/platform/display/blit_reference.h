// Plain per-pixel loops that the driver's fast paths must equal byte for byte.
#pragma once

#include <cstdint>

namespace quorvane {
inline namespace platform {
namespace testing {

inline void ReferenceFill(uint8_t* dest, intptr_t pitch, int width, int height, uint8_t colour) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) dest[y * pitch + x] = colour;
}

// keyed false: every pixel copied; true: pixels equal to key leave the destination as it was.
inline void ReferenceBlit(const uint8_t* source, intptr_t sourcePitch, uint8_t* dest,
                          intptr_t destPitch, int width, int height, bool keyed, uint8_t key) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint8_t pixel = source[y * sourcePitch + x];
      if (!keyed || pixel != key) dest[y * destPitch + x] = pixel;
    }
}

}  // namespace testing
}  // namespace platform
}  // namespace quorvane

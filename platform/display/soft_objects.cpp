// Pixel buffers, object ids and the display state of the software driver.
#include "platform/display/soft_objects.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "platform/display/soft_palette.h"
#include "platform/display/soft_surface.h"
#include "platform/framework/backend.h"

namespace platform {

// Memory from std::aligned_alloc must go back through std::free, not delete.
void TPixelBuffer::TFree::operator()(uint8_t* pixels) const { std::free(pixels); }

bool TPixelBuffer::Allocate(int32_t pitch, int32_t height) {
  // Widened before multiplying, so a large buffer does not overflow int32_t.
  const size_t size = size_t(pitch) * size_t(height);
  auto* pixels = static_cast<uint8_t*>(std::aligned_alloc(64, size));
  // Returning before the reset leaves the previous buffer in place on failure.
  if (!pixels) return false;
  std::memset(pixels, 0, size);
  Pixels.reset(pixels);
  return true;
}

uint32_t NewObjectId() {
  // Atomic, so objects made on different threads get different ids; the first is 1.
  static std::atomic<uint32_t> next{1};
  return next++;
}

const TPalette& TDisplayState::DisplayPalette() const {
  // Static, so the returned reference stays valid with no primary or palette.
  static const TPalette black{};
  const TSoftPalette* palette = Primary ? Primary->Palette() : nullptr;
  return palette ? palette->Entries() : black;
}

// With a primary that has no palette, nullptr counts as the display's palette; without a primary
// nothing does.
bool TDisplayState::IsDisplayPalette(const TSoftPalette* palette) const {
  return Primary && Primary->Palette() == palette;
}

void TDisplayState::Present() const {
  if (!Primary || Primary->Lost()) return;
  Backend().DisplayOutput().Present(Primary->Pixels(), Primary->Width(), Primary->Height(),
                                    Primary->Pitch(), DisplayPalette());
}

}  // namespace platform

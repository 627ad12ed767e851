// Pixel buffers, object ids and the display state of the software driver.
#include "quorvane/platform/display/soft_objects.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace quorvane {
// Backs the driver's objects with zeroed pixel memory, running ids and the state they share. The
// state is attached to the probe from construction to destruction and keeps a mutex-guarded set of
// surfaces for LoseSurfaces to walk. Palette lookup and presenting go through Primary and allow
// for its being null.
inline namespace platform {

void TPixelBuffer::TFree::operator()(uint8_t* pixels) const { std::free(pixels); }

bool TPixelBuffer::Allocate(int32_t pitch, int32_t height) {
  const size_t size = size_t(pitch) * size_t(height);
  // std::aligned_alloc expects a size that is a multiple of the alignment, which a pitch from
  // SurfacePitch ensures.
  auto* pixels = static_cast<uint8_t*>(std::aligned_alloc(64, size));
  if (!pixels) return false;
  std::memset(pixels, 0, size);
  Pixels.reset(pixels);
  return true;
}

uint32_t NewObjectId() {
  static std::atomic<uint32_t> next{1};
  return next++;
}

TDisplayState::TDisplayState(TDisplayOutput& output, TDriverProbe& probe)
    : Output(output), m_probe(probe) {
  m_probe.Attach(*this);
}

TDisplayState::~TDisplayState() { m_probe.Detach(*this); }

void TDisplayState::AddSurface(TListedSurface* surface) {
  std::lock_guard lock(m_surfacesMutex);
  m_surfaces.insert(surface);
}

void TDisplayState::RemoveSurface(TListedSurface* surface) {
  std::lock_guard lock(m_surfacesMutex);
  m_surfaces.erase(surface);
}

void TDisplayState::LoseSurfaces() {
  // Lose runs under this lock, which is not recursive, so it must not add or remove surfaces.
  std::lock_guard lock(m_surfacesMutex);
  for (TListedSurface* surface : m_surfaces) surface->Lose();
}

const TPalette& TDisplayState::DisplayPalette() const {
  static const TPalette black{};
  const TPalette* entries = Primary ? Primary->PaletteEntries() : nullptr;
  return entries ? *entries : black;
}

bool TDisplayState::IsDisplayPalette(const TPalette& entries) const {
  // Compares addresses, so another palette with equal colours does not match.
  return Primary && Primary->PaletteEntries() == &entries;
}

void TDisplayState::Present() const {
  if (Primary) Primary->ShowFrontBuffer(Output, DisplayPalette());
}

}  // namespace platform
}  // namespace quorvane

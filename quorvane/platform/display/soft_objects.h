// Shared parts of the software driver's objects: the reference count and id every object
// carries, the pixel buffers of surfaces, and the display state a device shares with the
// surfaces and palettes it made.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "quorvane/platform/display/display_driver.h"
#include "quorvane/platform/display/display_output.h"
#include "quorvane/platform/display/driver_probe.h"

namespace quorvane {
inline namespace platform {

// Bytes per row of every surface and of the display mode: the width rounded up to 64.
inline int32_t SurfacePitch(int32_t width) { return (width + 63) / 64 * 64; }

// The largest width or height of a surface or display mode.
inline constexpr int32_t MaxSurfaceSide = 16384;

struct TPixelBuffer {
  struct TFree {
    void operator()(uint8_t* pixels) const;
  };
  std::unique_ptr<uint8_t, TFree> Pixels;

  // Zero-filled, 64-byte aligned; false when memory is short.
  bool Allocate(int32_t pitch, int32_t height);
};

// What the display state asks of the surfaces it lists: the software surface is one, and the
// state needs nothing more of it. Every listed surface can lose its memory; the primary also
// shows its front buffer and brings back the buffer the desktop draws on.
class TListedSurface {
 public:
  virtual void Lose() = 0;
  // The entries of the surface's palette; null while it has none.
  virtual const TPalette* PaletteEntries() const = 0;
  // Shows the front buffer through palette, unless the memory is lost.
  virtual void ShowFrontBuffer(TDisplayOutput& output, const TPalette& palette) const = 0;
  virtual TDDResult FlipToGDISurface() = 0;

 protected:
  ~TListedSurface() = default;
};

// One per device object, shared by what it makes, so a surface never outlives what it asks.
// It holds the output and the probe the device was made with, and the device's surfaces, so
// that the probe can take their memory away; it is attached to the probe for its lifetime.
struct TDisplayState final : TProbedDevice {
  TDisplayState(TDisplayOutput& output, TDriverProbe& probe);
  ~TDisplayState();
  TDisplayState(const TDisplayState&) = delete;
  TDisplayState& operator=(const TDisplayState&) = delete;

  bool Exclusive = false;
  bool ModeSet = false;
  int32_t Width = 640;  // the desktop's mode until SetDisplayMode
  int32_t Height = 480;
  TListedSurface* Primary = nullptr;
  TDisplayOutput& Output;

  // The probe's part: every operation enters first (anything but DD_OK is its result at
  // once), every Release is reported, and display events are recorded with the display's
  // palette after them.
  TDDResult Enter(TDriverOperation operation) const { return m_probe.Enter(operation); }
  void Released(uint32_t objectId) const { m_probe.Released(objectId); }
  void Record(TDisplayEventKind kind) const { m_probe.Record(kind, DisplayPalette()); }

  // The primary's palette entries, all black when it has none.
  const TPalette& DisplayPalette() const;
  // Shows the primary's front buffer through the display's palette, unless it is lost.
  void Present() const;
  // The primary's palette holds these entries.
  bool IsDisplayPalette(const TPalette& entries) const;

  // Every living surface of the device, listed by its constructor and destructor.
  void AddSurface(TListedSurface* surface);
  void RemoveSurface(TListedSurface* surface);
  void LoseSurfaces() override;

 private:
  TDriverProbe& m_probe;
  std::mutex m_surfacesMutex;  // the probe may lose surfaces from another thread
  std::unordered_set<TListedSurface*> m_surfaces;  // a library may bring many thousands
};

uint32_t NewObjectId();

// The reference count of every driver object and the display state it shares. An object
// starts with one reference; Release (the interface call) is reported to the probe and drops
// one; the last one deletes the object. AddReference and DropReference are the driver's own
// references (a primary holding its palette) and are not reported.
template <class Interface>
class TRefCounted : public Interface {
 public:
  uint32_t Release() override {
    m_state->Released(m_id);
    return LivesWithItsOwner() ? 1 : DropReference();
  }
  uint32_t ObjectId() const override { return m_id; }
  void AddReference() { ++m_references; }
  // Returns the references left.
  uint32_t DropReference() {
    const uint32_t left = --m_references;
    if (left == 0) delete this;
    return left;
  }

 protected:
  explicit TRefCounted(std::shared_ptr<TDisplayState> state) : m_state(std::move(state)) {}
  ~TRefCounted() override = default;
  // An object its owner destroys (a back buffer): Release is counted and does nothing else.
  virtual bool LivesWithItsOwner() const { return false; }

  const std::shared_ptr<TDisplayState> m_state;

 private:
  const uint32_t m_id = NewObjectId();
  uint32_t m_references = 1;
};

}  // namespace platform
}  // namespace quorvane

/// @file
/// What a scope holds of a surface: its pixels locked, or its canvas's device context. Each is
/// taken when the scope's object is made and given back when it goes, however the scope ends,
/// so no caller pairs Lock with Unlock or a drawing with Release by hand.
#pragma once

#include <cstdint>

#include "quorvane/engine/surface/surface.h"
#include "quorvane/engine/surface/surface_canvas.h"

namespace quorvane {

/// The whole surface locked for the object's life. Pixels() is nullptr when the driver refused
/// the lock; the surface is then not locked and nothing is raised.
class TLockedSurface {
 public:
  /// Locks surface, which must outlive this object.
  explicit TLockedSurface(TDGCSurface& surface) : m_surface(surface), m_pixels(surface.Lock()) {}
  /// Unlocks the surface if the lock was taken.
  ~TLockedSurface() { m_surface.Unlock(); }
  TLockedSurface(const TLockedSurface&) = delete;
  TLockedSurface& operator=(const TLockedSurface&) = delete;

  /// Pixel (x, y) is at Pixels() + y * the surface's Pitch() + x.
  uint8_t* Pixels() const { return m_pixels; }

 private:
  TDGCSurface& m_surface;
  uint8_t* m_pixels;
};

/// The surface's canvas for the object's life. Its first drawing borrows the surface's device
/// context; the end of the scope gives it back, so the blits and the flip after the scope find
/// the surface free. Font and brush settings stay with the canvas.
class TScopedCanvas {
 public:
  /// Holds surface's canvas, which must outlive this object; takes no device context yet.
  explicit TScopedCanvas(TDGCSurface& surface) : m_canvas(*surface.Canvas()) {}
  /// Gives the canvas's device context back, if one was borrowed.
  ~TScopedCanvas() { m_canvas.Release(); }
  TScopedCanvas(const TScopedCanvas&) = delete;
  TScopedCanvas& operator=(const TScopedCanvas&) = delete;

  /// The canvas.
  TDGCCanvas& operator*() const { return m_canvas; }
  /// The canvas's members.
  TDGCCanvas* operator->() const { return &m_canvas; }

 private:
  TDGCCanvas& m_canvas;
};

}  // namespace quorvane

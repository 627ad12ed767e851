/// @file
/// TCanvas: drawing on a device context with a font and a brush. A canvas gets its device
/// context on demand: every operation that needs one while none is held first calls the
/// virtual CreateHandle, through which a derived canvas borrows one.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "quorvane/platform/display/device_context.h"
#include "quorvane/platform/framework/classes.h"
#include "quorvane/platform/framework/graphics.h"

namespace quorvane {
inline namespace platform {

/// Drawing on a device context with a font and a brush: text, in the platform's bitmap font.
/// A canvas gets its device context on demand through CreateHandle; it owns its font and
/// brush, never the device context.
class TCanvas : public TPersistent {
 public:
  QUORVANE_CLASS_NAME(TCanvas)

  /// A canvas with no device context, the default font and a solid white brush.
  TCanvas() = default;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  /// The font TextOut writes in; its Color is the text's colour.
  TFont& Font() { return m_font; }
  /// The brush TextOut fills the text's box with while its Style is bsSolid.
  TBrush& Brush() { return m_brush; }

  /// The device context, taken through CreateHandle when none is held; EInvalidOperation
  /// "Canvas does not allow drawing" when there is still none.
  TDeviceContext* Handle();
  /// Draws on dc from now on; nullptr lets go of the current one (font and brush stay).
  void SetHandle(TDeviceContext* dc) { m_handle = dc; }
  /// Whether a device context is held.
  bool HandleAllocated() const { return m_handle != nullptr; }

  /// Writes text with its top-left corner at (x, y) in the font's colour, over a box in the
  /// brush's colour while the brush is solid. Both colours become the nearest entry of the
  /// device context's palette; pixels outside the device context are left out.
  void TextOut(int32_t x, int32_t y, std::string_view text);
  /// The width and height TextOut gives text: the sum of its glyphs' advances, one line.
  int64_t TextWidth(std::string_view text) const;
  /// The height TextOut gives text: the font's line height.
  int32_t TextHeight(std::string_view text) const;

 protected:
  /// Called when an operation needs a device context and none is held; a canvas that can get
  /// one sets it with SetHandle. The plain canvas has none to give.
  virtual void CreateHandle() {}

 private:
  /// The palette indices of the last two colours looked up, kept while the palette they were
  /// found in stays the same: comparing the palette costs a tenth of searching it, and a frame's
  /// text asks for the same two colours every time.
  class TNearestIndexMemo {
   public:
    /// Forgets the indices found when palette differs from the one they were found in.
    void UsePalette(const TPalette& palette);
    /// The nearest index to color in the palette last given to UsePalette.
    uint8_t Find(TColor color);

   private:
    struct TEntry {
      TColor Color;
      uint8_t Index;
    };
    TPalette m_palette{};
    std::array<TEntry, 2> m_entries{};
    int m_count = 0;  ///< entries found in m_palette
    int m_next = 0;   ///< the entry a new colour replaces
  };

  TFont m_font;
  TBrush m_brush;
  TDeviceContext* m_handle = nullptr;
  TNearestIndexMemo m_nearest;
};

/// The palette index whose colour is nearest to color (squared RGB distance; the lowest
/// index among equals).
uint8_t NearestPaletteIndex(const TPalette& palette, TColor color);

}  // namespace platform
}  // namespace quorvane

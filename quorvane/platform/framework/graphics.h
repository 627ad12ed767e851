/// @file
/// Colours and fonts as the framework's forms and canvases name them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "quorvane/platform/framework/classes.h"

namespace quorvane {
inline namespace platform {

/// An RGB colour 0x00BBGGRR, or a system colour with the top bit set.
using TColor = int32_t;
constexpr TColor clBlack = 0x000000;   ///< black
constexpr TColor clMaroon = 0x000080;  ///< dark red
constexpr TColor clRed = 0x0000FF;     ///< red
constexpr TColor clYellow = 0x00FFFF;  ///< yellow
constexpr TColor clBlue = 0xFF0000;    ///< blue
constexpr TColor clWhite = 0xFFFFFF;   ///< white
/// The system colour of window text (black).
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
/// The system colour of a button's face (light grey).
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);

/// The RGB value of a colour: system colours become their standard values, the rest stay.
TColor ColorToRGB(TColor color);

/// The colour identifiers stored descriptions use in place of numbers.
const std::vector<std::pair<std::string, int64_t>>& ColorIdentifiers();

/// The styles a font may have, each a bit of TFont::Style.
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

/// What a canvas writes text in. Only Color changes what is drawn: every text is written in
/// the platform's one bitmap font; the rest is stored and read back.
class TFont : public TPersistent {
 public:
  QUORVANE_CLASS_NAME(TFont)

  TColor Color = clWindowText;         ///< the text's colour
  int32_t Height = -11;                ///< the size asked for, as stored descriptions give it
  std::string Name = "MS Sans Serif";  ///< the face asked for, as stored descriptions give it
  uint32_t Style = 0;                  ///< bit per TFontStyle

  void DefinePublished(TPropList& list) override;
  void Assign(const TPersistent* source) override;
};

/// Whether a brush paints.
enum TBrushStyle {
  bsSolid,  ///< paints in its colour
  bsClear   ///< paints nothing
};

/// What a canvas fills with: behind text, a solid brush paints a box in its colour.
class TBrush : public TPersistent {
 public:
  QUORVANE_CLASS_NAME(TBrush)

  TColor Color = clWhite;       ///< the colour a solid brush paints
  TBrushStyle Style = bsSolid;  ///< whether it paints

  void Assign(const TPersistent* source) override;
};

/// A window icon as the bytes of an icon file; stored as the raw property "Data".
class TIcon : public TPersistent {
 public:
  QUORVANE_CLASS_NAME(TIcon)

  std::vector<uint8_t> Data;  ///< the icon file's bytes; empty for no icon
  void DefineProperties(TFiler& filer) override;
};

}  // namespace platform
}  // namespace quorvane

/// @file
/// Colours and fonts as the framework's forms and canvases name them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/framework/classes.h"

namespace platform {

/// An RGB colour 0x00BBGGRR, or a system colour with the top bit set.
using TColor = int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);

/// The RGB value of a colour: system colours become their standard values, the rest stay.
TColor ColorToRGB(TColor color);

/// The colour identifiers stored descriptions use in place of numbers.
const std::vector<std::pair<std::string, int64_t>>& ColorIdentifiers();

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };

class TFont : public TPersistent {
 public:
  QUORVANE_CLASS_NAME(TFont)

  TColor Color = clWindowText;
  int32_t Height = -11;
  std::string Name = "MS Sans Serif";
  uint32_t Style = 0;  ///< bit per TFontStyle

  void DefinePublished(TPropList& list) override;
  void Assign(const TPersistent* source) override;
};

enum TBrushStyle { bsSolid, bsClear };

/// What a canvas fills with: behind text, a solid brush paints a box in its colour.
class TBrush : public TPersistent {
 public:
  QUORVANE_CLASS_NAME(TBrush)

  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;

  void Assign(const TPersistent* source) override;
};

/// A window icon as the bytes of an icon file; stored as the raw property "Data".
class TIcon : public TPersistent {
 public:
  QUORVANE_CLASS_NAME(TIcon)

  std::vector<uint8_t> Data;
  void DefineProperties(TFiler& filer) override;
};

}  // namespace platform

/*
 * Gives fonts, brushes and icons their stored properties and copying, and resolves system colours
 * to RGB. The colour name table here serves the font's Color and is shared with other classes that
 * publish a colour.
 */
#include "quorvane/platform/framework/graphics.h"

namespace quorvane {
inline namespace platform {

const std::vector<std::pair<std::string, int64_t>>& ColorIdentifiers() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  // System colours are negative here: clBtnFace is stored as -2147483633.
  static const std::vector<std::pair<std::string, int64_t>> identifiers = {
      {"clBlack", clBlack},           {"clMaroon", clMaroon},   {"clRed", clRed},
      {"clYellow", clYellow},         {"clBlue", clBlue},       {"clWhite", clWhite},
      {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace},
  };
  return identifiers;
}

// The standard values of the system colours the framework names; 0x80000000 | index.
TColor ColorToRGB(TColor color) {
  // The top bit marks a system colour and is also the sign bit, so plain RGB values are never
  // negative.
  if (color >= 0) return color;
  // The low byte is the index: 0x8000000F gives 0x0F and so 0xC0C0C0. An index not listed becomes
  // black.
  switch (static_cast<uint32_t>(color) & 0xFF) {
    case 0x08: return clBlack;   // clWindowText
    case 0x0F: return 0xC0C0C0;  // clBtnFace
    default: return clBlack;
  }
}

void TFont::DefinePublished(TPropList& list) {
  list.Integer<TFont>(
      "Color", [](TFont& f) -> int64_t { return f.Color; },
      [](TFont& f, int64_t v) { f.Color = static_cast<TColor>(v); }, clWindowText);
  // Applies to the "Color" entry added just before, so nothing may come between them.
  list.Last().Constants = ColorIdentifiers();
  list.Integer<TFont>(
      "Height", [](TFont& f) -> int64_t { return f.Height; },
      [](TFont& f, int64_t v) { f.Height = static_cast<int32_t>(v); });
  list.String<TFont>(
      "Name", [](TFont& f) { return f.Name; }, [](TFont& f, const std::string& v) { f.Name = v; });
  // A name's position is its bit: bold with underline is 1 | 4 = 5.
  list.Set<TFont>(
      "Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"},
      [](TFont& f) -> int64_t { return f.Style; },
      [](TFont& f, int64_t v) { f.Style = static_cast<uint32_t>(v); });
}

void TFont::Assign(const TPersistent* source) {
  // The cast gives null for a null source as well as for another class, and both go to the base
  // class. A new field of TFont must be added to this copy by hand.
  if (const auto* font = dynamic_cast<const TFont*>(source)) {
    Color = font->Color;
    Height = font->Height;
    Name = font->Name;
    Style = font->Style;
    return;
  }
  TPersistent::Assign(source);
}

void TBrush::Assign(const TPersistent* source) {
  if (const auto* brush = dynamic_cast<const TBrush*>(source)) {
    Color = brush->Color;
    Style = brush->Style;
    return;
  }
  TPersistent::Assign(source);
}

void TIcon::DefineProperties(TFiler& filer) {
  filer.DefineBinaryProperty(
      "Data",
      [this](TStream& stream) {
        // No length is read here: everything left in the stream is taken as the icon's bytes,
        // replacing the old ones.
        Data.resize(static_cast<size_t>(stream.Remaining()));
        stream.ReadBuffer(Data.data(), static_cast<int64_t>(Data.size()));
      },
      [this](TStream& stream) {
        stream.WriteBuffer(Data.data(), static_cast<int64_t>(Data.size()));
      },
      !Data.empty());
}

}  // namespace platform
}  // namespace quorvane

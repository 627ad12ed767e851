// Where everything of the paint example is, and what its sprite sheet holds: the program draws
// by it, and its test checks the frames by it.
#pragma once

#include <quorvane/quorvane.h>

#include <array>
#include <cstdint>

namespace paint {

using quorvane::TPaletteEntry;
using quorvane::TRect;

// The palette: the colours to paint with, then the program's own.
constexpr int32_t kColourCount = 8;
constexpr uint8_t kFirstColour = 1;  // kFirstColour + i is colour i
constexpr std::array<TPaletteEntry, kColourCount> kColours = {{
    {.peRed = 20, .peGreen = 20, .peBlue = 24},    // ink
    {.peRed = 220, .peGreen = 40, .peBlue = 50},   // red
    {.peRed = 250, .peGreen = 150, .peBlue = 30},  // orange
    {.peRed = 250, .peGreen = 220, .peBlue = 60},  // yellow
    {.peRed = 60, .peGreen = 170, .peBlue = 70},   // green
    {.peRed = 50, .peGreen = 110, .peBlue = 220},  // blue
    {.peRed = 150, .peGreen = 70, .peBlue = 190},  // violet
    {.peRed = 140, .peGreen = 90, .peBlue = 50},   // brown
}};
constexpr uint8_t kClear = 0;   // the sheet's transparent colour
constexpr uint8_t kPaper = 10;  // what is painted on
constexpr uint8_t kPanel = 11;  // the panel above the paper
constexpr uint8_t kEdge = 12;   // the panel's lower edge and the frames of what is chosen
constexpr TPaletteEntry kPaperColour{.peRed = 246, .peGreen = 242, .peBlue = 230};
constexpr TPaletteEntry kPanelColour{.peRed = 44, .peGreen = 48, .peBlue = 60};
constexpr TPaletteEntry kEdgeColour{.peRed = 255, .peGreen = 255, .peBlue = 255};

// The panel across the top; the paper is the rest.
constexpr int32_t kPanelHeight = 48;

// The swatches, side by side in the panel.
constexpr int32_t kSwatch = 28, kSwatchLeft = 8, kSwatchStep = 34, kSwatchTop = 10;
constexpr TRect SwatchRect(int32_t colour) {
  const int32_t left = kSwatchLeft + colour * kSwatchStep;
  return {left, kSwatchTop, left + kSwatch, kSwatchTop + kSwatch};
}

// The sprite sheet: stickers side by side, then the pointer, each a 32 x 32 cell of one
// picture.
constexpr int32_t kCell = 32, kStickerCount = 4, kPointerCell = kStickerCount;
constexpr int32_t kSheetWidth = kCell * (kStickerCount + 1);
constexpr TRect CellRect(int32_t cell) { return {cell * kCell, 0, (cell + 1) * kCell, kCell}; }
// The pointer's hot spot in its cell: the centre of its cross.
constexpr int32_t kPointerHotSpot = 15;

// The stickers in the panel, after the swatches.
constexpr int32_t kStickerLeft = 300, kStickerStep = 40, kStickerTop = 8;
constexpr TRect StickerRect(int32_t sticker) {
  const int32_t left = kStickerLeft + sticker * kStickerStep;
  return {left, kStickerTop, left + kCell, kStickerTop + kCell};
}

// The chosen swatch or sticker is framed two pixels outside it.
constexpr TRect FrameAround(const TRect& rect) {
  return {rect.Left - 2, rect.Top - 2, rect.Right + 2, rect.Bottom + 2};
}

// The brush's size, as a square of that many pixels a side, shown in the panel in the middle of
// a square of paper.
constexpr int32_t kSmallestBrush = 1, kLargestBrush = 6;
constexpr TRect kBrushWell{462, 14, 478, 30};
constexpr TRect BrushRect(int32_t size) {
  const int32_t left = kBrushWell.Left + (kBrushWell.Width() - size) / 2;
  const int32_t top = kBrushWell.Top + (kBrushWell.Height() - size) / 2;
  return {left, top, left + size, top + size};
}
// The artist's name, written after it.
constexpr int32_t kNameLeft = 490, kNameTop = 17;
constexpr size_t kLongestName = 16;

// The sheet's pixel (x, y) of cell: a sun, a heart, a flower, a ball, then the pointer's cross.
constexpr uint8_t SheetPixel(int32_t cell, int32_t x, int32_t y) {
  const int32_t dx = x - 15, dy = y - 15, round = dx * dx + dy * dy;
  const auto colour = [](int32_t i) { return uint8_t(kFirstColour + i); };
  switch (cell) {
    case 0:  // a sun: a disc with rays
      if (round <= 64) return colour(3);
      if ((dx == 0 || dy == 0 || dx == dy || dx == -dy) && round <= 196) return colour(2);
      return kClear;
    case 1: {  // a heart: two discs over a triangle
      const int32_t left = (x - 10) * (x - 10) + (y - 11) * (y - 11);
      const int32_t right = (x - 20) * (x - 20) + (y - 11) * (y - 11);
      const bool point = y >= 11 && y <= 27 && (x >= 4 + (y - 11)) && (x <= 26 - (y - 11));
      return left <= 36 || right <= 36 || point ? colour(1) : kClear;
    }
    case 2:  // a flower: petals round a yellow heart on a stalk
      if (round <= 9) return colour(3);
      if (((dx - 6) * (dx - 6) + dy * dy <= 16) || ((dx + 6) * (dx + 6) + dy * dy <= 16) ||
          (dx * dx + (dy - 6) * (dy - 6) <= 16) || (dx * dx + (dy + 6) * (dy + 6) <= 16))
        return colour(6);
      return dx == 0 && y > 25 ? colour(4) : kClear;
    case 3:  // a ball: a blue disc with a light spot
      if ((dx + 4) * (dx + 4) + (dy + 4) * (dy + 4) <= 6) return kPaper;
      return round <= 144 ? colour(5) : kClear;
    default:  // the pointer: a cross, ink edged with white, open in the middle
      if ((dx == 0 && dy != 0 && dy >= -8 && dy <= 8) ||
          (dy == 0 && dx != 0 && dx >= -8 && dx <= 8))
        return colour(0);
      if ((dx >= -1 && dx <= 1 && dy >= -9 && dy <= 9 && (dy < -1 || dy > 1)) ||
          (dy >= -1 && dy <= 1 && dx >= -9 && dx <= 9 && (dx < -1 || dx > 1)))
        return kEdge;
      return kClear;
  }
}

}  // namespace paint

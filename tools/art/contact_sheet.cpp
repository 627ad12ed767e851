// PNG output through libpng, RGB, for looking at the art; the asset never depends on it.
#include "tools/art/contact_sheet.h"

#include <algorithm>

#include "quorvane/platform/files/png_file.h"
#include "quorvane/platform/files/staged_file.h"

namespace art {
namespace {

// Turns indexed pictures into RGB pixels and saves them as PNG, either as a grid or as a layered
// frame. Both writers fill a TRgbImage with a background, let Blit look up each index in the
// palette and magnify it, and hand the buffer to Save. All drawing ends in Set, which clips, so
// callers may place pictures partly outside the image. Later drawing covers earlier drawing, which
// makes the order of the Blit calls the depth order.
struct TRgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgb;

  TRgbImage(int w, int h, TPaletteEntry fill)
      : Width(w), Height(h), Rgb(static_cast<size_t>(w) * h * 3) {
    for (size_t i = 0; i < Rgb.size(); i += 3)
      Rgb[i] = fill.peRed, Rgb[i + 1] = fill.peGreen, Rgb[i + 2] = fill.peBlue;
  }
  void Set(int x, int y, TPaletteEntry c) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    size_t i = (static_cast<size_t>(y) * Width + x) * 3;
    Rgb[i] = c.peRed, Rgb[i + 1] = c.peGreen, Rgb[i + 2] = c.peBlue;
  }
};

void Save(const std::string& path, const TRgbImage& image) {
  quorvane::WriteFileAtomically(path, quorvane::EncodeRgbPng(image.Width, image.Height, image.Rgb));
}

// Draws a picture magnified; keyed pictures leave index 0 as it was.
void Blit(TRgbImage& out, const TPalette& palette, const TIndexedImage& p, int left, int top,
          int scale, bool keyed) {
  for (int y = 0; y < p.Height; ++y) {
    for (int x = 0; x < p.Width; ++x) {
      uint8_t v = p.At(x, y);
      if (keyed && v == 0) continue;
      // One counter covers the whole magnified block: at scale 3, k = 5 lands in column 2, row 1
      // of the block.
      for (int k = 0; k < scale * scale; ++k)
        out.Set(left + x * scale + k % scale, top + y * scale + k / scale, palette[v]);
    }
  }
}

}  // namespace

void WriteContactSheet(const std::string& path, const TPalette& palette,
                       const std::vector<TIndexedImage>& pictures, int scale) {
  // The list must not be empty, as back() is read below. With 21 pictures this gives 7 columns;
  // with a single picture it gives 0, and only the right-hand column remains.
  const int columns = std::min(7, static_cast<int>(pictures.size()) - 1), gap = 8 * scale;
  // The last picture (the tall scenery) gets a column of its own on the right.
  int cellW = 0, cellH = 0;
  // The last picture is left out of the cell size, so its height does not stretch every row.
  for (size_t i = 0; i + 1 < pictures.size(); ++i) {
    cellW = std::max(cellW, pictures[i].Width), cellH = std::max(cellH, pictures[i].Height);
  }
  // Rounds up: 20 pictures in 7 columns give 26 / 7 = 3 rows. The test avoids dividing by zero for
  // a single picture.
  const int rows =
      columns > 0 ? (static_cast<int>(pictures.size()) - 1 + columns - 1) / columns : 0;
  const int sheetW = columns * (cellW * scale + gap) + pictures.back().Width * scale + 2 * gap;
  const int sheetH =
      std::max(rows * (cellH * scale + gap), pictures.back().Height * scale) + 2 * gap;
  TRgbImage sheet(sheetW, sheetH, {112, 112, 112});
  const TPaletteEntry frame{128, 128, 128};
  for (size_t i = 0; i < pictures.size(); ++i) {
    const TIndexedImage& p = pictures[i];
    bool last = i + 1 == pictures.size();
    int left = last ? columns * (cellW * scale + gap) + gap
                    : gap + static_cast<int>(i % columns) * (cellW * scale + gap);
    int top = last ? gap : gap + static_cast<int>(i / columns) * (cellH * scale + gap);
    // The frame colour fills the picture's whole rectangle first; the keyed Blit then leaves it
    // visible wherever the index is 0, which shows the picture's true extent.
    for (int y = 0; y < p.Height * scale; ++y) {
      for (int x = 0; x < p.Width * scale; ++x) sheet.Set(left + x, top + y, frame);
    }
    Blit(sheet, palette, p, left, top, scale, true);
  }
  Save(path, sheet);
}

void WriteSceneMock(const std::string& path, const TPalette& palette,
                    const std::vector<TIndexedImage>& pictures, int backdrop, int fighter,
                    int foreground, int scale) {
  TRgbImage frame(640 * scale, 480 * scale, {0, 0, 0});
  const TIndexedImage& back = pictures[backdrop];
  const TIndexedImage& front = pictures[foreground];
  // Starting at a negative offset puts tile seams inside the frame, and Set drops what falls
  // outside. The step is the tile's own size, so a tile with zero width or height would never end
  // these loops.
  for (int y = -13; y < 480; y += back.Height) {
    for (int x = -37; x < 640; x += back.Width)
      Blit(frame, palette, back, x * scale, y * scale, scale, false);
  }
  Blit(frame, palette, pictures[fighter], 260 * scale, 250 * scale, scale, true);
  for (int y = 0; y < 480; y += front.Height) {
    for (int x = 0; x < 640; x += front.Width)
      Blit(frame, palette, front, x * scale, y * scale, scale, true);
  }
  Save(path, frame);
}

}  // namespace art

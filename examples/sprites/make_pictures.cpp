// Draws the sprites example's pictures as indexed PNG files sharing one palette, for
// quorvane-iml to make the image library from: 00-tile.png (the backdrop's tile), 01-ball.png
// and 02-ship.png (sprites, index 0 their colour key). Usage: make_pictures FOLDER
#include <quorvane/platform/files/png_file.h>
#include <quorvane/platform/files/staged_file.h>
#include <quorvane/platform/system/command_line.h>
#include <quorvane/platform/system/run_main.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace quorvane;

namespace {

struct TPicture {
  int32_t Width, Height;
  std::vector<uint8_t> Pixels;
  uint8_t& At(int32_t x, int32_t y) { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
};

// 0 black (the key), 1 to 8 the tile's blues, 16 to 31 the ball's oranges, 32 to 39 the ship's
// greens, 255 white; the rest black.
std::vector<TRgba> Palette() {
  std::vector<TRgba> palette(256, TRgba{.R = 0, .G = 0, .B = 0});
  for (int i = 1; i <= 8; ++i)
    palette[i] = {.R = uint8_t(8 * i), .G = uint8_t(12 * i), .B = uint8_t(40 + 16 * i)};
  for (int i = 0; i < 16; ++i)
    palette[16 + i] = {.R = uint8_t(255 - 6 * i), .G = uint8_t(220 - 12 * i), .B = uint8_t(40)};
  for (int i = 0; i < 8; ++i)
    palette[32 + i] = {.R = uint8_t(20 * i), .G = uint8_t(255 - 16 * i), .B = uint8_t(60)};
  palette[255] = {.R = 255, .G = 255, .B = 255};
  return palette;
}

// A 40 x 40 stone: a lighter face inside a darker mortar line, shaded from its top-left corner.
TPicture Tile() {
  TPicture tile{40, 40, std::vector<uint8_t>(40 * 40)};
  for (int32_t y = 0; y < 40; ++y)
    for (int32_t x = 0; x < 40; ++x)
      tile.At(x, y) = (x < 2 || y < 2) ? 1 : uint8_t(8 - (x + y) / 14);
  return tile;
}

// A 24 x 24 ball, lit from the top left in rings of 16 oranges; outside the disc, the key.
TPicture Ball() {
  TPicture ball{24, 24, std::vector<uint8_t>(24 * 24)};
  for (int32_t y = 0; y < 24; ++y)
    for (int32_t x = 0; x < 24; ++x) {
      const double dx = x - 11.5, dy = y - 11.5;
      if (dx * dx + dy * dy > 11.5 * 11.5) continue;
      const double light = std::hypot(x - 7.0, y - 7.0);  // distance from the highlight
      ball.At(x, y) = uint8_t(16 + std::min(15, int(light * 15 / 22)));
    }
  return ball;
}

// A 32 x 20 ship pointing up: a triangle in greens, white at its tip; outside, the key.
TPicture Ship() {
  TPicture ship{32, 20, std::vector<uint8_t>(32 * 20)};
  for (int32_t y = 0; y < 20; ++y) {
    const int32_t half = y * 16 / 20;
    for (int32_t x = 16 - half; x < 16 + half; ++x)
      ship.At(x, y) = y < 4 ? 255 : uint8_t(32 + y / 3);
  }
  return ship;
}

void Write(const std::string& file, const TPicture& picture, const std::vector<TRgba>& palette) {
  WriteFileAtomically(file,
                      EncodeIndexedPng(picture.Width, picture.Height, picture.Pixels, palette));
}

}  // namespace

int main(int argc, char** argv) {
  return RunMain("make_pictures", "usage: make_pictures FOLDER\n", [&] {
    const std::string folder =
        ParseCommandLine(Arguments(argc, argv), {.MinOperands = 1, .MaxOperands = 1})[0];
    const std::vector<TRgba> palette = Palette();
    Write(folder + "/00-tile.png", Tile(), palette);
    Write(folder + "/01-ball.png", Ball(), palette);
    Write(folder + "/02-ship.png", Ship(), palette);
    return 0;
  });
}

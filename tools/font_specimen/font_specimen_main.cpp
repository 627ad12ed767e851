// quorvane-font-specimen FILE.png: writes a specimen of the canvas's bitmap font, drawn the
// way the game draws text (a surface canvas on the software driver, headless), at 1x and
// magnified 3x below it, so the glyphs can be judged by eye.
#include <memory>
#include <string>
#include <vector>

#include "quorvane/engine/surface/surface.h"
#include "quorvane/engine/surface/surface_scopes.h"
#include "quorvane/platform/backend/headless/headless_backend.h"
#include "quorvane/platform/display/display_driver.h"
#include "quorvane/platform/framework/graphics.h"
#include "quorvane/platform/system/command_line.h"
#include "quorvane/platform/system/run_main.h"

using namespace quorvane;

namespace {

// Magnify spreads every source pixel over kScale columns, so its copy shows the first 720 / 3 =
// 240 columns of the 1x block; text further right appears at 1x only.
constexpr int32_t kWidth = 720;
constexpr int32_t kHeight = 600;
constexpr int32_t kMargin = 6;
constexpr int32_t kScale = 3;

// Indexes of the specimen's palette; yellow and blue sit where the game's palette has them.
constexpr uint8_t kBlack = 0, kGrey = 8, kYellow = 251, kBlue = 252, kWhite = 255;

struct TSpecimenLine {
  const char* Text;
  TColor Ink;
  TColor Paper;
};

// The number of entries also sets the height of the 1x block, which WriteSpecimen works out from
// size().
const std::vector<TSpecimenLine>& Lines() {
  static const std::vector<TSpecimenLine> lines = {
      {"0123456789FPS", clBlack, clWhite},
      {"60FPS", clBlue, clYellow},
      {"1FPS 17FPS 248FPS 1000FPS", clBlue, clYellow},
      {"The quick brown fox jumps over", clBlack, clWhite},
      {"the lazy dog. Sphinx of black", clBlack, clWhite},
      {"quartz, judge my vow! (Jig 42)", clBlack, clWhite},
      {" !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~", clBlack, clWhite},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", clBlack, clWhite},
      {"abcdefghijklmnopqrstuvwxyz", clBlack, clWhite},
  };
  return lines;
}

TPalette SpecimenPalette() {
  // Value-initialised, so entries not set below stay zero.
  TPalette palette{};
  palette[kWhite] = {255, 255, 255, 0};
  palette[kGrey] = {128, 128, 128, 0};
  palette[kYellow] = {255, 255, 0, 0};
  palette[kBlue] = {0, 0, 255, 0};
  palette[kBlack] = {0, 0, 0, 0};
  return palette;
}

void WriteLines(TDGCSurface& surface) {
  // The canvas lives until this function returns, so it is gone before Magnify locks the same
  // surface.
  const TScopedCanvas canvas(surface);
  int32_t y = kMargin;
  for (const TSpecimenLine& line : Lines()) {
    canvas->Font().Color = line.Ink;
    canvas->Brush().Color = line.Paper;
    canvas->TextOut(kMargin, y, line.Text);
    // The line pitch of 16 must match the 16 in WriteSpecimen's call to Magnify, or the copied
    // block would not fit the lines drawn.
    y += 16;
  }
}

// Copies the 1x block (top rows) magnified below it, pixel by pixel through Lock.
void Magnify(TDGCSurface& surface, int32_t sourceHeight) {
  const TLockedSurface locked(surface);
  uint8_t* pixels = locked.Pixels();
  if (!pixels) throw std::runtime_error("the back buffer cannot be locked");
  // Writing starts kMargin rows below the source block, so the copy never overwrites rows it still
  // has to read.
  const int32_t top = sourceHeight + kMargin;
  for (int32_t y = top; y < surface.Height(); ++y)
    for (int32_t x = 0; x < surface.Width(); ++x) {
      // With sourceHeight 150, top is 156, and pixel (100, 200) takes its colour from column 100 /
      // 3 = 33, row 44 / 3 = 14.
      const int32_t sx = x / kScale, sy = (y - top) / kScale;
      pixels[y * surface.Pitch() + x] =
          sy < sourceHeight ? pixels[sy * surface.Pitch() + sx] : kGrey;
    }
}

void WriteSpecimen(const std::string& fileName) {
  THeadlessBackend backend;
  // Installed before DirectDrawCreate, and declared after the backend so that it is destroyed
  // before it.
  const TBackendInstallation installed(backend);
  IDirectDraw* dd = nullptr;
  if (DirectDrawCreate(&dd) != DD_OK) throw std::runtime_error("no display driver");
  dd->SetCooperativeLevel(1, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
  // At 8 bits a pixel each byte is a palette index, which Magnify relies on when it copies bytes
  // and writes kGrey.
  dd->SetDisplayMode(kWidth, kHeight, 8);
  {
    // The inner block destroys both surfaces before dd is released.
    auto primary = TDGCSurface::CreatePrimary(dd);
    auto back = TDGCSurface::CreateBackBuffer(*primary);
    const TPalette entries = SpecimenPalette();
    IDirectDrawPalette* palette = nullptr;
    dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries.data(), &palette);
    primary->DDSurface()->SetPalette(palette);
    back->Erase(kGrey);
    WriteLines(*back);
    // Nine lines give 6 + 16 * 9 = 150 source rows.
    Magnify(*back, kMargin + 16 * int32_t(Lines().size()));
    // The drawing is all in the back buffer, so it has to be flipped to the primary before the
    // frame is written.
    primary->DDSurface()->Flip(nullptr, DDFLIP_WAIT);
    backend.DisplayOutput().WriteFrame(fileName);
    palette->Release();
  }
  dd->Release();
}

}  // namespace

int main(int argc, char** argv) {
  return RunMain("quorvane-font-specimen", "usage: quorvane-font-specimen FILE.png\n", [&] {
    const std::vector<std::string> file = ParseCommandLine(
        Arguments(argc, argv), {.MinOperands = 1, .MaxOperands = 1, .AnswersRequests = false});
    WriteSpecimen(file[0]);
    return 0;
  });
}

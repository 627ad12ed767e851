// A surface's draw of sprite-sheet cells and its filled rectangles, through TDGCSurface on the
// software driver, next to SDL2 doing the same work on 8-bit surfaces from the same bytes
// (SDL_BlitSurface with a source rectangle, plain and with a colour key, with and without
// RLE; SDL_FillRect), and to memcpy and memset of the bytes written, in one piece and row by
// row in the same shape. Cells are drawn all over the screen, those of the first row and
// column cut by its edges. SurfaceOn/<set> runs the surface on each set of blit loops this
// processor runs. Compare ratios within one run only; on a shared machine add
// --benchmark_enable_random_interleaving=true.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/copy_baselines.h"
#include "bench/sdl_indexed.h"
#include "quorvane/engine/surface/surface.h"
#include "quorvane/engine/surface/surface_scopes.h"
#include "quorvane/platform/display/blit_loops.h"
#include "quorvane/platform/display/display_driver.h"

using namespace quorvane;

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr uint8_t kKey = 0;

// A sheet of Columns x Rows cells, each drawn once per frame at its place on the screen.
struct TSheet {
  std::string Name;
  int CellWidth, CellHeight, Columns, Rows;
  bool Keyed;

  int Width() const { return CellWidth * Columns; }
  int Height() const { return CellHeight * Rows; }
  int Cells() const { return Columns * Rows; }
  TRect Cell(int index) const {
    const int32_t left = index % Columns * CellWidth, top = index / Columns * CellHeight;
    return {left, top, left + CellWidth, top + CellHeight};
  }
  // Cells spread over the screen on a grid of steps a little wider than a cell, starting left
  // of and above the screen so that the first row and column are cut.
  void Place(int index, int32_t& x, int32_t& y) const {
    const int perRow = kScreenWidth / (CellWidth + 8) + 1;
    x = -CellWidth / 3 + index % perRow * (CellWidth + 8);
    y = -CellHeight / 4 + index / perRow % (kScreenHeight / CellHeight + 1) * (CellHeight + 4);
  }
  // The pixels each frame writes: the cells' parts on the screen.
  int64_t Bytes() const {
    int64_t bytes = 0;
    const TRect screen{0, 0, kScreenWidth, kScreenHeight};
    for (int i = 0; i < Cells(); ++i) {
      int32_t x, y;
      Place(i, x, y);
      const TRect on = Bounds(x, y, CellWidth, CellHeight).Intersected(screen);
      if (!on.IsEmpty()) bytes += int64_t(on.Width()) * on.Height();
    }
    return bytes;
  }
  // Every cell's rows hold one opaque run of half the cell's width at a varying place, as
  // sprites have them; the rest is the key. Opaque sheets have no key pixel.
  std::vector<uint8_t> Pixels() const {
    std::mt19937 random(5);
    std::vector<uint8_t> pixels(size_t(Width()) * Height());
    for (uint8_t& pixel : pixels) pixel = uint8_t(1 + random() % 255);
    for (int y = 0; y < Height() && Keyed; ++y)
      for (int column = 0; column < Columns; ++column) {
        uint8_t* cell = pixels.data() + size_t(y) * Width() + column * CellWidth;
        const int start = int(random() % (CellWidth / 2 + 1));
        for (int x = 0; x < CellWidth; ++x)
          if (x < start || x >= start + CellWidth / 2) cell[x] = kKey;
      }
    return pixels;
  }
};

const TSheet kSheets[] = {
    {"Cells64x64of8x4", 64, 64, 8, 4, true},
    {"Cells135x165of4x2", 135, 165, 4, 2, true},
    {"Cells64x64of8x4", 64, 64, 8, 4, false},
};

// The rectangles filled, on the screen.
struct TFill {
  std::string Name;
  TRect Rect;
  int64_t Bytes() const { return int64_t(Rect.Width()) * Rect.Height(); }
};

const TFill kFills[] = {
    {"Screen640x480", {0, 0, 640, 480}},
    {"Rect300x200", {101, 75, 401, 275}},
    {"Bar640x20", {0, 460, 640, 480}},
    {"Rect40x30", {300, 200, 340, 230}},
};

// ---- the engine: TDGCSurface on the software driver ----

struct TEngine {
  IDirectDraw* Device = nullptr;
  std::unique_ptr<TDGCSurface> Screen;

  TEngine() {
    DirectDrawCreate(&Device);
    Screen = TDGCSurface::CreateOffscreen(Device, kScreenWidth, kScreenHeight);
  }
  ~TEngine() {
    Screen.reset();
    Device->Release();
  }
  std::unique_ptr<TDGCSurface> Sheet(const TSheet& sheet) {
    auto surface = TDGCSurface::CreateOffscreen(Device, sheet.Width(), sheet.Height());
    const std::vector<uint8_t> pixels = sheet.Pixels();
    {
      const TLockedSurface locked(*surface);
      for (int y = 0; y < sheet.Height(); ++y)
        std::memcpy(locked.Pixels() + y * surface->Pitch(), pixels.data() + y * sheet.Width(),
                    size_t(sheet.Width()));
    }
    surface->SetTransparentColor(kKey);
    return surface;
  }
};

void EngineCells(benchmark::State& state, const TSheet& sheet) {
  TEngine engine;
  auto picture = engine.Sheet(sheet);
  auto frame = [&] {
    for (int i = 0; i < sheet.Cells(); ++i) {
      int32_t x, y;
      sheet.Place(i, x, y);
      engine.Screen->Draw(x, y, *picture, sheet.Cell(i), sheet.Keyed);
    }
  };
  frame();  // keyed sheets' opaque spans are found at their second keyed draw
  for (auto _ : state) {
    frame();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * sheet.Bytes());
}

void EngineFill(benchmark::State& state, const TFill& fill) {
  TEngine engine;
  uint8_t colour = 0;
  for (auto _ : state) {
    engine.Screen->FillRect(fill.Rect, colour++);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * fill.Bytes());
}

// ---- SDL2 on 8-bit surfaces sharing one palette, so a blit copies indexes ----

using sdl_indexed::TSdlScreen;

SDL_Surface* SdlSheet(const TSdlScreen& sdl, const TSheet& sheet, bool rle) {
  const std::vector<uint8_t> pixels = sheet.Pixels();
  return sdl.NewPicture(pixels.data(), sheet.Width(), sheet.Width(), sheet.Height(), sheet.Keyed,
                        rle);
}

void SdlCells(benchmark::State& state, const TSheet& sheet, bool rle) {
  TSdlScreen sdl;
  SDL_Surface* picture = SdlSheet(sdl, sheet, rle);
  for (auto _ : state) {
    for (int i = 0; i < sheet.Cells(); ++i) {
      int32_t x, y;
      sheet.Place(i, x, y);
      const TRect cell = sheet.Cell(i);
      SDL_Rect source{cell.Left, cell.Top, sheet.CellWidth, sheet.CellHeight};
      SDL_Rect dest{x, y, sheet.CellWidth, sheet.CellHeight};
      SDL_BlitSurface(picture, &source, sdl.Screen, &dest);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * sheet.Bytes());
  SDL_FreeSurface(picture);
}

void SdlFill(benchmark::State& state, const TFill& fill) {
  TSdlScreen sdl;
  const SDL_Rect rect{fill.Rect.Left, fill.Rect.Top, fill.Rect.Width(), fill.Rect.Height()};
  uint8_t colour = 0;
  for (auto _ : state) {
    SDL_FillRect(sdl.Screen, &rect, colour++);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * fill.Bytes());
}

// benchmark on the driver's blit loops (the last of the sets), and as SurfaceOn/<set> on each
// set this processor runs.
template <class TCase>
void RegisterOnEveryLoopSet(const std::string& name, void (*run)(benchmark::State&, const TCase&),
                            const TCase& work) {
  benchmark::RegisterBenchmark((name + "Surface").c_str(), run, work);
  for (int set = 0; set < BlitLoopSetCount(); ++set)
    benchmark::RegisterBenchmark((name + "SurfaceOn/" + BlitLoopSet(set).Name).c_str(),
                                 [set, run, &work](benchmark::State& state) {
                                   const TBlitLoops& chosen = BlitLoops();
                                   UseBlitLoops(BlitLoopSet(set));
                                   run(state, work);
                                   UseBlitLoops(chosen);
                                 });
}

// The library memset and memcpy once per row of the same rectangles on a screen-sized buffer:
// the same bytes in the same shape, what rows apart from one another can reach.
void RowMemset(benchmark::State& state, const TFill& fill) {
  std::vector<uint8_t> screen(size_t(kScreenWidth) * kScreenHeight);
  int colour = 0;
  for (auto _ : state) {
    for (int32_t y = fill.Rect.Top; y < fill.Rect.Bottom; ++y) {
      uint8_t* row = screen.data() + y * kScreenWidth + fill.Rect.Left;
      std::memset(row, colour & 0xFF, size_t(fill.Rect.Width()));
      benchmark::DoNotOptimize(row);
    }
    ++colour;
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * fill.Bytes());
}

void RowMemcpy(benchmark::State& state, const TSheet& sheet) {
  const std::vector<uint8_t> pixels = sheet.Pixels();
  std::vector<uint8_t> screen(size_t(kScreenWidth) * kScreenHeight);
  const TRect bounds{0, 0, kScreenWidth, kScreenHeight};
  for (auto _ : state) {
    for (int i = 0; i < sheet.Cells(); ++i) {
      int32_t x, y;
      sheet.Place(i, x, y);
      const TRect on = Bounds(x, y, sheet.CellWidth, sheet.CellHeight).Intersected(bounds);
      if (on.IsEmpty()) continue;
      const TRect cell = sheet.Cell(i);
      for (int32_t row = on.Top; row < on.Bottom; ++row) {
        uint8_t* dest = screen.data() + row * kScreenWidth + on.Left;
        std::memcpy(
            dest, pixels.data() + (cell.Top + row - y) * sheet.Width() + cell.Left + (on.Left - x),
            size_t(on.Width()));
        benchmark::DoNotOptimize(dest);
      }
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * sheet.Bytes());
}

const bool kRegistered = [] {
  for (const TSheet& sheet : kSheets) {
    const std::string name = std::string(sheet.Keyed ? "KeyedCells/" : "Cells/") + sheet.Name + "/";
    RegisterOnEveryLoopSet(name, EngineCells, sheet);
    benchmark::RegisterBenchmark((name + "Sdl").c_str(), SdlCells, sheet, false);
    if (sheet.Keyed) benchmark::RegisterBenchmark((name + "SdlRle").c_str(), SdlCells, sheet, true);
    benchmark::RegisterBenchmark((name + "Memcpy").c_str(), copy_baselines::Memcpy, sheet.Bytes());
    benchmark::RegisterBenchmark((name + "RowMemcpy").c_str(), RowMemcpy, sheet);
  }
  for (const TFill& fill : kFills) {
    const std::string name = "FillRect/" + fill.Name + "/";
    RegisterOnEveryLoopSet(name, EngineFill, fill);
    benchmark::RegisterBenchmark((name + "SdlFillRect").c_str(), SdlFill, fill);
    benchmark::RegisterBenchmark((name + "Memset").c_str(), copy_baselines::Memset, fill.Bytes());
    benchmark::RegisterBenchmark((name + "RowMemset").c_str(), RowMemset, fill);
  }
  return true;
}();

}  // namespace

BENCHMARK_MAIN();

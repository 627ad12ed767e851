// Presenting a 640 x 480 8-bit frame scaled 1x, 2x and 3x into a window: the presenter's
// lookup-and-widen into the window surface, next to SDL2's two ordinary ways: a converting
// blit to 32 bits and then a scaled blit onto the window surface, or a texture upload and a
// scaled copy on the renderer. SDL2 refuses a scaled blit straight from 8 to 32 bits.
//
// On SDL's dummy video driver (the default here) only the CPU's work is measured. Run with
// SDL_VIDEODRIVER=x11 and DISPLAY set (Xvfb) to add the transport to the X server, where the
// renderer is OpenGL if the X server offers it; SDL_RENDER_DRIVER picks another renderer.
// Add SDL_FRAMEBUFFER_ACCELERATION=0, as the presenter sets it without a GPU, or SDL shows
// the window surface through a texture on that renderer (Mesa's llvmpipe under Xvfb).
// Every benchmark sets the palette each frame, as a fade does. Compare ratios within one run.
//
// At window sizes the whole factor fills badly, the presenters' crisp largest size is measured
// against the whole factor in the same window: the window's own pixels through the presenter
// itself, and the renderer's way (the texture copied onto a target texture of the next whole
// factor, filtered down linearly) next to its plain scaled copy.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "quorvane/platform/backend/sdl/sdl_presenter.h"
#include "quorvane/platform/display/palette_scaler.h"

using namespace quorvane;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kPitch = 704;  // the software driver's pitch: the width rounded up to 64

struct TFrame {
  std::vector<uint8_t> Pixels = std::vector<uint8_t>(size_t(kPitch) * kHeight);
  SDL_Color Palette[256];

  TFrame() {
    std::mt19937 random(7);
    for (uint8_t& pixel : Pixels) pixel = uint8_t(random());
    for (SDL_Color& colour : Palette)
      colour = {uint8_t(random()), uint8_t(random()), uint8_t(random()), 255};
  }
};

const TFrame& Frame() {
  static const TFrame frame;
  return frame;
}

// SDL's video, started once for the whole run: the dummy driver unless one is named.
bool StartVideo() {
  static const bool started = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  }();
  return started;
}

// A window of factor x the frame's size, or of width x height, destroyed at the end of the
// benchmark.
struct TBenchWindow {
  SDL_Window* Window = nullptr;
  explicit TBenchWindow(int factor) : TBenchWindow(kWidth * factor, kHeight * factor) {}
  TBenchWindow(int width, int height) {
    if (StartVideo()) Window = SDL_CreateWindow("bench", 0, 0, width, height, 0);
  }
  ~TBenchWindow() {
    if (Window) SDL_DestroyWindow(Window);
  }
};

// The window with a renderer and a frame-sized streaming texture that the renderer scales by
// nearest neighbour; Renderer is nullptr when SDL cannot make one.
struct TBenchRenderer {
  TBenchWindow Window;
  SDL_Renderer* Renderer = nullptr;
  SDL_Texture* Texture = nullptr;
  SDL_Rect Dest;

  explicit TBenchRenderer(int factor) : TBenchRenderer(kWidth * factor, kHeight * factor) {}
  TBenchRenderer(int width, int height) : Window(width, height), Dest{0, 0, width, height} {
    if (Window.Window) Renderer = SDL_CreateRenderer(Window.Window, -1, 0);
    if (!Renderer) return;
    Texture = SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                kWidth, kHeight);
    SDL_SetTextureScaleMode(Texture, SDL_ScaleModeNearest);
  }
  ~TBenchRenderer() {
    if (Texture) SDL_DestroyTexture(Texture);
    if (Renderer) SDL_DestroyRenderer(Renderer);
  }
  // Labels the benchmark with the renderer's name; false (and the benchmark skipped) when
  // there is no renderer.
  bool Label(benchmark::State& state) const {
    if (!Renderer) {
      state.SkipWithError(SDL_GetError());
      return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(Renderer, &info);
    state.SetLabel(info.name);
    return true;
  }
  // The texture scaled onto the window, shown.
  void Present() {
    SDL_RenderCopy(Renderer, Texture, nullptr, &Dest);
    SDL_RenderPresent(Renderer);
  }
};

void CountFrames(benchmark::State& state) {
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Presenter(benchmark::State& state) {
  const int factor = int(state.range(0));
  TBenchWindow bench(factor);
  SDL_Surface* surface = bench.Window ? SDL_GetWindowSurface(bench.Window) : nullptr;
  if (surface == nullptr) return state.SkipWithError(SDL_GetError());
  const TFrame& frame = Frame();
  TPaletteLookup lookup;
  for (auto _ : state) {
    for (int i = 0; i < 256; ++i) {
      const SDL_Color& c = frame.Palette[i];
      lookup[i] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
    }
    ScaleThroughPalette(
        {.Pixels = frame.Pixels.data(), .Width = kWidth, .Height = kHeight, .Pitch = kPitch},
        lookup,
        {.Pixels = static_cast<uint32_t*>(surface->pixels),
         .Pitch = surface->pitch,
         .Factor = factor});
    SDL_UpdateWindowSurface(bench.Window);
  }
  CountFrames(state);
}

// The frame as an 8-bit SDL surface over the same bytes, and its 32-bit copy in the format
// it is shown in (a scaled blit between two formats would take SDL's slow general path).
struct TSdlFrame {
  SDL_Surface* Indexed = nullptr;
  SDL_Surface* Converted = nullptr;
  explicit TSdlFrame(uint32_t format) {
    Indexed =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(Frame().Pixels.data()), kWidth,
                                           kHeight, 8, kPitch, SDL_PIXELFORMAT_INDEX8);
    Converted = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, format);
  }
  ~TSdlFrame() {
    SDL_FreeSurface(Indexed);
    SDL_FreeSurface(Converted);
  }
  // The palette set and the converting blit, as every SDL2 way starts.
  void Convert() {
    SDL_SetPaletteColors(Indexed->format->palette, Frame().Palette, 0, 256);
    SDL_BlitSurface(Indexed, nullptr, Converted, nullptr);
  }
};

void BM_SdlConvertThenBlitScaled(benchmark::State& state) {
  const int factor = int(state.range(0));
  TBenchWindow bench(factor);
  SDL_Surface* surface = bench.Window ? SDL_GetWindowSurface(bench.Window) : nullptr;
  if (surface == nullptr) return state.SkipWithError(SDL_GetError());
  TSdlFrame frame(surface->format->format);
  SDL_Rect dest{0, 0, kWidth * factor, kHeight * factor};
  for (auto _ : state) {
    frame.Convert();
    SDL_BlitScaled(frame.Converted, nullptr, surface, &dest);
    SDL_UpdateWindowSurface(bench.Window);
  }
  CountFrames(state);
}

void BM_SdlConvertThenTextureCopy(benchmark::State& state) {
  TBenchRenderer bench(int(state.range(0)));
  if (!bench.Label(state)) return;
  TSdlFrame frame(SDL_PIXELFORMAT_ARGB8888);
  for (auto _ : state) {
    frame.Convert();
    SDL_UpdateTexture(bench.Texture, nullptr, frame.Converted->pixels, frame.Converted->pitch);
    bench.Present();
  }
  CountFrames(state);
}

// The presenter's lookup at 1x into a streaming texture that the renderer scales: the way
// for a GPU renderer.
void BM_PresenterTextureCopy(benchmark::State& state) {
  TBenchRenderer bench(int(state.range(0)));
  if (!bench.Label(state)) return;
  const TFrame& frame = Frame();
  SDL_PixelFormat* format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
  TPaletteLookup lookup;
  for (auto _ : state) {
    for (int i = 0; i < 256; ++i)
      lookup[i] = SDL_MapRGB(format, frame.Palette[i].r, frame.Palette[i].g, frame.Palette[i].b);
    void* texels = nullptr;
    int pitch = 0;
    SDL_LockTexture(bench.Texture, nullptr, &texels, &pitch);
    ScaleThroughPalette(
        {.Pixels = frame.Pixels.data(), .Width = kWidth, .Height = kHeight, .Pitch = kPitch},
        lookup, {.Pixels = static_cast<uint32_t*>(texels), .Pitch = pitch, .Factor = 1});
    SDL_UnlockTexture(bench.Texture);
    bench.Present();
  }
  SDL_FreeFormat(format);
  CountFrames(state);
}

// The window's own pixels through the presenter at a picture size: 0 the whole factor (the
// way before the other sizes), 1 the largest size.
void BM_PresenterAtSize(benchmark::State& state) {
  TBenchWindow bench(int(state.range(0)), int(state.range(1)));
  if (bench.Window == nullptr) return state.SkipWithError(SDL_GetError());
  const auto size = state.range(2) == 0 ? TPictureSize::Whole : TPictureSize::Fill;
  const std::unique_ptr<TSdlPresenter> presenter = MakeSdlPresenter(bench.Window);
  const TFrame& frame = Frame();
  TPalette palette;
  for (int i = 0; i < 256; ++i)
    palette[i] = {frame.Palette[i].r, frame.Palette[i].g, frame.Palette[i].b, 0};
  const TScaleSource picture{
      .Pixels = frame.Pixels.data(), .Width = kWidth, .Height = kHeight, .Pitch = kPitch};
  for (auto _ : state) presenter->Present(picture, palette, size);
  state.SetLabel(size == TPictureSize::Whole ? "whole" : "largest");
  CountFrames(state);
}

// The renderer's way into a window of width x height: 0 the frame's texture scaled by the
// whole factor, nearest-neighbour; 1 at the largest size, through a target texture of the next
// whole factor filtered down linearly.
void BM_RendererAtSize(benchmark::State& state) {
  const int width = int(state.range(0)), height = int(state.range(1));
  TBenchRenderer bench(width, height);
  if (!bench.Label(state)) return;
  const bool largest = state.range(2) != 0;
  const double scale = std::min(double(width) / kWidth, double(height) / kHeight);
  const int factor = largest ? int(std::ceil(scale)) : int(scale);
  SDL_Texture* enlarged =
      largest ? SDL_CreateTexture(bench.Renderer, SDL_PIXELFORMAT_ARGB8888,
                                  SDL_TEXTUREACCESS_TARGET, kWidth * factor, kHeight * factor)
              : nullptr;
  if (largest && enlarged == nullptr) return state.SkipWithError(SDL_GetError());
  if (enlarged) SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear);
  bench.Dest = largest ? SDL_Rect{0, 0, int(kWidth * scale), int(kHeight * scale)}
                       : SDL_Rect{0, 0, kWidth * factor, kHeight * factor};
  TSdlFrame frame(SDL_PIXELFORMAT_ARGB8888);
  for (auto _ : state) {
    frame.Convert();
    SDL_UpdateTexture(bench.Texture, nullptr, frame.Converted->pixels, frame.Converted->pitch);
    if (enlarged) {
      SDL_SetRenderTarget(bench.Renderer, enlarged);
      SDL_RenderCopy(bench.Renderer, bench.Texture, nullptr, nullptr);
      SDL_SetRenderTarget(bench.Renderer, nullptr);
      SDL_RenderCopy(bench.Renderer, enlarged, nullptr, &bench.Dest);
      SDL_RenderPresent(bench.Renderer);
    } else {
      bench.Present();
    }
  }
  if (enlarged) SDL_DestroyTexture(enlarged);
  CountFrames(state);
}

// Frames per second of real time, which holds the X server's work under Xvfb; CPU time of
// the whole process, which holds a renderer's own threads (Mesa's llvmpipe has some).
#define QUORVANE_PRESENT_BENCHMARK(name) \
  BENCHMARK(name)                        \
      ->DenseRange(1, 3)                 \
      ->Unit(benchmark::kMicrosecond)    \
      ->UseRealTime()                    \
      ->MeasureProcessCPUTime()

QUORVANE_PRESENT_BENCHMARK(BM_Presenter);
QUORVANE_PRESENT_BENCHMARK(BM_SdlConvertThenBlitScaled);
QUORVANE_PRESENT_BENCHMARK(BM_SdlConvertThenTextureCopy);
QUORVANE_PRESENT_BENCHMARK(BM_PresenterTextureCopy);

// Window sizes where the whole factor fills badly: a maximised window on a 1080-line desktop
// (1x against 1.97x), a 1600 x 1300 window (2x against 2.5x), a 1080-line screen (2x against
// 2.25x).
#define QUORVANE_SIZE_BENCHMARK(name)         \
  BENCHMARK(name)                             \
      ->ArgsProduct({{1920}, {947}, {0, 1}})  \
      ->ArgsProduct({{1600}, {1300}, {0, 1}}) \
      ->ArgsProduct({{1920}, {1080}, {0, 1}}) \
      ->Unit(benchmark::kMicrosecond)         \
      ->UseRealTime()                         \
      ->MeasureProcessCPUTime()

QUORVANE_SIZE_BENCHMARK(BM_PresenterAtSize);
QUORVANE_SIZE_BENCHMARK(BM_RendererAtSize);

}  // namespace

BENCHMARK_MAIN();

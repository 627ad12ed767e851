// The game's frame composed through TDGCSurface on the software driver (backdrop tiled
// opaque, the fighter keyed, the overlay tiled keyed, then the frame-rate text on the canvas)
// and by the game itself (TForm1::DGCScreen1Flip on the headless display, no refresh cap),
// next to SDL2's run-length colour-key path composing the same frame from the same bytes, and
// to memcpy of the bytes the frame writes: those it covers (Memcpy) and those it stores when
// keyed copies skip transparent pixels (MemcpyOpaque). The pictures are the game's own
// (assets/images.iml, which the form carries built in). allocs/frame counts heap allocations of
// composed frames. SurfaceOn/<set> composes the frame on each set of blit loops this processor
// runs. Compare ratios within one run; on a shared machine, whose cores run at different
// speeds from one moment to the next, add --benchmark_enable_random_interleaving=true so that
// every case meets the same slow and fast spells.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "bench/copy_baselines.h"
#include "bench/frame_scene.h"
#include "bench/sdl_indexed.h"
#include "game/form1.h"
#include "game/game_state.h"
#include "game/pictures.h"
#include "quorvane/engine/imagelib/image_set.h"
#include "quorvane/engine/surface/surface.h"
#include "quorvane/platform/backend/headless/headless_backend.h"
#include "quorvane/platform/display/blit_loops.h"
#include "quorvane/platform/display/display_driver.h"
#include "quorvane/platform/framework/bitmap_font.h"

using namespace quorvane;
using copy_baselines::Memcpy;

namespace {
std::atomic<int64_t> g_allocations{0};
}

// Counting replacements of the global allocation functions; GCC takes the library's inlined
// allocator calls paired with these for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

using namespace frame_scene;

// The bytes the frame covers: the whole screen twice (backdrop and overlay cover it) and the
// fighter's rectangle. A compare-and-blend keyed copy writes all of them.
int64_t FrameBytes() {
  const ImgHdr fighter = Pictures().Get(Pictures().Fighter);
  return 2 * 640 * 480 + int64_t(fighter.Width) * fighter.Height;
}

// The pixels of a picture that are not the key (0) and land inside the screen when its top-left
// corner is at (left, top).
int64_t OpaqueOnScreen(const ImgHdr& picture, int32_t left, int32_t top) {
  int64_t count = 0;
  for (int32_t y = std::max(0, -top); y < picture.Height && top + y < 480; ++y)
    for (int32_t x = std::max(0, -left); x < picture.Width && left + x < 640; ++x)
      count += picture.Bits[y * RowStride(picture.Width) + x] != 0;
  return count;
}

// The bytes the frame stores when keyed copies write only opaque pixels: the backdrop's whole
// screen, the overlay's and the fighter's opaque pixels, and the frame-rate text's box.
int64_t OpaqueFrameBytes() {
  const ImgHdr overlay = Pictures().Get(OverlayImage);
  const ImgHdr fighter = Pictures().Get(Pictures().Fighter);
  int64_t bytes = 640 * 480 + OpaqueOnScreen(fighter, kFighterX, kFighterY);
  for (int32_t left = 0; left < 640; left += overlay.Width)
    bytes += OpaqueOnScreen(overlay, left, 0);
  return bytes + FontTextWidth("60FPS") * kFontLineHeight;
}

// Heap allocations per call of compose, over a hundred calls.
template <class TCompose>
double AllocationsPerFrame(TCompose compose) {
  constexpr int kCountedFrames = 100;
  const int64_t before = g_allocations;
  for (int i = 0; i < kCountedFrames; ++i) compose();
  return double(g_allocations - before) / kCountedFrames;
}

// Times compose, a frame each call, after two untimed calls: keyed pictures' opaque spans are
// found at their second blit. Counts allocations per frame too.
template <class TCompose>
void MeasureFrames(benchmark::State& state, TCompose compose) {
  compose();
  compose();
  state.counters["allocs/frame"] = AllocationsPerFrame(compose);
  for (auto _ : state) {
    compose();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * FrameBytes());
}

void EngineFrame(benchmark::State& state) {
  TEngineFrame frame;
  MeasureFrames(state, [&] { frame.Compose(); });
}

// ---- the game's own frame: the main form on the headless display ----

// The form made from its stored description, shown and activated, so that its screen is open
// and faded in; the fighter and the backdrop stand where the other cases put them.
struct TGameForm {
  THeadlessBackend Backend;
  const TBackendInstallation Installed{Backend};

  TGameForm() {
    Application = new TApplication();
    RegisterGameClasses();
    Application->CreateForm(Form1);
    Form1->Show();
    Backend.Push({TBackendEvent::Activate});
    Application->ProcessMessages();
    GameState.Sprite = int16_t(Pictures().Fighter);
    GameState.X = kFighterX;
    GameState.Y = kFighterY;
    GameState.JumpHeight = 0;
    GameState.FramesPerSecond = 60;
  }
  ~TGameForm() {
    Free(Application);
    Form1 = nullptr;
  }
  // The frame composing moves the backdrop on; every measured frame starts from the same place.
  static void HoldBackdrop() {
    GameState.ScrollX = kScrollX;
    GameState.ScrollY = kScrollY;
  }
};

// DGCScreen1Flip alone: the frame composed into the back surface.
void FormFrame(benchmark::State& state) {
  TGameForm game;
  MeasureFrames(state, [] {
    TGameForm::HoldBackdrop();
    Form1->DGCScreen1Flip(nullptr);
  });
}

// A turn of the idle loop as the game runs it: DGCScreen1Flip, then the screen's flip, which
// hands the picture to the headless display (a copy of the front surface, kept for capture).
// The headless driver probe records every flip, so its record's growth shows in allocs/frame.
void FormFrameAndFlip(benchmark::State& state) {
  TGameForm game;
  MeasureFrames(state, [] {
    TGameForm::HoldBackdrop();
    Application->Idle();
  });
}

// ---- SDL2, run-length encoded colour keys, on 8-bit surfaces sharing the palette ----

struct TSdlFrame {
  sdl_indexed::TSdlScreen Sdl;
  SDL_Surface* const Screen = Sdl.Screen;
  std::vector<SDL_Surface*> Images;

  TSdlFrame() {
    Images.push_back(Picture(BackdropImage, false));
    Images.push_back(Picture(Pictures().Fighter, true));
    Images.push_back(Picture(OverlayImage, true));
  }
  ~TSdlFrame() {
    for (SDL_Surface* image : Images) SDL_FreeSurface(image);
  }
  SDL_Surface* Picture(int index, bool keyed) {
    const ImgHdr hdr = Pictures().Get(index);
    return Sdl.NewPicture(hdr.Bits, RowStride(hdr.Width), hdr.Width, hdr.Height, keyed, keyed);
  }
  void Tile(SDL_Surface* image, int32_t x, int32_t y) {
    for (int32_t row = y; row < 480; row += image->h)
      for (int32_t column = x; column < 640; column += image->w) {
        SDL_Rect dest{column, row, image->w, image->h};
        SDL_BlitSurface(image, nullptr, Screen, &dest);
      }
  }
  void Compose() {
    Tile(Images[0], -kScrollX, -kScrollY);
    SDL_Rect fighter{kFighterX, kFighterY, Images[1]->w, Images[1]->h};
    SDL_BlitSurface(Images[1], nullptr, Screen, &fighter);
    Tile(Images[2], 0, 0);
  }
};

void SdlRleFrame(benchmark::State& state) {
  TSdlFrame frame;
  frame.Compose();
  for (auto _ : state) {
    frame.Compose();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * FrameBytes());
}

}  // namespace

BENCHMARK(FormFrame)->Name("GameFrame/Form1Flip");
BENCHMARK(FormFrameAndFlip)->Name("GameFrame/Form1FlipAndShow");
BENCHMARK(EngineFrame)->Name("GameFrame/Surface");
// The same frame on each set of blit loops this processor runs, the one the driver chose
// among them.
const bool kEachLoopSetRegistered = [] {
  for (int set = 0; set < BlitLoopSetCount(); ++set) {
    const std::string name = std::string("GameFrame/SurfaceOn/") + BlitLoopSet(set).Name;
    benchmark::RegisterBenchmark(name.c_str(), [set](benchmark::State& state) {
      const TBlitLoops& chosen = BlitLoops();
      UseBlitLoops(BlitLoopSet(set));
      EngineFrame(state);
      UseBlitLoops(chosen);
    });
  }
  return true;
}();
BENCHMARK(SdlRleFrame)->Name("GameFrame/SdlKeyRle");
BENCHMARK_CAPTURE(Memcpy, covered, FrameBytes())->Name("GameFrame/Memcpy");
BENCHMARK_CAPTURE(Memcpy, stored, OpaqueFrameBytes())->Name("GameFrame/MemcpyOpaque");

BENCHMARK_MAIN();

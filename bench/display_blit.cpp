// The software driver's hot path on the game's frame: colour fill, plain fast blit and
// colour-key blit, each timed next to memcpy of the same bytes and to SDL2's SDL_BlitSurface
// doing the same work on 8-bit surfaces (colour key with and without RLE). Compare ratios
// within one run only.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/copy_baselines.h"
#include "bench/sdl_indexed.h"
#include "quorvane/platform/display/blit_loops.h"
#include "quorvane/platform/display/display_driver.h"

using namespace quorvane;
using copy_baselines::Memcpy;
using copy_baselines::Memset;

namespace {

// Builds a few seeded 8-bit pictures and lists of the places to draw them, then times the software
// driver, SDL2 and plain memory loops drawing them to a 640x480 screen. A TScene joins a picture's
// size and layout with its placements, which Scenes works out once, so the benchmarks of a scene
// draw the same pixels at the same places. Each benchmark makes its surfaces or buffers before the
// timed loop and reports bytes from the visible area alone, which makes the rates comparable.
// RegisterAll must run before the benchmarks are started, as main does.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// The transparent index. MakePicture keeps it out of opaque pixels, and NewPicture and BlendLoop
// hand it on as the colour key.
constexpr uint8_t kKey = 0;

enum class TLayout { Opaque, Runs, Scattered };

// Pixels of a picture: opaque, half transparent in one run per row (as sprites have them:
// an opaque span of half the width at a varying place), or half transparent scattered.
std::vector<uint8_t> MakePicture(int width, int height, TLayout layout, uint32_t seed) {
  // The callers all pass seed 5, and mt19937 gives the same sequence for the same seed, so the
  // driver, the loops and SDL get identical pixels for a scene.
  std::mt19937 random(seed);
  std::vector<uint8_t> pixels(size_t(width) * height);
  // The values run from 1 to 255, so no pixel equals kKey until a layout below punches holes. An
  // opaque picture therefore has no transparent pixel at all.
  for (uint8_t& pixel : pixels) pixel = uint8_t(1 + random() % 255);
  for (int y = 0; y < height && layout != TLayout::Opaque; ++y) {
    uint8_t* row = pixels.data() + size_t(y) * width;
    if (layout == TLayout::Scattered) {
      for (int x = 0; x < width; ++x)
        if (random() % 2) row[x] = kKey;
      continue;
    }
    // The start lies between 0 and width / 2, so the opaque span always fits in the row. At width
    // 135 the span is 67 pixels and starts at 67 at the latest, ending before column 134.
    const int start = int(random() % (width / 2 + 1));
    for (int x = 0; x < width; ++x)
      if (x < start || x >= start + width / 2) row[x] = kKey;
  }
  return pixels;
}

// Holds the same drawing in two forms: X and Y uncut for SDL, which clips by itself, and Source
// with DestX and DestY already cut for the driver and the raw loops.
struct TPlacement {
  int32_t X, Y;  // where the picture's top-left pixel goes, possibly off the screen
  TRect Source;  // the part inside the screen, in the picture's coordinates
  int32_t DestX, DestY;
};

// The picture at (x, y), cut to the screen as the engine's Draw cuts it.
bool Place(int32_t x, int32_t y, int width, int height, TPlacement& placement) {
  const TRect screen{0, 0, kScreenWidth, kScreenHeight};
  const TRect visible = Bounds(x, y, width, height).Intersected(screen);
  // A picture wholly off the screen leaves placement unwritten, so it may be used only after a
  // true result.
  if (visible.IsEmpty()) return false;
  // Subtracting the picture's origin turns screen coordinates into picture coordinates. For the
  // 135x165 sprite at (-67, 200) the visible part is columns 0 to 68 and rows 200 to 365, which
  // gives Source {67, 0, 135, 165} and the destination (0, 200).
  placement = {x,
               y,
               {visible.Left - x, visible.Top - y, visible.Right - x, visible.Bottom - y},
               visible.Left,
               visible.Top};
  return true;
}

// Steps by the picture's size from the offset to the right and bottom edges; width and height must
// be positive or the loops would not advance. With 118x174 at (-37, -91) the columns start at -37,
// 81, 199, 317, 435 and 553 and the rows at -91, 83, 257 and 431, so there are 24 tiles.
std::vector<TPlacement> Tiled(int width, int height, int32_t offsetX, int32_t offsetY) {
  std::vector<TPlacement> placements;
  for (int32_t y = offsetY; y < kScreenHeight; y += height)
    for (int32_t x = offsetX; x < kScreenWidth; x += width) {
      TPlacement placement;
      if (Place(x, y, width, height, placement)) placements.push_back(placement);
    }
  return placements;
}

// One picture drawn at a list of places; the unit every benchmark times.
struct TScene {
  std::string Name;
  int Width, Height;
  TLayout Layout;
  std::vector<TPlacement> Placements;

  // Counts the visible pixels, one byte each, transparent ones included, so a keyed blit is
  // credited for pixels it reads and skips. The cut sprite counts 68 * 165 = 11,220 bytes, not 135
  // * 165 = 22,275.
  int64_t Bytes() const {
    int64_t bytes = 0;
    for (const TPlacement& p : Placements) bytes += int64_t(p.Source.Width()) * p.Source.Height();
    return bytes;
  }
};

// RegisterAll picks the parts of the frame from this list by position (3, 4, 6 and 7), so add new
// scenes at the end or change those indexes too. The results of Place are not checked here because
// the three fixed positions all touch the screen.
std::vector<TScene> Scenes() {
  TPlacement sprite;
  Place(250, 200, 135, 165, sprite);
  TPlacement full;
  Place(0, 0, kScreenWidth, kScreenHeight, full);
  TPlacement cutSprite;  // half off the screen's left edge: the driver cuts opaque spans
  Place(-67, 200, 135, 165, cutSprite);
  return {
      {"Screen640x480/opaque", 640, 480, TLayout::Opaque, {full}},
      {"Screen640x480/runs", 640, 480, TLayout::Runs, {full}},
      {"Screen640x480/scattered", 640, 480, TLayout::Scattered, {full}},
      {"Backdrop118x174tiled/opaque", 118, 174, TLayout::Opaque, Tiled(118, 174, -37, -91)},
      {"Sprite135x165/runs", 135, 165, TLayout::Runs, {sprite}},
      {"Sprite135x165/scattered", 135, 165, TLayout::Scattered, {sprite}},
      {"Overlay192x510tiled/runs", 192, 510, TLayout::Runs, Tiled(192, 510, 0, 0)},
      {"Overlay192x510tiled/scattered", 192, 510, TLayout::Scattered, Tiled(192, 510, 0, 0)},
      {"SpriteCut135x165/runs", 135, 165, TLayout::Runs, {cutSprite}},
  };
}

// ---- the software driver ----

struct TDriver {
  IDirectDraw* Device = nullptr;
  IDirectDrawSurface* Screen = nullptr;

  TDriver() {
    DirectDrawCreate(&Device);
    Screen = NewSurface(kScreenWidth, kScreenHeight);
  }
  // The surfaces go before the device that made them. Pictures from NewPicture belong to the
  // caller, who releases them while the driver still exists.
  ~TDriver() {
    Screen->Release();
    Device->Release();
  }
  IDirectDrawSurface* NewSurface(int width, int height) {
    DDSURFACEDESC desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = uint32_t(width);
    desc.dwHeight = uint32_t(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface* surface = nullptr;
    // A benchmark without its surface has nothing to time, so a failure ends the whole program.
    if (Device->CreateSurface(&desc, &surface) != DD_OK) std::abort();
    return surface;
  }
  // Returns a surface filled with the scene's pixels and keyed on index 0. The key is set on
  // opaque pictures as well; whether it applies is chosen by the flags of each blit.
  IDirectDrawSurface* NewPicture(const TScene& scene) {
    IDirectDrawSurface* surface = NewSurface(scene.Width, scene.Height);
    DDSURFACEDESC desc;
    surface->Lock(nullptr, &desc, DDLOCK_WAIT);
    const std::vector<uint8_t> pixels = MakePicture(scene.Width, scene.Height, scene.Layout, 5);
    // The copy goes row by row because the surface's pitch can be larger than the picture's width,
    // while the rows of pixels are packed.
    for (int y = 0; y < scene.Height; ++y)
      std::memcpy(static_cast<uint8_t*>(desc.lpSurface) + y * desc.lPitch,
                  pixels.data() + y * scene.Width, size_t(scene.Width));
    surface->Unlock(desc.lpSurface);
    DDCOLORKEY key{kKey, kKey};
    surface->SetColorKey(DDCKEY_SRCBLT, &key);
    return surface;
  }
};

// Times the blits alone: the surfaces are made before the loop and released after it. The source
// rectangles come already cut to the screen, so no cutting by the benchmark is timed.
void DriverBlit(benchmark::State& state, const TScene& scene, bool keyed) {
  TDriver driver;
  IDirectDrawSurface* picture = driver.NewPicture(scene);
  const uint32_t flags = (keyed ? DDBLTFAST_SRCCOLORKEY : DDBLTFAST_NOCOLORKEY) | DDBLTFAST_WAIT;
  for (auto _ : state) {
    for (const TPlacement& p : scene.Placements)
      driver.Screen->BltFast(p.DestX, p.DestY, picture, &p.Source, flags);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * scene.Bytes());
  picture->Release();
}

// The compare-and-blend loop alone on the same placements, whatever the driver would choose:
// shows what the span copy gains on runs and why it is not used on scattered keys.
void BlendLoop(benchmark::State& state, const TScene& scene) {
  const std::vector<uint8_t> picture = MakePicture(scene.Width, scene.Height, scene.Layout, 5);
  std::vector<uint8_t> screen(size_t(kScreenWidth) * kScreenHeight);
  for (auto _ : state) {
    // Both pointers are moved to the first visible pixel, since the loop gets only addresses,
    // pitches and a size. For the cut sprite that is 67 bytes into the picture and 200 * 640 =
    // 128,000 bytes into the screen.
    for (const TPlacement& p : scene.Placements)
      BlitLoops().KeyedCopy({picture.data() + p.Source.Top * scene.Width + p.Source.Left,
                             scene.Width, screen.data() + p.DestY * kScreenWidth + p.DestX,
                             kScreenWidth, p.Source.Width(), p.Source.Height(), kKey});
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * scene.Bytes());
}

void DriverFill(benchmark::State& state) {
  TDriver driver;
  DDBLTFX fx;
  uint8_t colour = 0;
  for (auto _ : state) {
    // The colour changes each round and wraps from 255 to 0, as the colour in Memset does.
    fx.dwFillColor = colour++;
    driver.Screen->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

// ---- memcpy of the same bytes row by row ----

// The library memcpy once per row of every placement: the same bytes in the same shape.
void RowMemcpy(benchmark::State& state, const TScene& scene) {
  const std::vector<uint8_t> picture = MakePicture(scene.Width, scene.Height, scene.Layout, 5);
  std::vector<uint8_t> screen(size_t(kScreenWidth) * kScreenHeight);
  for (auto _ : state) {
    for (const TPlacement& p : scene.Placements)
      for (int32_t y = 0; y < p.Source.Height(); ++y) {
        uint8_t* dest = screen.data() + (p.DestY + y) * kScreenWidth + p.DestX;
        std::memcpy(dest, picture.data() + (p.Source.Top + y) * scene.Width + p.Source.Left,
                    size_t(p.Source.Width()));
        benchmark::DoNotOptimize(dest);
      }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * scene.Bytes());
}

// ---- SDL2 on 8-bit surfaces sharing one palette, so a blit copies indexes ----

using sdl_indexed::TSdlScreen;

SDL_Surface* SdlPicture(const TSdlScreen& sdl, const TScene& scene, bool keyed, bool rle) {
  const std::vector<uint8_t> pixels = MakePicture(scene.Width, scene.Height, scene.Layout, 5);
  // The rows of pixels are packed, so the distance between them is the width. The caller frees the
  // surface.
  return sdl.NewPicture(pixels.data(), scene.Width, scene.Width, scene.Height, keyed, rle);
}

void SdlBlit(benchmark::State& state, const TScene& scene, bool keyed, bool rle) {
  TSdlScreen sdl;
  SDL_Surface* picture = SdlPicture(sdl, scene, keyed, rle);
  for (auto _ : state) {
    for (const TPlacement& p : scene.Placements) {
      // The rectangle is made anew for each blit because SDL_BlitSurface writes the clipped result
      // back into it. SDL gets the uncut position and the whole picture, so its own clipping is
      // part of the time.
      SDL_Rect dest{p.X, p.Y, scene.Width, scene.Height};
      SDL_BlitSurface(picture, nullptr, sdl.Screen, &dest);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * scene.Bytes());
  SDL_FreeSurface(picture);
}

void SdlFill(benchmark::State& state) {
  TSdlScreen sdl;
  uint8_t colour = 0;
  for (auto _ : state) {
    SDL_FillRect(sdl.Screen, nullptr, colour++);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kScreenWidth * kScreenHeight);
}

// ---- the whole frame: backdrop tiled opaque, the keyed sprite, the keyed overlay tiled ----

void DriverFrame(benchmark::State& state, const std::vector<TScene>& parts) {
  TDriver driver;
  std::vector<IDirectDrawSurface*> pictures;
  for (const TScene& scene : parts) pictures.push_back(driver.NewPicture(scene));
  int64_t bytes = 0;
  // The sum counts overlapping parts in full. The game's frame gives 307,200 for the backdrop,
  // 22,275 for the sprite and 307,200 for the overlay, 636,675 bytes in all.
  for (const TScene& scene : parts) bytes += scene.Bytes();
  for (auto _ : state) {
    for (size_t i = 0; i < parts.size(); ++i) {
      // The layout decides the blit: an opaque part is copied plainly, and the others skip their
      // keyed pixels.
      const uint32_t flags = parts[i].Layout == TLayout::Opaque ? 0 : DDBLTFAST_SRCCOLORKEY;
      for (const TPlacement& p : parts[i].Placements)
        driver.Screen->BltFast(p.DestX, p.DestY, pictures[i], &p.Source, flags);
    }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  for (IDirectDrawSurface* picture : pictures) picture->Release();
}

void SdlFrame(benchmark::State& state, const std::vector<TScene>& parts, bool rle) {
  TSdlScreen sdl;
  std::vector<SDL_Surface*> pictures;
  // Pictures are stored in the order of parts, so one index serves both lists in the loop below.
  for (const TScene& scene : parts)
    pictures.push_back(SdlPicture(sdl, scene, scene.Layout != TLayout::Opaque, rle));
  int64_t bytes = 0;
  for (const TScene& scene : parts) bytes += scene.Bytes();
  for (auto _ : state) {
    for (size_t i = 0; i < parts.size(); ++i)
      for (const TPlacement& p : parts[i].Placements) {
        SDL_Rect dest{p.X, p.Y, parts[i].Width, parts[i].Height};
        SDL_BlitSurface(pictures[i], nullptr, sdl.Screen, &dest);
      }
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  for (SDL_Surface* picture : pictures) SDL_FreeSurface(picture);
}

void RegisterAll() {
  // Built once; RegisterBenchmark keeps its own copies of the names and arguments, which is why
  // temporary strings and the local frame below can be passed to it.
  static const std::vector<TScene> scenes = Scenes();
  benchmark::RegisterBenchmark("Fill/Screen640x480/Driver", DriverFill);
  benchmark::RegisterBenchmark("Fill/Screen640x480/Memset", Memset,
                               int64_t(kScreenWidth) * kScreenHeight);
  benchmark::RegisterBenchmark("Fill/Screen640x480/SdlFillRect", SdlFill);
  for (const TScene& scene : scenes) {
    const bool keyed = scene.Layout != TLayout::Opaque;
    const std::string kind = keyed ? "KeyBlit/" : "Blit/";
    benchmark::RegisterBenchmark((kind + scene.Name + "/Driver").c_str(), DriverBlit, scene, keyed);
    benchmark::RegisterBenchmark((kind + scene.Name + "/Memcpy").c_str(), Memcpy, scene.Bytes());
    // Only opaque scenes get the row copy, because a plain copy does not do the work of a keyed
    // blit.
    if (!keyed)
      benchmark::RegisterBenchmark((kind + scene.Name + "/RowMemcpy").c_str(), RowMemcpy, scene);
    if (keyed) {
      benchmark::RegisterBenchmark((kind + scene.Name + "/BlendLoop").c_str(), BlendLoop, scene);
      benchmark::RegisterBenchmark((kind + scene.Name + "/SdlKey").c_str(), SdlBlit, scene, true,
                                   false);
      benchmark::RegisterBenchmark((kind + scene.Name + "/SdlKeyRle").c_str(), SdlBlit, scene, true,
                                   true);
    } else {
      benchmark::RegisterBenchmark((kind + scene.Name + "/Sdl").c_str(), SdlBlit, scene, false,
                                   false);
    }
  }
  // The game's frame, with the overlay's transparency in runs and scattered.
  for (const TScene* overlay : {&scenes[6], &scenes[7]}) {
    // Backdrop, sprite in runs, then the overlay, in drawing order. The two frames differ only in
    // the overlay's layout.
    const std::vector<TScene> frame = {scenes[3], scenes[4], *overlay};
    const std::string name = std::string("Frame/") + (overlay == &scenes[6] ? "runs" : "scattered");
    int64_t bytes = 0;
    for (const TScene& scene : frame) bytes += scene.Bytes();
    benchmark::RegisterBenchmark((name + "/Driver").c_str(), DriverFrame, frame);
    benchmark::RegisterBenchmark((name + "/Memcpy").c_str(), Memcpy, bytes);
    benchmark::RegisterBenchmark((name + "/SdlKey").c_str(), SdlFrame, frame, false);
    benchmark::RegisterBenchmark((name + "/SdlKeyRle").c_str(), SdlFrame, frame, true);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Takes the library's own flags out of the arguments first, so that a filter or output format
  // given there applies to the run below.
  benchmark::Initialize(&argc, argv);
  // Puts the name of the loops in use into the report's header, since results from different sets
  // are not comparable.
  benchmark::AddCustomContext("blit_loops", BlitLoops().Name);
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

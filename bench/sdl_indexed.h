// SDL2's side of the benchmarks that time the engine next to it: 8-bit surfaces sharing one
// palette, so that SDL's blits copy palette indexes as the engine's do, and the screen they
// are drawn on. Index 0 is the transparent colour, as on the engine's pictures.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace sdl_indexed {

class TSdlScreen {
 public:
  TSdlScreen(int width = 640, int height = 480) : Screen(NewSurface(width, height)) {}
  ~TSdlScreen() {
    SDL_FreeSurface(Screen);
    SDL_FreePalette(m_palette);
  }
  TSdlScreen(const TSdlScreen&) = delete;
  TSdlScreen& operator=(const TSdlScreen&) = delete;

  SDL_Surface* NewSurface(int width, int height) const {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_SetSurfacePalette(surface, m_palette);
    return surface;
  }
  // A width x height picture whose rows are rowBytes apart in pixels; with index 0 as its
  // colour key when keyed, run-length encoded when rle. The caller frees it.
  SDL_Surface* NewPicture(const uint8_t* pixels, intptr_t rowBytes, int width, int height,
                          bool keyed, bool rle) const {
    SDL_Surface* surface = NewSurface(width, height);
    for (int y = 0; y < height; ++y)
      std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                  pixels + y * rowBytes, size_t(width));
    if (keyed) SDL_SetColorKey(surface, SDL_TRUE, 0);
    if (rle) SDL_SetSurfaceRLE(surface, 1);
    return surface;
  }

 private:
  SDL_Palette* m_palette = SDL_AllocPalette(256);  // made before Screen, which takes it

 public:
  SDL_Surface* const Screen;
};

}  // namespace sdl_indexed

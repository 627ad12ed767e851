// The two presenters: a GPU renderer scaling a streaming texture, and the palette scaler
// writing the window's pixels.
#include "quorvane/platform/backend/sdl/sdl_presenter.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "quorvane/platform/display/letterbox.h"

namespace quorvane {
inline namespace platform {
namespace {

TPaletteLookup LookupFor(const TPalette& palette, const SDL_PixelFormat* format) {
  TPaletteLookup lookup;
  for (int i = 0; i < 256; ++i)
    lookup[i] = SDL_MapRGB(format, palette[i].peRed, palette[i].peGreen, palette[i].peBlue);
  return lookup;
}

// The smallest whole factor by which a picture covers the place, on both sides.
int32_t EnlargingFactor(const TScaleSource& picture, const TRect& place) {
  return std::max((place.Width() + picture.Width - 1) / picture.Width,
                  (place.Height() + picture.Height - 1) / picture.Height);
}

// A GPU renderer: the picture looked up into a texture of its own size, which the renderer
// scales nearest-neighbour by a whole factor; by one that is not whole, that texture is first
// copied nearest-neighbour onto a target texture of the next whole factor, which the renderer
// then filters down linearly. Presents wait for the refresh.
class TRendererPresenter final : public TSdlPresenter {
 public:
  explicit TRendererPresenter(SDL_Renderer* renderer)
      : m_renderer(renderer), m_format(SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)) {}
  ~TRendererPresenter() override {
    if (m_enlarged) SDL_DestroyTexture(m_enlarged);
    if (m_texture) SDL_DestroyTexture(m_texture);
    SDL_FreeFormat(m_format);
    SDL_DestroyRenderer(m_renderer);
  }

  TShownPicture Present(const TScaleSource& picture, const TPalette& palette,
                        TPictureSize size) override {
    if (!EnsureTexture(picture.Width, picture.Height)) return {};
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(m_texture, nullptr, &texels, &pitch) != 0) return {};
    ScaleThroughPalette(picture, LookupFor(palette, m_format),
                        {.Pixels = static_cast<uint32_t*>(texels), .Pitch = pitch, .Factor = 1});
    SDL_UnlockTexture(m_texture);
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight);
    TPicturePlace place =
        PlacePicture(outputWidth, outputHeight, picture.Width, picture.Height, size);
    SDL_Texture* shown = m_texture;
    if (place.Factor == 0 && place.Rect.Width() > picture.Width) {
      shown = Enlarged(picture, EnlargingFactor(picture, place.Rect));
      // Without target textures the whole factor stays crisp.
      if (shown == nullptr) {
        place = PlacePicture(outputWidth, outputHeight, picture.Width, picture.Height,
                             TPictureSize::Whole);
        shown = m_texture;
      }
    }
    const SDL_Rect dest{place.Rect.Left, place.Rect.Top, place.Rect.Width(), place.Rect.Height()};
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderCopy(m_renderer, shown, nullptr, &dest);
    SDL_RenderPresent(m_renderer);
    return {.Place = place.Rect, .OutputWidth = outputWidth, .OutputHeight = outputHeight};
  }

  void Clear() override {
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    SDL_RenderPresent(m_renderer);
  }

  bool PacedByRefresh() const override { return true; }

 private:
  bool EnsureTexture(int32_t width, int32_t height) {
    if (m_texture && width == m_textureWidth && height == m_textureHeight) return true;
    if (m_texture) SDL_DestroyTexture(m_texture);
    m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                  width, height);
    m_textureWidth = m_texture ? width : 0;
    m_textureHeight = m_texture ? height : 0;
    if (m_texture) SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
    return m_texture != nullptr;
  }

  // The picture's texture copied factor times larger, pixel for pixel, onto a target texture
  // that the renderer filters linearly; nullptr when the renderer has no target textures.
  SDL_Texture* Enlarged(const TScaleSource& picture, int32_t factor) {
    const int32_t width = picture.Width * factor, height = picture.Height * factor;
    if (!m_enlarged || width != m_enlargedWidth || height != m_enlargedHeight) {
      if (m_enlarged) SDL_DestroyTexture(m_enlarged);
      m_enlarged = SDL_RenderTargetSupported(m_renderer)
                       ? SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, width, height)
                       : nullptr;
      m_enlargedWidth = m_enlarged ? width : 0;
      m_enlargedHeight = m_enlarged ? height : 0;
      if (m_enlarged) SDL_SetTextureScaleMode(m_enlarged, SDL_ScaleModeLinear);
    }
    if (m_enlarged == nullptr || SDL_SetRenderTarget(m_renderer, m_enlarged) != 0) return nullptr;
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_SetRenderTarget(m_renderer, nullptr);
    return m_enlarged;
  }

  SDL_Renderer* m_renderer;
  SDL_PixelFormat* m_format;
  SDL_Texture* m_texture = nullptr;
  int32_t m_textureWidth = 0;
  int32_t m_textureHeight = 0;
  SDL_Texture* m_enlarged = nullptr;
  int32_t m_enlargedWidth = 0;
  int32_t m_enlargedHeight = 0;
};

// The window's own pixels: the letterbox bars filled black and the picture scaled into the
// rest by the palette scaler, or by the sharp scaler at a factor that is not whole. A window
// narrower than the picture, or of a pixel size other than 32 bits, gets the picture at 1x
// scaled to fit by SDL.
class TSurfacePresenter final : public TSdlPresenter {
 public:
  explicit TSurfacePresenter(SDL_Window* window) : m_window(window) {}
  ~TSurfacePresenter() override {
    if (m_scratch) SDL_FreeSurface(m_scratch);
  }

  TShownPicture Present(const TScaleSource& picture, const TPalette& palette,
                        TPictureSize size) override {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (surface == nullptr) return {};
    const TPicturePlace place =
        PlacePicture(surface->w, surface->h, picture.Width, picture.Height, size);
    const TRect& rect = place.Rect;
    FillBars(surface, rect);
    auto* origin = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                               intptr_t(rect.Top) * surface->pitch + rect.Left * 4);
    const bool enlarged = rect.Width() >= picture.Width && rect.Height() >= picture.Height;
    if (surface->format->BytesPerPixel != 4 || !enlarged) {
      PresentThroughScratch(picture, palette, surface, rect);
    } else if (place.Factor >= 1) {
      ScaleThroughPalette(picture, LookupFor(palette, surface->format),
                          {.Pixels = origin, .Pitch = surface->pitch, .Factor = place.Factor});
    } else {
      m_sharpScaler.Scale(picture, LookupFor(palette, surface->format),
                          {.Pixels = origin,
                           .Pitch = surface->pitch,
                           .Width = rect.Width(),
                           .Height = rect.Height()});
    }
    SDL_UpdateWindowSurface(m_window);
    return {.Place = rect, .OutputWidth = surface->w, .OutputHeight = surface->h};
  }

  void Clear() override {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (surface == nullptr) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(m_window);
  }

  bool PacedByRefresh() const override { return false; }

 private:
  // The four bars around the picture; the window's surface may be new after any resize.
  static void FillBars(SDL_Surface* surface, const TRect& place) {
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bars[] = {{0, 0, surface->w, place.Top},
                             {0, place.Bottom, surface->w, surface->h - place.Bottom},
                             {0, place.Top, place.Left, place.Height()},
                             {place.Right, place.Top, surface->w - place.Right, place.Height()}};
    for (const SDL_Rect& bar : bars)
      if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
  }

  void PresentThroughScratch(const TScaleSource& picture, const TPalette& palette,
                             SDL_Surface* surface, TRect place) {
    if (!m_scratch || m_scratch->w != picture.Width || m_scratch->h != picture.Height) {
      if (m_scratch) SDL_FreeSurface(m_scratch);
      m_scratch = SDL_CreateRGBSurfaceWithFormat(0, picture.Width, picture.Height, 32,
                                                 SDL_PIXELFORMAT_ARGB8888);
      if (m_scratch == nullptr) return;
    }
    ScaleThroughPalette(picture, LookupFor(palette, m_scratch->format),
                        {.Pixels = static_cast<uint32_t*>(m_scratch->pixels),
                         .Pitch = m_scratch->pitch,
                         .Factor = 1});
    SDL_Rect dest{place.Left, place.Top, place.Width(), place.Height()};
    SDL_BlitScaled(m_scratch, nullptr, surface, &dest);
  }

  SDL_Window* m_window;
  SDL_Surface* m_scratch = nullptr;
  TSharpScaler m_sharpScaler;
};

// Mesa's software rasterisers name themselves in GL_RENDERER.
bool IsSoftwareOpenGl() {
  using TGetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  auto getString = reinterpret_cast<TGetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
  if (name == nullptr) return true;
  for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
    if (std::strstr(name, software)) return true;
  return false;
}

// A renderer that runs on a GPU and waits for the refresh, or nullptr.
SDL_Renderer* MakeGpuRenderer(SDL_Window* window) {
  SDL_Renderer* renderer =
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (renderer == nullptr) return nullptr;
  SDL_RendererInfo info;
  const bool vsync =
      SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  const bool openGl = std::strncmp(info.name, "opengl", 6) == 0;
  if (vsync && !(openGl && IsSoftwareOpenGl())) return renderer;
  SDL_DestroyRenderer(renderer);
  return nullptr;
}

}  // namespace

std::unique_ptr<TSdlPresenter> MakeSdlPresenter(SDL_Window* window) {
  if (SDL_Renderer* renderer = MakeGpuRenderer(window))
    return std::make_unique<TRendererPresenter>(renderer);
  // The window's pixels straight to the window system: SDL would otherwise emulate them
  // with a texture on whatever renderer it finds, llvmpipe included.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return std::make_unique<TSurfacePresenter>(window);
}

}  // namespace platform
}  // namespace quorvane

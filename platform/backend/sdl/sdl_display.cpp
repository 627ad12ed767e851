// The SDL display output: palette lookup into a streaming texture, whole-factor letterboxing,
// presents paced by the display's refresh.
#include "platform/backend/sdl/sdl_display.h"

#include <SDL.h>

#include <algorithm>

#include "platform/framework/sysutils.h"

namespace platform {
namespace {

constexpr const char* kNoRenderer = "Cannot draw into the window: %s";
constexpr int64_t kDefaultRefreshRate = 60;

}  // namespace

// The smaller of the two quotients, so the scaled picture fits both ways: 640x480 in 1920x1080
// gives min(3, 2) = 2. The result is 0 when the picture is larger than the output in either
// direction, or when a size is not positive.
int32_t LargestWholeFactor(int32_t outputWidth, int32_t outputHeight, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || outputWidth <= 0 || outputHeight <= 0) return 0;
  return std::min(outputWidth / width, outputHeight / height);
}

TRect LetterboxRect(int32_t outputWidth, int32_t outputHeight, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0 || outputWidth <= 0 || outputHeight <= 0) return {};
  int64_t scaledWidth = width, scaledHeight = height;
  const int32_t factor = LargestWholeFactor(outputWidth, outputHeight, width, height);
  if (factor >= 1) {
    scaledWidth *= factor;
    scaledHeight *= factor;
  } else if (int64_t(outputWidth) * height < int64_t(outputHeight) * width) {
    // Below factor 1 the picture shrinks to fit, keeping its proportions. The test compares the
    // aspect ratios by 64-bit cross products, without fractions: for 640x480 in 600x480, 288000 <
    // 307200, so the width is the limit and the height becomes 480 * 600 / 640 = 450.
    scaledWidth = outputWidth;
    scaledHeight = int64_t(height) * outputWidth / width;
  } else {
    scaledHeight = outputHeight;
    scaledWidth = int64_t(width) * outputHeight / height;
  }
  // Half of the leftover goes on each side: 1280x960 in 1920x1080 lands at left 320, top 60.
  const auto left = int32_t((outputWidth - scaledWidth) / 2);
  const auto top = int32_t((outputHeight - scaledHeight) / 2);
  return Bounds(left, top, int32_t(scaledWidth), int32_t(scaledHeight));
}

TSdlDisplay::TSdlDisplay(SDL_Window* window, TClock& clock, bool windowed)
    : m_window(window), m_clock(clock), m_windowMode(window, windowed) {
  m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!m_renderer) m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!m_renderer) throw Exception(FormatText(kNoRenderer, {SDL_GetError()}));
  // The software renderer reports vsync but presents at once: it is paced like one without.
  SDL_RendererInfo info;
  m_vsync = SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
            !(info.flags & SDL_RENDERER_SOFTWARE);
  // The same pixel format as the texture's, so that mapped palette colours can be stored as texels
  // unchanged.
  m_format = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
}

TSdlDisplay::~TSdlDisplay() {
  // The texture goes before the renderer, because destroying a renderer also frees its textures.
  if (m_texture) SDL_DestroyTexture(m_texture);
  if (m_format) SDL_FreeFormat(m_format);
  SDL_DestroyRenderer(m_renderer);
}

void TSdlDisplay::Clear() {
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  SDL_RenderPresent(m_renderer);
}

void TSdlDisplay::SetDisplayMode(int32_t width, int32_t height) {
  m_windowMode.Show(width, height);
  EnsureTexture(width, height);
}

void TSdlDisplay::RestoreDisplayMode() { m_windowMode.Release(); }

bool TSdlDisplay::EnsureTexture(int32_t width, int32_t height) {
  if (m_texture && width == m_textureWidth && height == m_textureHeight) return true;
  if (m_texture) SDL_DestroyTexture(m_texture);
  m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
  // After a failed creation the pointer is null and the size 0, so the next call tries again.
  m_textureWidth = m_texture ? width : 0;
  m_textureHeight = m_texture ? height : 0;
  if (m_texture) SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
  return m_texture != nullptr;
}

// Palette indexes become texture pixels through one 256-entry table.
void TSdlDisplay::Upload(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                         const TPalette& palette) {
  // Rebuilt for every frame, so a palette change shows even when the pixels stay the same.
  for (int i = 0; i < 256; ++i)
    m_lookup[i] = SDL_MapRGB(m_format, palette[i].peRed, palette[i].peGreen, palette[i].peBlue);
  void* texels = nullptr;
  int texturePitch = 0;
  if (SDL_LockTexture(m_texture, nullptr, &texels, &texturePitch) != 0) return;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* source = pixels + intptr_t(y) * pitch;
    // Both pitches count bytes and may exceed the row's visible width, so the row address is
    // computed in bytes before the cast to 32-bit texels.
    auto* dest = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(texels) + intptr_t(y) * texturePitch);
    for (int32_t x = 0; x < width; ++x) dest[x] = m_lookup[source[x]];
  }
  SDL_UnlockTexture(m_texture);
}

void TSdlDisplay::Present(const uint8_t* pixels, int32_t width, int32_t height, int32_t pitch,
                          const TPalette& palette) {
  if (!EnsureTexture(width, height)) return;
  Upload(pixels, width, height, pitch, palette);
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(m_renderer, &outputWidth, &outputHeight);
  const TRect place = LetterboxRect(outputWidth, outputHeight, width, height);
  const SDL_Rect dest{place.Left, place.Top, place.Width(), place.Height()};
  // The clear paints the bars around the picture black; the copy covers only dest.
  SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
  SDL_RenderClear(m_renderer);
  SDL_RenderCopy(m_renderer, m_texture, nullptr, &dest);
  // The sleep comes after the drawing, so that only the present itself is left to do when the
  // refresh is due.
  if (!m_vsync) PaceWithoutVsync();
  SDL_RenderPresent(m_renderer);  // with vsync: returns at the refresh that shows the frame
  m_lastRefresh = m_clock.NowMicroseconds();
  m_atRefresh = true;
}

// Without a vsync renderer a present waits for the next refresh after the previous one.
void TSdlDisplay::PaceWithoutVsync() {
  // A negative m_lastRefresh means no refresh has been recorded yet, so the first present does not
  // wait.
  if (m_lastRefresh >= 0) m_clock.SleepUntil(m_lastRefresh + RefreshPeriod());
}

// Asked anew on each call, so the period follows the window to another monitor. A rate of 0 means
// SDL does not know it, and the default of 60 gives 16666 microseconds.
int64_t TSdlDisplay::RefreshPeriod() const {
  SDL_DisplayMode mode;
  const int index = SDL_GetWindowDisplayIndex(m_window);
  int64_t rate = kDefaultRefreshRate;
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0)
    rate = mode.refresh_rate;
  return 1'000'000 / rate;
}

// A present that has just returned did so at a refresh: that blank is the one waited for.
// Otherwise sleep to the next refresh, counted in whole periods from the last one.
void TSdlDisplay::WaitForVerticalBlank() {
  const int64_t period = RefreshPeriod();
  const int64_t now = m_clock.NowMicroseconds();
  // The flag is used up here, so a second wait after the same present sleeps to the next refresh.
  if (m_atRefresh && now - m_lastRefresh < period / 4) {
    m_atRefresh = false;
    return;
  }
  if (m_lastRefresh < 0) m_lastRefresh = now;
  // The + 1 keeps next later than now, even exactly on a boundary: with a last refresh at 0, now
  // at 40000 and a period of 16666, it is (2 + 1) * 16666 = 49998.
  const int64_t next = m_lastRefresh + ((now - m_lastRefresh) / period + 1) * period;
  m_clock.SleepUntil(next);
  // Stores the planned time, not the time of waking, so late wake-ups do not add up to drift.
  m_lastRefresh = next;
  m_atRefresh = false;
}

}  // namespace platform

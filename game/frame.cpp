#include "game/frame.h"

#include <string>

#include "game/game_state.h"
#include "game/pictures.h"
#include "quorvane/engine/screen/screen.h"
#include "quorvane/engine/surface/surface_scopes.h"
#include "quorvane/platform/framework/graphics.h"

using namespace quorvane;

namespace {
// Image surfaces are fetched right before each call that uses them and never kept across one:
// any drawing call can restore lost display memory, which frees and replaces every image
// surface.
TDGCSurface& Image(TDGCScreen& screen, int32_t index) { return *screen.GetImageSurface(index); }

void WriteFrameRate(TDGCSurface& back) {
  const TScopedCanvas canvas(back);
  canvas->Font().Color = clBlue;
  canvas->Brush().Color = clYellow;
  canvas->TextOut(0, 0, std::to_string(GameState.FramesPerSecond.load()) + "FPS");
}
}  // namespace

void AdvanceScroll(int32_t tileWidth, int32_t tileHeight) {
  GameState.ScrollX += tileWidth / 20;
  GameState.ScrollY += tileHeight / 20;
  if (GameState.ScrollX >= tileWidth) GameState.ScrollX = 0;
  if (GameState.ScrollY >= tileHeight) GameState.ScrollY = 0;
}

void ComposeFrame(TDGCScreen& screen) {
  TDGCSurface& back = *screen.BackSurface();
  back.TileDraw(-GameState.ScrollX, -GameState.ScrollY, Image(screen, BackdropImage), false);
  const TDGCSurface& backdrop = Image(screen, BackdropImage);
  AdvanceScroll(backdrop.Width(), backdrop.Height());
  back.Draw(GameState.X, GameState.Y - GameState.JumpHeight, Image(screen, GameState.Sprite), true);
  back.TileDraw(0, 0, Image(screen, OverlayImage), true);
  WriteFrameRate(back);
  ++GameState.FrameCount;
}

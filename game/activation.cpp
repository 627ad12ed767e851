// The game's part of the form's activation.
#include "game/activation.h"

#include "game/game_state.h"

namespace {
constexpr int32_t kStartX = 40;
constexpr int32_t kStartY = 300;
}  // namespace

void ResetForActivation() {
  GameState.X = kStartX;
  GameState.Y = kStartY;
  GameState.FacingRight = true;
  GameState.Action = acStand;
  GameState.JumpHeight = 0;
  GameState.FrameStep = 1;
}

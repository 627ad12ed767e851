// The transitions from a free action, chosen by the latest key, the held keys and the ring.
#include "game/action_selection.h"

#include "game/animation.h"
#include "game/key_history.h"
#include "quorvane/platform/framework/messages.h"

using namespace quorvane;

namespace {

// Left and Right turn the fighter and walk; walking pictures sit 10 pixels lower than standing.
void StartWalk(bool facingRight) {
  GameState.Action = acWalk;
  GameState.FacingRight = facingRight;
  if (GameState.JumpHeight == 0) GameState.JumpHeight = -10;
}

void StartBusy(TCharAction action) {
  GameState.Action = action;
  GameState.FrameStep = 1;
}

TCharAction EndKeyAction() {
  if (GameState.DownHeld) return acDash;
  if (GameState.LeftHeld || GameState.RightHeld) return acJumpForward;
  return acJump;
}

// Down, Up, Delete as the last three presses, nothing in between.
TCharAction DeleteKeyAction() {
  const bool combination = KeyHistoryAt(1) == VK_UP && KeyHistoryAt(2) == VK_DOWN;
  return combination ? acRisingAttack : acAttack;
}

void ActOnKey(uint16_t key) {
  switch (key) {
    case VK_LEFT: StartWalk(false); break;
    case VK_RIGHT: StartWalk(true); break;
    case VK_UP: GameState.Action = acWalkUp; break;
    case VK_DOWN: GameState.Action = acWalkDown; break;
    case VK_END: StartBusy(EndKeyAction()); break;
    case VK_DELETE: StartBusy(DeleteKeyAction()); break;
    default: break;  // keys the game ignores still advance the animation below
  }
}

}  // namespace

bool IsFreeAction(TCharAction action) {
  return action == acStand || action == acWalk || action == acWalkUp || action == acWalkDown;
}

void SelectAction() {
  if (IsFreeAction(GameState.Action)) ActOnKey(KeyHistoryAt(0));
  AnimateStep();
}

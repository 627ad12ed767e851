// Held-key flags kept in GameState.
#include "game/keys.h"

#include "game/action_selection.h"
#include "game/game_state.h"
#include "game/key_history.h"

namespace {

// The held flag of a game key, or nullptr for any other code (Escape included).
bool* HeldFlag(uint16_t key) {
  switch (key) {
    case VK_END: return &GameState.EndHeld;
    case VK_LEFT: return &GameState.LeftHeld;
    case VK_UP: return &GameState.UpHeld;
    case VK_RIGHT: return &GameState.RightHeld;
    case VK_DOWN: return &GameState.DownHeld;
    case VK_DELETE: return &GameState.DeleteHeld;
    default: return nullptr;
  }
}

bool AnyGameKeyHeld() {
  const TGameState& s = GameState;
  return s.LeftHeld || s.RightHeld || s.UpHeld || s.DownHeld || s.DeleteHeld || s.EndHeld;
}

}  // namespace

void PressKey(uint16_t key) {
  if (bool* held = HeldFlag(key)) *held = true;
  RecordKeyPress(key);
  SelectAction();
}

void ReleaseKey(uint16_t key) {
  if (bool* held = HeldFlag(key)) *held = false;
  // Any release runs this check, a key the game ignores included. FrameStep is left alone.
  if (IsFreeAction(GameState.Action) && !AnyGameKeyHeld()) {
    GameState.Action = acStand;
    GameState.JumpHeight = 0;
  }
}

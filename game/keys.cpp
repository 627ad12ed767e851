// Held-key flags and the four-slot key ring kept in GameState.
#include "game/keys.h"

#include <stdexcept>

#include "game/action_selection.h"
#include "game/game_state.h"

namespace {

constexpr int kHistorySize = 4;
constexpr const char* kBadHistoryBack = "KeyHistoryAt: back must be 0 to 3";
constexpr const char* kBadHistoryIndex = "KeyHistoryIndex must be 0 to 3";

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

// KeyHistoryIndex only ever moves through 0..3; anything else means the state was damaged, and
// the ring is then neither read nor written.
int CheckedLatestSlot() {
  const int slot = GameState.KeyHistoryIndex;
  if (slot < 0 || slot >= kHistorySize) throw std::out_of_range(kBadHistoryIndex);
  return slot;
}

void RecordPress(uint16_t key) {
  int slot = CheckedLatestSlot() + 1;
  if (slot > 3) slot = 0;
  GameState.KeyHistoryIndex = static_cast<int16_t>(slot);
  GameState.KeyHistory[slot] = key;
}

bool AnyGameKeyHeld() {
  const TGameState& s = GameState;
  return s.LeftHeld || s.RightHeld || s.UpHeld || s.DownHeld || s.DeleteHeld || s.EndHeld;
}

}  // namespace

void PressKey(uint16_t key) {
  if (bool* held = HeldFlag(key)) *held = true;
  RecordPress(key);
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

uint16_t KeyHistoryAt(int back) {
  if (back < 0 || back >= kHistorySize) throw std::out_of_range(kBadHistoryBack);
  int slot = CheckedLatestSlot() - back;
  if (slot < 0) slot += kHistorySize;
  return GameState.KeyHistory[slot];
}

#include "game/key_history.h"

#include "game/game_state.h"
#include "quorvane/platform/system/assertion.h"

namespace {

constexpr int kHistorySize = 4;
constexpr const char* kBadHistoryBack = "KeyHistoryAt: back must be 0 to 3";
constexpr const char* kBadHistoryIndex = "KeyHistoryIndex must be 0 to 3";

// KeyHistoryIndex only ever moves through 0..3; anything else means the state was damaged, and
// the ring is then neither read nor written.
int CheckedLatestSlot() {
  const int slot = GameState.KeyHistoryIndex;
  QUORVANE_ASSERT(slot >= 0 && slot < kHistorySize, kBadHistoryIndex);
  return slot;
}

}  // namespace

void RecordKeyPress(uint16_t key) {
  const int slot = (CheckedLatestSlot() + 1) % kHistorySize;
  GameState.KeyHistoryIndex = static_cast<int16_t>(slot);
  GameState.KeyHistory[slot] = key;
}

uint16_t KeyHistoryAt(int back) {
  QUORVANE_ASSERT(back >= 0 && back < kHistorySize, kBadHistoryBack);
  return GameState.KeyHistory[(CheckedLatestSlot() - back + kHistorySize) % kHistorySize];
}

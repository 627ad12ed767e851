/*
 * Keeps one linear congruential state for all callers, without a lock.
 */
#include "quorvane/engine/screen/palette_random.h"

namespace quorvane {

namespace {
uint32_t g_state = 0;
}  // namespace

uint32_t PaletteRandom(uint32_t range) {
  g_state = g_state * 134775813u + 1u;
  // The first draw from state 0 gives 0: (1 * range) >> 32.
  return static_cast<uint32_t>((uint64_t{g_state} * range) >> 32);
}

uint32_t PaletteRandomState() { return g_state; }
void SetPaletteRandomState(uint32_t state) { g_state = state; }

}  // namespace quorvane

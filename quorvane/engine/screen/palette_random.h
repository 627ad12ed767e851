/// @file
/// The program-wide pseudo-random generator that the default palette draws from: a 32-bit
/// state, 0 when the program starts and never seeded otherwise.
#pragma once

#include <cstdint>

namespace quorvane {

/// A value from 0 to range - 1: state := state * 134775813 + 1 (mod 2^32), then the high 32
/// bits of state * range. Main thread only.
uint32_t PaletteRandom(uint32_t range);

/// The generator's state; for tests that start a run's sequence again.
uint32_t PaletteRandomState();
/// Sets the generator's state; for tests that start a run's sequence again. Main thread only.
void SetPaletteRandomState(uint32_t state);

}  // namespace quorvane

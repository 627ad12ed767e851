// The ring of the last four key presses kept in GameState.
#pragma once

#include <cstdint>

// Writes the key into the slot after the latest one (1, 2, 3, 0, 1...), which becomes the
// latest.
void RecordKeyPress(uint16_t key);

// The key code recorded `back` presses before the latest one (0 is the latest, up to 3).
// Slots not yet written read 0. Any other `back` is a broken
// precondition and stops the program.
uint16_t KeyHistoryAt(int back);

// Choosing the fighter's next action after each key press.
#pragma once

#include "game/game_state.h"

// Standing and the three walks are free: any game key may replace them. The other actions are
// busy and run to their last frame step.
bool IsFreeAction(TCharAction action);

// Acts on the latest recorded key (KeyHistoryAt(0)), unless a busy action is running, and then
// always runs one AnimateStep. Called by PressKey after the press has been recorded.
void SelectAction();

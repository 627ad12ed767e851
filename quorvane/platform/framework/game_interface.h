/// @file
/// What a program hands the backend it runs the game on. The platform knows no game: the keys a
/// game plays with, what a controller's buttons press, the words that tell a player the controls
/// and the beep's sound all come from above, through TBackend::UseGameInterface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quorvane/platform/framework/controller_keys.h"
#include "quorvane/platform/framework/second_keys.h"
#include "quorvane/platform/system/beep_tone.h"

namespace quorvane {
inline namespace platform {

/// A key by the name a script gives it ("Left").
struct TKeyName {
  std::string Name;  ///< as scripts spell it
  uint16_t Key = 0;  ///< the virtual-key code (VK_LEFT)
};

/// The program's keys, controller buttons, control text, beep and script key names, handed to
/// the backend once before the application runs (RunProgram does).
struct TGameInterface {
  /// The keys the game plays with, which a browser page keeps from the browser's own use of
  /// them (scrolling, leaving full screen); every other key keeps its browser action.
  std::vector<uint16_t> PlayKeys{};
  /// The key each controller input presses.
  TControllerMap Controller{};
  /// Keys that press a play key on keyboards without it, on the desktop and the page alike.
  std::vector<TSecondKey> SecondKeys{};
  /// One line naming the controls, for a backend that shows one beside the picture.
  std::string ControlText{};
  /// The beep's tone.
  TBeepTone Beep{};
  /// The keys a script may name (headless runs); any key may be given by its decimal code.
  std::vector<TKeyName> KeyNames{};
};

}  // namespace platform
}  // namespace quorvane

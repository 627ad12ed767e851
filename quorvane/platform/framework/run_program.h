/// @file
/// A program's run on the backend its main chose: the application, the program's forms, the
/// loop until the main form closes. The game runs this way, and so does any program on the
/// engine.
#pragma once

#include <functional>
#include <string>

#include "quorvane/platform/framework/backend.h"
#include "quorvane/platform/framework/game_interface.h"
#include "quorvane/platform/system/sysutils.h"

namespace quorvane {
inline namespace platform {

/// What a program hands its run.
struct TProgram {
  /// The application's title, which message boxes and the window show.
  std::string Title;
  /// The keys the program plays with, its controller buttons, control text, beep and the keys'
  /// names in scripts.
  TGameInterface Interface;
  /// Makes the program's forms once the application is initialised
  /// (Application->CreateForm(MainForm)); the first one made is the main form.
  std::function<void()> CreateForms;
  /// Says which of the exceptions that end the run the program's main answers itself: those
  /// are reported through the backend and passed on to RunProgram's caller, not printed.
  std::function<bool(const Exception& e)> PassesOn{};
};

/// Makes the application with the program's title, hands backend the program's interface and
/// makes the program's forms: the start RunProgram and headless runs share. A failure passes
/// on with the application left for the caller to free.
void StartProgram(TBackend& backend, const TProgram& program);

/// Installs backend for the run, makes the application and the program's forms and runs the
/// loop until the main form closes; the application and its forms are freed at the end. Returns
/// the program's exit status: 0, or 1 when the run ended on an exception nobody handled, which
/// is then printed on standard error ("EClass: message") and reported through the backend; one
/// the program passes on (TProgram::PassesOn) is reported and thrown again, the forms gone, and
/// so is anything that is no Exception (memory refused), and EOutOfResources (a thread the
/// system would not start), without a report: the system failed, not the program.
int RunProgram(TBackend& backend, const TProgram& program);

}  // namespace platform
}  // namespace quorvane

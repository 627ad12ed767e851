/// @file
/// A whole main for a program on the engine: a real window, or a headless run from a script,
/// chosen by the command line. A program's main makes its TProgram and hands it over:
///
///     int main(int argc, char** argv) { return quorvane::ProgramMain(argc, argv, MyProgram()); }
///
/// Linked with Quorvane::main (pkg-config: quorvane-main), which brings the backends it needs.
#pragma once

#include "quorvane/platform/framework/run_program.h"

namespace quorvane {
inline namespace platform {

/// Runs program as its command line asks and returns main's exit status. On the desktop:
///   NAME [--window]     the program in SDL's window, full screen or (--window) in a window;
///   NAME --script FILE  the program headless (RunScriptFile), driven by FILE in the replay
///                       language (- reads standard input): its events as JSON lines on
///                       standard output, each shot command's frame as a PNG file;
///   -h, --help          the usage; --version, "NAME VERSION" with the engine's version.
/// In the browser the page is the window and the arguments are not read. The status is 0, 1
/// for a run that failed (one line on standard error says why), 2 for a command line or a
/// script that is wrong.
int ProgramMain(int argc, char** argv, const TProgram& program);

}  // namespace platform
}  // namespace quorvane

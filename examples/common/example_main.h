// The main every example shares, so that each example is its form alone. On the desktop:
//   NAME [--window]        the program in a real window (full screen, or in a window)
//   NAME --script FILE     the program headless, driven by FILE in the replay language (- reads
//                          standard input): its events as JSON lines on standard output, and
//                          each shot command's frame as a PNG file
// In the browser the page is the window, and there is no command line.
#pragma once

#include "platform/framework/run_program.h"

// Runs program as its command line asks and returns the exit status: 0, 1 for a run that
// failed, 2 for a command line or a script that is wrong.
int ExampleMain(int argc, char** argv, const platform::TProgram& program);

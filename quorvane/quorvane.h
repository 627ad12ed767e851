/// @file
/// The engine in one include, for the common program: a form with a screen, surfaces and their
/// canvases, an image library, sounds and their library, timers, and ProgramMain to run it in a
/// window or from a script.
///
///     #include <quorvane/quorvane.h>
///
///     int main(int argc, char** argv) { return quorvane::ProgramMain(argc, argv, MyProgram()); }
///
/// Every name is in the namespace quorvane (the platform's in quorvane::platform, which names
/// in quorvane reach as well). Link Quorvane::engine and Quorvane::main (pkg-config:
/// quorvane-main).
#pragma once

#include "quorvane/engine/audio/audio.h"
#include "quorvane/engine/imagelib/image_lib.h"
#include "quorvane/engine/imagelib/image_set_builder.h"
#include "quorvane/engine/screen/screen.h"
#include "quorvane/engine/surface/surface_scopes.h"
#include "quorvane/engine/timer/hi_res_timer.h"
#include "quorvane/platform/backend/main/program_main.h"
#include "quorvane/platform/framework/application.h"
#include "quorvane/platform/framework/messages.h"
#include "quorvane/platform/framework/timers.h"

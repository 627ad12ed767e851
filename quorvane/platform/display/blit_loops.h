// The lower half of the software driver's blits: the set of loops (blit_info.h) the driver
// uses, chosen for the processor at run time.
#pragma once

#include "quorvane/platform/display/blit_info.h"

namespace quorvane {
inline namespace platform {

// The loops the driver uses: those for this processor (AVX-512, else AVX2, when it has them;
// SIMD128 in the browser, the portable loops elsewhere) until UseBlitLoops chooses others.
const TBlitLoops& BlitLoops();
// Makes the driver use loops (one of the sets below) from the next blit on, so that tests and
// benchmarks can run it on each set. Only while no blit runs on another thread.
void UseBlitLoops(const TBlitLoops& loops);

// Every set of loops this processor can run, the portable one first; for tests that hold
// each one to the same reference.
int BlitLoopSetCount();
const TBlitLoops& BlitLoopSet(int index);

}  // namespace platform
}  // namespace quorvane

// The lower half of the software driver's blits: loops over plain pointers and pitches that
// know nothing of surfaces. Callers have verified everything: the rectangles lie inside their
// buffers, width and height are at least 1, and source and destination do not overlap.
#pragma once

#include <cstdint>

#include "platform/display/key_spans.h"

namespace platform {

struct TFillInfo {
  uint8_t* Dest = nullptr;
  intptr_t DestPitch = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  uint8_t Colour = 0;
};

struct TBlitInfo {
  const uint8_t* Source = nullptr;
  intptr_t SourcePitch = 0;
  uint8_t* Dest = nullptr;
  intptr_t DestPitch = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  // The keyed copy leaves the destination pixel wherever the source pixel equals Key.
  uint8_t Key = 0;
};

// The keyed copy by the source's opaque spans: source columns [Left, Left + Width) of rows
// FirstRow to FirstRow + Height - 1 of the surface whose spans these are, read from the spans'
// packed pixels. Dest is where column Left of row FirstRow lands.
struct TSpanBlitInfo {
  uint8_t* Dest = nullptr;
  intptr_t DestPitch = 0;
  int32_t Left = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t FirstRow = 0;
  const TKeySpans* Spans = nullptr;
};

struct TBlitLoops {
  const char* Name;
  void (*Fill)(const TFillInfo&);
  void (*Copy)(const TBlitInfo&);
  void (*KeyedCopy)(const TBlitInfo&);
  // nullptr where KeyedCopy is the faster keyed copy even from sources with long transparent
  // runs; the driver then keeps no spans.
  void (*SpanCopy)(const TSpanBlitInfo&);
};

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

// What a set of blit loops is handed and what it is: plain pointers and pitches that know
// nothing of surfaces, and the table of a set's loop functions. Callers have verified
// everything: the rectangles lie inside their buffers, width and height are at least 1, and
// source and destination do not overlap.
#pragma once

#include <cstdint>

#include "quorvane/platform/display/key_spans.h"

namespace quorvane {
inline namespace platform {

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
  // Whether a keyed copy of columns that cut some of the spans (a cell of a sprite sheet, a
  // sprite at the screen's edge) goes by spans too, or through KeyedCopy. Where KeyedCopy is
  // vector code it was the faster there: the cut spans cost a search and a few unforeseeable
  // branches a row, more than a row of a cell costs to compare and blend. Thirty-two 64 x 64
  // cells of a sheet eight cells wide took 13.4 microseconds by cut spans and 4.0 through
  // KeyedCopy on the AVX2 set (13.7 and 5.7 on the SSE2 set).
  bool SpanCopyCuts;
};

}  // namespace platform
}  // namespace quorvane

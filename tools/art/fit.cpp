// Fitting works in three steps: pick the pose's knob whose proportions match the asked box,
// search the horizontal and vertical scale until the drawn figure has the asked size, then copy
// it into place and settle any last pixel by growing or trimming the outermost column or row,
// so the box is exact by construction.
#include "tools/art/fit.h"

#include <algorithm>
#include <cstdlib>

#include "tools/tool_error.h"

namespace art {
namespace {

struct TRendered {
  TIndexedImage Image;
  TRect Box;
};

TRendered Render(const TPose& pose, int64_t sx, int64_t sy, int width, int height) {
  TRendered r;
  r.Image = TIndexedImage(width, height);
  const TTransform t{.ScaleX = sx, .ScaleY = sy, .Origin = {Px(width / 2), Px(height / 2)}};
  DrawFighter(pose, t, r.Image);
  r.Box = OpaqueBox(r.Image);
  // A figure reaching the canvas edge would be measured short.
  if (r.Box.IsEmpty() || r.Box.Left == 0 || r.Box.Top == 0 || r.Box.Right == width ||
      r.Box.Bottom == height) {
    throw tools::TToolError("the fighter does not fit the drawing canvas; check the pose's angles");
  }
  return r;
}

int64_t NextScale(int64_t scale, int want, int have) {
  // The 1-pixel outline does not scale with the figure.
  int64_t next = scale * (want - 2) / std::max(1, have - 2);
  if (next == scale && want != have) next += want > have ? 1 : -1;
  return std::clamp<int64_t>(next, 256, 4096);
}

// Copies the rendered box to (left, top) of the target, cutting at most to the asked size.
void Place(const TRendered& r, const TRect& want, TIndexedImage& target) {
  int w = std::min(r.Box.Width(), want.Width()), h = std::min(r.Box.Height(), want.Height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      target.At(want.Left + x, want.Top + y) = r.Image.At(r.Box.Left + x, r.Box.Top + y);
  }
}

// Grows the last column outward until the box reaches the asked right edge.
int SettleRight(TIndexedImage& image, const TRect& want) {
  int moved = 0;
  for (TRect box = OpaqueBox(image); box.Right < want.Right; box = OpaqueBox(image), ++moved) {
    for (int y = want.Top; y < want.Bottom; ++y)
      image.At(box.Right, y) = image.At(box.Right - 1, y);
  }
  return moved;
}

int SettleBottom(TIndexedImage& image, const TRect& want) {
  int moved = 0;
  for (TRect box = OpaqueBox(image); box.Bottom < want.Bottom; box = OpaqueBox(image), ++moved) {
    for (int x = want.Left; x < want.Right; ++x)
      image.At(x, box.Bottom) = image.At(x, box.Bottom - 1);
  }
  return moved;
}

// Where the figure was cut to size, its last column and row become outline again.
void CloseCut(TIndexedImage& image, const TRect& want, bool cutRight, bool cutBottom) {
  const int lastColumn = want.Right - 1, lastRow = want.Bottom - 1;
  for (int y = want.Top; cutRight && y < want.Bottom; ++y) {
    if (image.At(lastColumn, y) != 0) image.At(lastColumn, y) = kNearBlack;
  }
  for (int x = want.Left; cutBottom && x < want.Right; ++x) {
    if (image.At(x, lastRow) != 0) image.At(x, lastRow) = kNearBlack;
  }
}

// How far a drawn box is from the asked size; a figure too large costs more, since growing a
// pixel looks better than a cut.
int Miss(const TRect& have, const TRect& want) {
  int dw = have.Width() - want.Width(), dh = have.Height() - want.Height();
  return std::abs(dw) + std::abs(dh) + (dw > 0 ? 2 : 0) + (dh > 0 ? 2 : 0);
}

// The knob whose figure has the proportions of the asked box: a coarse pass, then a fine one.
int FindKnob(const TPicturePlan& plan, int canvasW, int canvasH) {
  const int64_t wantW = plan.Opaque.Width() - 2, wantH = plan.Opaque.Height() - 2;
  auto error = [&](int knob) {
    TRendered r = Render(plan.Pose(knob), 1024, 1024, canvasW, canvasH);
    // |w/h - wantW/wantH| compared without division.
    return std::abs((r.Box.Width() - 2) * wantH - wantW * (r.Box.Height() - 2)) * 1000 /
           (wantH * (r.Box.Height() - 2));
  };
  int best = 0;
  int64_t bestError = error(0);
  for (int knob = 8; knob <= kKnobMax; knob += 8) {
    int64_t e = error(knob);
    if (e < bestError) best = knob, bestError = e;
  }
  const int coarse = best;
  for (int knob = std::max(0, coarse - 7); knob <= std::min(kKnobMax, coarse + 7); ++knob) {
    int64_t e = error(knob);
    if (e < bestError) best = knob, bestError = e;
  }
  return best;
}

}  // namespace

TIndexedImage DrawFitted(const TPicturePlan& plan, TFitReport* report) {
  const TRect& want = plan.Opaque;
  const int canvasW = plan.Width * 2 + 160, canvasH = plan.Height * 2 + 160;
  const int knob = FindKnob(plan, canvasW, canvasH);
  const TPose pose = plan.Pose(knob);
  TRendered best = Render(pose, 1024, 1024, canvasW, canvasH);
  int64_t sx = NextScale(1024, want.Height(), best.Box.Height()), sy = sx;
  int64_t bestX = 1024, bestY = 1024;
  TRendered r = best;
  for (int i = 0; i < 16 && Miss(best.Box, want) != 0; ++i) {
    r = Render(pose, sx, sy, canvasW, canvasH);
    if (Miss(r.Box, want) < Miss(best.Box, want)) best = r, bestX = sx, bestY = sy;
    sx = NextScale(sx, want.Width(), r.Box.Width());
    sy = NextScale(sy, want.Height(), r.Box.Height());
  }
  TIndexedImage image(plan.Width, plan.Height);
  Place(best, want, image);
  CloseCut(image, want, best.Box.Width() > want.Width(), best.Box.Height() > want.Height());
  int columns = SettleRight(image, want) + std::max(0, best.Box.Width() - want.Width());
  int rows = SettleBottom(image, want) + std::max(0, best.Box.Height() - want.Height());
  if (report) {
    *report = {.Knob = knob,
               .ScaleX = bestX,
               .ScaleY = bestY,
               .AdjustedColumns = columns,
               .AdjustedRows = rows};
  }
  return image;
}

TIndexedImage DrawInside(const TPicturePlan& plan, int knob, const TRect& area) {
  const int canvasW = plan.Width * 2 + 160, canvasH = plan.Height * 2 + 160;
  TRendered r = Render(plan.Pose(knob), 1024, 1024, canvasW, canvasH);
  // Shrink, never grow, so the figure keeps the size he has elsewhere when there is room.
  int64_t scale = std::min({int64_t{1024}, NextScale(1024, area.Width(), r.Box.Width()),
                            NextScale(1024, area.Height(), r.Box.Height())});
  for (r = Render(plan.Pose(knob), scale, scale, canvasW, canvasH);
       r.Box.Width() > area.Width() || r.Box.Height() > area.Height();
       r = Render(plan.Pose(knob), scale, scale, canvasW, canvasH)) {
    scale -= 4;
  }
  TIndexedImage image(plan.Width, plan.Height);
  int left = area.Left + (area.Width() - r.Box.Width()) / 2;
  int top = area.Top + (area.Height() - r.Box.Height()) / 2;
  for (int y = 0; y < r.Box.Height(); ++y) {
    for (int x = 0; x < r.Box.Width(); ++x)
      image.At(left + x, top + y) = r.Image.At(r.Box.Left + x, r.Box.Top + y);
  }
  return image;
}

}  // namespace art

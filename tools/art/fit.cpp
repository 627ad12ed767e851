// Fitting works in three steps: pick the pose's knob whose proportions match the asked box,
// search the horizontal and vertical scale until the drawn figure has the asked size, then copy
// it into place and settle any last pixel by growing or trimming the outermost column or row,
// so the box is exact by construction.
#include "tools/art/fit.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace art {
namespace {

struct TRendered {
  TIndexedImage image;
  TBox box;
};

TRendered Render(const TPose& pose, int64_t sx, int64_t sy, int width, int height) {
  TRendered r;
  r.image = TIndexedImage(width, height);
  TTransform t{sx, sy, {Px(width / 2), Px(height / 2)}};
  DrawFighter(pose, t, r.image);
  r.box = OpaqueBox(r.image);
  // A figure reaching the canvas edge would be measured short.
  if (r.box.right < r.box.left || r.box.left == 0 || r.box.top == 0 || r.box.right == width - 1 ||
      r.box.bottom == height - 1) {
    throw std::runtime_error(
        "the fighter does not fit the drawing canvas; check the pose's angles");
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
void Place(const TRendered& r, const TBox& want, TIndexedImage& target) {
  int w = std::min(r.box.Width(), want.Width()), h = std::min(r.box.Height(), want.Height());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      target.At(want.left + x, want.top + y) = r.image.At(r.box.left + x, r.box.top + y);
  }
}

// Grows the last column outward or makes a cut one read as outline, until `right` is reached.
int SettleRight(TIndexedImage& image, const TBox& want) {
  int moved = 0;
  for (TBox box = OpaqueBox(image); box.right < want.right; box = OpaqueBox(image), ++moved) {
    for (int y = want.top; y <= want.bottom; ++y)
      image.At(box.right + 1, y) = image.At(box.right, y);
  }
  return moved;
}

int SettleBottom(TIndexedImage& image, const TBox& want) {
  int moved = 0;
  for (TBox box = OpaqueBox(image); box.bottom < want.bottom; box = OpaqueBox(image), ++moved) {
    for (int x = want.left; x <= want.right; ++x)
      image.At(x, box.bottom + 1) = image.At(x, box.bottom);
  }
  return moved;
}

// Where the figure was cut to size, its last column and row become outline again.
void CloseCut(TIndexedImage& image, const TBox& want, bool cutRight, bool cutBottom) {
  for (int y = want.top; cutRight && y <= want.bottom; ++y) {
    if (image.At(want.right, y) != 0) image.At(want.right, y) = kNearBlack;
  }
  for (int x = want.left; cutBottom && x <= want.right; ++x) {
    if (image.At(x, want.bottom) != 0) image.At(x, want.bottom) = kNearBlack;
  }
}

// How far a drawn box is from the asked size; a figure too large costs more, since growing a
// pixel looks better than a cut.
int Miss(const TBox& have, const TBox& want) {
  int dw = have.Width() - want.Width(), dh = have.Height() - want.Height();
  return std::abs(dw) + std::abs(dh) + (dw > 0 ? 2 : 0) + (dh > 0 ? 2 : 0);
}

// The knob whose figure has the proportions of the asked box: a coarse pass, then a fine one.
int FindKnob(const TPicturePlan& plan, int canvasW, int canvasH) {
  const int64_t wantW = plan.opaque.Width() - 2, wantH = plan.opaque.Height() - 2;
  auto error = [&](int knob) {
    TRendered r = Render(plan.pose(knob), 1024, 1024, canvasW, canvasH);
    // |w/h - wantW/wantH| compared without division.
    return std::abs((r.box.Width() - 2) * wantH - wantW * (r.box.Height() - 2)) * 1000 /
           (wantH * (r.box.Height() - 2));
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
  const TBox& want = plan.opaque;
  const int canvasW = plan.width * 2 + 160, canvasH = plan.height * 2 + 160;
  const int knob = FindKnob(plan, canvasW, canvasH);
  const TPose pose = plan.pose(knob);
  TRendered best = Render(pose, 1024, 1024, canvasW, canvasH);
  int64_t sx = NextScale(1024, want.Height(), best.box.Height()), sy = sx;
  int64_t bestX = 1024, bestY = 1024;
  TRendered r = best;
  for (int i = 0; i < 16 && Miss(best.box, want) != 0; ++i) {
    r = Render(pose, sx, sy, canvasW, canvasH);
    if (Miss(r.box, want) < Miss(best.box, want)) best = r, bestX = sx, bestY = sy;
    sx = NextScale(sx, want.Width(), r.box.Width());
    sy = NextScale(sy, want.Height(), r.box.Height());
  }
  TIndexedImage image(plan.width, plan.height);
  Place(best, want, image);
  CloseCut(image, want, best.box.Width() > want.Width(), best.box.Height() > want.Height());
  int columns = SettleRight(image, want) + std::max(0, best.box.Width() - want.Width());
  int rows = SettleBottom(image, want) + std::max(0, best.box.Height() - want.Height());
  if (report) *report = {knob, bestX, bestY, columns, rows};
  return image;
}

TIndexedImage DrawInside(const TPicturePlan& plan, int knob, const TBox& area) {
  const int canvasW = plan.width * 2 + 160, canvasH = plan.height * 2 + 160;
  TRendered r = Render(plan.pose(knob), 1024, 1024, canvasW, canvasH);
  // Shrink, never grow, so the figure keeps the size he has elsewhere when there is room.
  int64_t scale = std::min({int64_t{1024}, NextScale(1024, area.Width(), r.box.Width()),
                            NextScale(1024, area.Height(), r.box.Height())});
  for (r = Render(plan.pose(knob), scale, scale, canvasW, canvasH);
       r.box.Width() > area.Width() || r.box.Height() > area.Height();
       r = Render(plan.pose(knob), scale, scale, canvasW, canvasH)) {
    scale -= 4;
  }
  TIndexedImage image(plan.width, plan.height);
  int left = area.left + (area.Width() - r.box.Width()) / 2;
  int top = area.top + (area.Height() - r.box.Height()) / 2;
  for (int y = 0; y < r.box.Height(); ++y) {
    for (int x = 0; x < r.box.Width(); ++x)
      image.At(left + x, top + y) = r.image.At(r.box.left + x, r.box.top + y);
  }
  return image;
}

}  // namespace art

// What a player should see on the X screen, checked against the game's own pictures. Each check
// throws TCheckFailed saying what it found instead, and returns a short note of what it found.
#pragma once

#include <stdexcept>
#include <string>

#include "png_picture.h"

struct TCheckFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The game's pictures as `quorvane-iml export` writes them, by library image index.
struct TArt {
  TPicture Standing;  // the fighter at rest
  TPicture Backdrop;  // tiled opaque and drifting
  TPicture Overlay;   // the tree and the ledge, tiled transparent from (0, 0)
};
TArt ReadArt(const std::string& folder);

// The 640 x 480 picture on a screen: centred, scaled by the largest whole factor that fits, black
// bars around it. Checks the bars, the scaling (every factor x factor block one colour) and that
// the picture reaches all four of its edges, and gives the picture back at 1x.
TPicture PictureOnScreen(const TPicture& screen, std::string& note);

// The yellow box in the top-left corner with blue writing: a figure followed by the same three
// letters as in reference (a frame whose text is known to end in "FPS").
struct TTextBox {
  int32_t Width = 0, Height = 0;
};
TTextBox CheckFrameRateBox(const TPicture& picture, const TPicture& reference, std::string& note);

// The foreground tile's opaque pixels (trunk, branches, ledge) are on top everywhere but under
// the frame-rate box.
void CheckForeground(const TPicture& picture, const TArt& art, TTextBox box, std::string& note);

// Where the standing fighter is found: the top-left corner of his picture whose drawing matches
// best, with the share of his visible pixels that match. Throws when he is nowhere.
struct TPlace {
  int32_t X = 0, Y = 0;
};
TPlace FindStandingFighter(const TPicture& picture, const TArt& art, TTextBox box,
                           std::string& note);

// The drifting backdrop behind everything: image 10 tiled from one of the offsets it drifts
// through, leaving out the fighter's rectangle.
void CheckBackdrop(const TPicture& picture, const TArt& art, TTextBox box, TPlace fighter,
                   std::string& note);

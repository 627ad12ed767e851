// Where the sprites example's pictures are in each frame, on a screen of any size: the rules the
// example draws by, and the ones its test checks the frames against.
#pragma once

#include <quorvane/platform/framework/messages.h>

#include <algorithm>
#include <cstdint>

// The image library's pictures, in the order of their PNG files.
enum TSpritesImage { TileImage = 0, BallImage = 1, ShipImage = 2 };

inline constexpr int BallCount = 48;
inline constexpr int32_t BallSize = 24, ShipWidth = 32, ShipHeight = 20;
inline constexpr int32_t ShipStep = 4;  // pixels a frame while an arrow is held

struct TPlace {
  int32_t X = 0, Y = 0;
  bool operator==(const TPlace&) const = default;
};

// The size of the screen the pictures move on: the display's (TDGCScreen::Width and Height).
struct TArea {
  int32_t Width = 0, Height = 0;
};

// Where the ship starts: in the middle, 20 pixels above the bottom edge.
constexpr TPlace ShipStart(TArea screen) {
  return {.X = (screen.Width - ShipWidth) / 2, .Y = screen.Height - ShipHeight - 20};
}

// A coordinate that has travelled the given distance from 0 while bouncing between 0 and
// span: a triangle wave of period 2 * span.
constexpr int32_t Bounce(int64_t travelled, int32_t span) {
  const int64_t place = travelled % (2 * span);
  return int32_t(place <= span ? place : 2 * span - place);
}

// How far ball number ball has travelled across and down by frame number frame (the first
// frame is 0): each starts at a place and moves at a speed of its own.
constexpr int64_t TravelAcross(int ball, int frame) {
  return ball * 97 + int64_t(frame) * (1 + ball % 4);
}
constexpr int64_t TravelDown(int ball, int frame) {
  return ball * 61 + int64_t(frame) * (1 + ball / 4 % 3);
}

// Ball number ball in frame number frame, bouncing off the screen's edges.
constexpr TPlace BallPosition(int ball, int frame, TArea screen) {
  return {.X = Bounce(TravelAcross(ball, frame), screen.Width - BallSize),
          .Y = Bounce(TravelDown(ball, frame), screen.Height - BallSize)};
}

// The balls that make a sound when they bounce: a few, so that the bounces stay apart.
inline constexpr int SoundingBalls = 4;

// Whether ball number ball reached an edge since the frame before: its travel passed a
// multiple of the span it bounces across, or down.
constexpr bool BallBounces(int ball, int frame, TArea screen) {
  if (frame == 0) return false;
  const int64_t across = screen.Width - BallSize, down = screen.Height - BallSize;
  return TravelAcross(ball, frame - 1) / across != TravelAcross(ball, frame) / across ||
         TravelDown(ball, frame - 1) / down != TravelDown(ball, frame) / down;
}

// The arrows held down now.
struct THeldArrows {
  bool Left = false, Up = false, Right = false, Down = false;

  void Press(uint16_t key, bool down) {
    if (key == quorvane::VK_LEFT) Left = down;
    if (key == quorvane::VK_UP) Up = down;
    if (key == quorvane::VK_RIGHT) Right = down;
    if (key == quorvane::VK_DOWN) Down = down;
  }
};

// The ship one frame on: a step for each arrow held, kept on the screen.
constexpr TPlace MoveShip(TPlace ship, const THeldArrows& held, TArea screen) {
  ship.X += ShipStep * (int32_t(held.Right) - int32_t(held.Left));
  ship.Y += ShipStep * (int32_t(held.Down) - int32_t(held.Up));
  return {.X = std::clamp(ship.X, 0, screen.Width - ShipWidth),
          .Y = std::clamp(ship.Y, 0, screen.Height - ShipHeight)};
}

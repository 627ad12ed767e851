// The fighter's posable model: a skeleton of absolute joint angles (0 points down, 90 forward,
// 180 up) from which every picture of him is drawn.
#pragma once

namespace art {

enum class TView { Side, Back };
enum class TSwordHand { Near, Far, Both };

struct TArmPose {
  int upper = 0;  // shoulder to elbow
  int lower = 0;  // elbow to wrist
};

struct TLegPose {
  int thigh = 0;
  int shin = 0;
  int foot = 90;  // heel to toe; 90 is flat on the ground
};

// A trail the sword leaves: an arc around a point of the body, swept between two angles.
struct TTrail {
  bool shown = false;
  int from = 0;
  int to = 0;
  int radius = 0;     // model pixels, outer edge
  int thickness = 0;  // model pixels, widest part
  int centreX = 0;    // model pixels from the hip
  int centreY = 0;
};

struct TPose {
  TView view = TView::Side;
  int torso = 180;  // hip to neck
  int head = 0;     // tilt added to the torso's angle
  TArmPose nearArm{20, 60};
  TArmPose farArm{-10, 20};
  TLegPose nearLeg{5, 0, 90};
  TLegPose farLeg{-5, 0, 90};
  TSwordHand swordHand = TSwordHand::Near;
  bool swordInFront = false;  // a sword in the far hand drawn across the body, not behind it
  int sword = 150;            // the blade's direction from the grip
  int swordLength = 60;       // model pixels from the guard to the tip
  int hair = -20;             // the direction the long hair streams
  int hairBend = 10;          // the turn between its segments
  int hairLength = 100;       // percent of the usual length
  bool evenLegs = false;      // both legs in the same light, so a walk can swap them unseen
  TTrail trail;
};

}  // namespace art

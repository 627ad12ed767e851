// The fighter's posable model: a skeleton of absolute joint angles (0 points down, 90 forward,
// 180 up) from which every picture of him is drawn.
#pragma once

namespace art {

enum class TView { Side, Back };
enum class TSwordHand { Near, Far, Both };

struct TArmPose {
  int Upper = 0;  // shoulder to elbow
  int Lower = 0;  // elbow to wrist
};

struct TLegPose {
  int Thigh = 0;
  int Shin = 0;
  int Foot = 90;  // heel to toe; 90 is flat on the ground
};

// A trail the sword leaves: an arc around a point of the body, swept between two angles.
struct TTrail {
  bool Shown = false;
  int From = 0;
  int To = 0;
  int Radius = 0;     // model pixels, outer edge
  int Thickness = 0;  // model pixels, widest part
  int CentreX = 0;    // model pixels from the hip
  int CentreY = 0;
};

struct TPose {
  TView View = TView::Side;
  int Torso = 180;  // hip to neck
  int Head = 0;     // tilt added to the torso's angle
  TArmPose NearArm{20, 60};
  TArmPose FarArm{-10, 20};
  TLegPose NearLeg{5, 0, 90};
  TLegPose FarLeg{-5, 0, 90};
  TSwordHand SwordHand = TSwordHand::Near;
  bool SwordInFront = false;  // a sword in the far hand drawn across the body, not behind it
  int Sword = 150;            // the blade's direction from the grip
  int SwordLength = 60;       // model pixels from the guard to the tip
  int Hair = -20;             // the direction the long hair streams
  int HairBend = 10;          // the turn between its segments
  int HairLength = 100;       // percent of the usual length
  bool EvenLegs = false;      // both legs in the same light, so a walk can swap them unseen
  TTrail Trail;
};

}  // namespace art

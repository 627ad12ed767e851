// The twenty poses of the fighter and the scenery's place in the set. Angles: 0 points down,
// 90 forward (he faces right), 180 up, -90 back. Each pose's knob (0 to 64) widens it.
#include "tools/art/art_pictures.h"

#include <algorithm>

namespace art {

int Lerp(int a, int b, int knob) { return a + (b - a) * knob / kKnobMax; }

namespace {

// The opaque box from its first and last column and row, as the pictures' table gives them.
TRect Box(int left, int right, int top, int bottom) { return {left, top, right + 1, bottom + 1}; }

// At rest: sword low across the body in the near hand, the far fist forward.
TPose Standing(int k) {
  TPose p;
  p.Torso = 178;
  p.FarArm = {Lerp(45, 85, k), Lerp(85, 92, k)};
  p.NearArm = {Lerp(15, 0, k), Lerp(80, 45, k)};
  p.Sword = Lerp(-70, -100, k);
  p.NearLeg = {10, 2, 90};
  p.FarLeg = {-8, -4, 90};
  p.Hair = -12;
  p.HairBend = 8;
  return p;
}

// The attack stance: deep legs, the sword raised behind the head in the far hand.
TPose Attack(TArmPose fist, TArmPose swordArm, int sword, int stance) {
  TPose p;
  p.Torso = 172;
  p.Head = 6;
  p.NearArm = fist;
  p.FarArm = swordArm;
  p.SwordHand = TSwordHand::Far;
  p.Sword = sword;
  int spread = stance;
  p.NearLeg = {spread + 10, 5, 95};
  p.FarLeg = {-spread, -spread - 5, 70};
  p.Hair = -55;
  p.HairBend = 12;
  return p;
}

// The three attack pictures share the stance; the knob moves the sword and the stance a little.
TPose AttackReady(int k) { return Attack({70, 92}, {-95, -150}, Lerp(180, 230, k), 42); }
TPose AttackThrust(int k) {
  return Attack({90, 90}, {-140, -120}, Lerp(215, 250, k), Lerp(40, 52, k));
}
TPose AttackDrawBack(int k) {
  return Attack({-40, 155}, {-135, -110}, Lerp(245, 275, k), Lerp(42, 56, k));
}

TPose Crouch(int k) {
  TPose p;
  p.Torso = 140;
  p.Head = 30;
  p.NearLeg = {120, -40, 90};
  p.FarLeg = {105, -50, 80};
  p.NearArm = {90, 150};
  p.FarArm = {75, 140};
  p.Sword = Lerp(200, 255, k);
  p.Hair = -45;
  p.HairBend = 15;
  return p;
}

TPose Airborne(int k) {
  TPose p;
  p.Torso = 176;
  p.NearLeg = {110, 10, 70};
  p.FarLeg = {Lerp(20, -20, k), Lerp(-50, -95, k), 30};
  p.NearArm = {20, 110};
  p.FarArm = {15, 95};
  p.SwordHand = TSwordHand::Far;
  p.SwordInFront = true;
  p.Sword = -125;
  p.Hair = -25;
  p.HairBend = 25;
  return p;
}

TPose Rising(int k) {
  TPose p;
  p.Torso = 176;
  p.NearLeg = {95, 5, 80};
  p.FarLeg = {-4, -8, 50};
  p.NearArm = {135, 160};
  p.FarArm = {-40, -60};
  p.SwordHand = TSwordHand::Far;
  p.Sword = Lerp(-160, -100, k);
  p.Hair = -10;
  p.HairBend = 5;
  return p;
}

TPose RunSwingBack(int k) {
  TPose p;
  p.Torso = 160;
  p.Head = 15;
  p.NearLeg = {80, 5, 95};
  p.FarLeg = {-28, -72, 30};
  p.NearArm = {60, 125};
  p.FarArm = {-60, -80};
  p.SwordHand = TSwordHand::Far;
  p.Sword = Lerp(-170, -125, k);
  p.Hair = -80;
  p.HairBend = 10;
  return p;
}

TPose RunUpright(int k) {
  TPose p;
  int stride = Lerp(0, 45, k);
  p.Torso = 168;
  p.Head = 10;
  p.NearLeg = {stride + 5, stride - 30, 95};
  p.FarLeg = {-stride, -stride - Lerp(25, 60, k), 40};
  p.NearArm = {35, 130};
  p.FarArm = {-30, 20};
  p.Sword = 178;
  p.Hair = -70;
  p.HairBend = 12;
  return p;
}

TPose SpinFromBehind(int k) {
  TPose p;
  p.View = TView::Back;
  p.Torso = 183;
  p.NearLeg = {38, 22, 40};
  p.FarLeg = {-38, -22, -40};
  p.NearArm = {Lerp(30, 80, k), Lerp(40, 90, k)};
  p.FarArm = {-40, -20};
  p.Sword = Lerp(20, 90, k);
  p.SwordLength = 55;
  p.Hair = -15;
  p.HairBend = 10;
  return p;
}

TPose CrescentTurn(int k) {
  TPose p;
  p.Torso = 135;
  p.Head = 30;
  p.NearLeg = {88, -25, 95};
  p.FarLeg = {0, Lerp(-15, -100, k), 40};
  p.NearArm = {80, 60};
  p.FarArm = {-40, -10};
  p.Sword = 40;
  p.Hair = -70;
  p.HairBend = 15;
  p.Trail = {.Shown = true,
             .From = 20,
             .To = 170,
             .Radius = 33,
             .Thickness = 15,
             .CentreX = 27,
             .CentreY = -27};
  return p;
}

TPose StretchUp(int k) {
  TPose p;
  p.Torso = 178;
  p.Head = -10;
  p.NearArm = {170, 168};
  p.FarArm = {-15, -30};
  p.Sword = Lerp(178, 155, k);
  p.SwordLength = 70;
  p.NearLeg = {3, 3, 25};
  p.FarLeg = {Lerp(-5, -50, k), -75, 15};
  p.Hair = -5;
  p.HairBend = 5;
  return p;
}

TPose KneesUpSwingDown(int) {
  TPose p;
  p.Torso = 170;
  p.NearLeg = {100, 10, 80};
  p.FarLeg = {80, -5, 70};
  p.NearArm = {70, 100};
  p.FarArm = {-40, -25};
  p.SwordHand = TSwordHand::Far;
  p.Sword = -20;
  p.Hair = -125;
  p.HairBend = 25;
  return p;
}

TPose OverheadStep(int k) {
  TPose p;
  int step = Lerp(30, 75, k);
  p.Torso = 170;
  p.Head = 5;
  p.NearArm = {160, 200};
  p.FarArm = {170, 205};
  p.SwordHand = TSwordHand::Both;
  p.Sword = 205;
  p.NearLeg = {step, step - 35, 95};
  p.FarLeg = {-step + 10, -step, 60};
  p.Hair = -35;
  p.HairBend = 10;
  return p;
}

// The walk: five phases of one step, the near leg planted and moving back while the far one
// swings through. The step after the last phase starts again with the legs' roles swapped;
// both legs are drawn alike, so the loop shows no seam.
TPose Walk(int phase, int k) {
  TPose p;
  const int a = 90 - 36 * phase;
  const int amplitude = 30;
  int swing = static_cast<int>(amplitude * SinQ14(a) / 16384);
  int lift = static_cast<int>(40 * std::max<int64_t>(0, CosQ14(a)) / 16384);
  p.Torso = 177;
  p.EvenLegs = true;
  p.NearLeg = {swing, swing - 3, 90};
  p.FarLeg = {-swing + lift / 2, -swing - lift, 90 - lift};
  p.NearArm = {10, 125};
  p.FarArm = {25, 120};
  p.SwordHand = TSwordHand::Near;
  p.Sword = Lerp(-5, 75, k);
  p.Hair = -25 - swing / 4;
  p.HairBend = 10;
  return p;
}

TPose Walk0(int k) { return Walk(0, k); }
TPose Walk1(int k) { return Walk(1, k); }
TPose Walk2(int k) { return Walk(2, k); }
TPose Walk3(int k) { return Walk(3, k); }
TPose Walk4(int k) { return Walk(4, k); }

}  // namespace

const std::vector<TPicturePlan>& Pictures() {
  static const std::vector<TPicturePlan> pictures = {
      {"_char01n", 135, 165, Box(14, 112, 5, 157), Standing},
      {"_char01a", 124, 182, Box(0, 123, 1, 181), AttackReady},
      {"_char02a", 170, 175, Box(4, 169, 3, 171), AttackThrust},
      {"_char03a", 168, 175, Box(3, 165, 3, 169), AttackDrawBack},
      {"_char01b", 115, 109, Box(23, 114, 0, 108), Crouch},
      {"_char02b", 118, 155, Box(0, 90, 0, 133), Airborne},
      {"_char03b", 120, 168, Box(0, 119, 0, 167), Rising},
      {"_char01c", 118, 174, Box(0, 117, 19, 153), RunSwingBack},
      {"_char02c", 118, 174, Box(16, 117, 0, 173), RunUpright},
      {"_char03c", 118, 174, Box(2, 117, 17, 157), SpinFromBehind},
      {"_char04c", 118, 174, Box(28, 117, 0, 168), RunUpright},
      {"_char01d", 143, 129, Box(0, 142, 0, 128), CrescentTurn},
      {"_char02d", 112, 250, Box(0, 111, 0, 249), StretchUp},
      {"_char03d", 120, 180, Box(0, 119, 0, 179), KneesUpSwingDown},
      {"_char04d", 144, 204, Box(0, 143, 8, 203), OverheadStep},
      {"_char01w", 140, 165, Box(34, 138, 0, 140), Walk0},
      {"_char02w", 145, 165, Box(48, 142, 0, 145), Walk1},
      {"_char03w", 135, 165, Box(38, 132, 0, 147), Walk2},
      {"_char04w", 113, 153, Box(10, 110, 0, 149), Walk3},
      {"_char05w", 140, 165, Box(27, 139, 0, 142), Walk4},
      {"2bac1-1", 192, 510, Box(0, 190, 0, 509), nullptr},
  };
  return pictures;
}

}  // namespace art

// The twenty poses of the fighter and the scenery's place in the set. Angles: 0 points down,
// 90 forward (he faces right), 180 up, -90 back. Each pose's knob (0 to 64) widens it.
#include "tools/art/pictures.h"

#include <algorithm>

namespace art {

// Knob 0 gives a and kKnobMax gives b. The product is taken before the division, so small ranges
// still move: Lerp(45, 85, 32) is 45 + 40 * 32 / 64 = 65.
int Lerp(int a, int b, int knob) { return a + (b - a) * knob / kKnobMax; }

namespace {

// Takes the two horizontal edges first, then the two vertical ones, and reorders them for TBox:
// Box(14, 112, 5, 157) becomes {14, 5, 112, 157}.
TBox Box(int left, int right, int top, int bottom) { return {left, top, right, bottom}; }

// At rest: sword low across the body in the near hand, the far fist forward.
TPose Standing(int k) {
  TPose p;
  // Just short of 180, so the torso tips two degrees forward; values above 180, as in the view
  // from behind, lean back.
  p.torso = 178;
  p.farArm = {Lerp(45, 85, k), Lerp(85, 92, k)};
  p.nearArm = {Lerp(15, 0, k), Lerp(80, 45, k)};
  // Passes through -90, level and pointing back: the sword starts 20 degrees below level and ends
  // 10 above it.
  p.sword = Lerp(-70, -100, k);
  p.nearLeg = {10, 2, 90};
  p.farLeg = {-8, -4, 90};
  p.hair = -12;
  p.hairBend = 8;
  return p;
}

// The attack stance: deep legs, the sword raised behind the head in the far hand.
TPose Attack(TArmPose fist, TArmPose swordArm, int sword, int stance) {
  TPose p;
  p.torso = 172;
  p.head = 6;
  p.nearArm = fist;
  p.farArm = swordArm;
  p.swordHand = TSwordHand::Far;
  p.sword = sword;
  int spread = stance;
  // Spread opens both legs from one number, so the stance widens to both sides at once: 42 gives
  // 52 in front and -42 behind.
  p.nearLeg = {spread + 10, 5, 95};
  p.farLeg = {-spread, -spread - 5, 70};
  p.hair = -55;
  p.hairBend = 12;
  return p;
}

// The three attack pictures share the stance; the knob moves the sword and the stance a little.
TPose AttackReady(int k) { return Attack({70, 92}, {-95, -150}, Lerp(180, 230, k), 42); }
// Sword angles past 180 go on over the top toward the back, so 250 is the same direction as -110.
// They are written as positive numbers because Lerp works on plain values: from 215 to -110 it
// would sweep the long way round, through straight down.
TPose AttackThrust(int k) {
  return Attack({90, 90}, {-140, -120}, Lerp(215, 250, k), Lerp(40, 52, k));
}
TPose AttackDrawBack(int k) {
  return Attack({-40, 155}, {-135, -110}, Lerp(245, 275, k), Lerp(42, 56, k));
}

// Only the sword follows the knob, from 20 degrees behind upright to 15 above level, so the folded
// body keeps its shape while the figure gets wider at the back.
TPose Crouch(int k) {
  TPose p;
  p.torso = 140;
  p.head = 30;
  p.nearLeg = {120, -40, 90};
  p.farLeg = {105, -50, 80};
  p.nearArm = {90, 150};
  p.farArm = {75, 140};
  p.sword = Lerp(200, 255, k);
  p.hair = -45;
  p.hairBend = 15;
  return p;
}

// Here the knob moves the far leg alone, from hanging under the body to trailing out behind; the
// sword stays fixed.
TPose Airborne(int k) {
  TPose p;
  p.torso = 176;
  p.nearLeg = {110, 10, 70};
  p.farLeg = {Lerp(20, -20, k), Lerp(-50, -95, k), 30};
  p.nearArm = {20, 110};
  p.farArm = {15, 95};
  p.swordHand = TSwordHand::Far;
  p.swordInFront = true;
  p.sword = -125;
  p.hair = -25;
  p.hairBend = 25;
  return p;
}

// Widened by the sword alone, which drops back from near upright to 10 degrees above level.
TPose Rising(int k) {
  TPose p;
  p.torso = 176;
  p.nearLeg = {95, 5, 80};
  p.farLeg = {-4, -8, 50};
  p.nearArm = {135, 160};
  p.farArm = {-40, -60};
  p.swordHand = TSwordHand::Far;
  p.sword = Lerp(-160, -100, k);
  p.hair = -10;
  p.hairBend = 5;
  return p;
}

TPose RunSwingBack(int k) {
  TPose p;
  p.torso = 160;
  p.head = 15;
  p.nearLeg = {80, 5, 95};
  p.farLeg = {-28, -72, 30};
  p.nearArm = {60, 125};
  p.farArm = {-60, -80};
  p.swordHand = TSwordHand::Far;
  p.sword = Lerp(-170, -125, k);
  p.hair = -80;
  p.hairBend = 10;
  return p;
}

TPose RunUpright(int k) {
  TPose p;
  // Stride drives both legs. Knob 0 gives {5, -30, 95} and {0, -25, 40}, nearly together; knob 64
  // gives {50, 15, 95} and {-45, -105, 40}. Two pictures use this pose with different boxes, and
  // each gets its own knob from the fit.
  int stride = Lerp(0, 45, k);
  p.torso = 168;
  p.head = 10;
  p.nearLeg = {stride + 5, stride - 30, 95};
  p.farLeg = {-stride, -stride - Lerp(25, 60, k), 40};
  p.nearArm = {35, 130};
  p.farArm = {-30, 20};
  p.sword = 178;
  p.hair = -70;
  p.hairBend = 12;
  return p;
}

TPose SpinFromBehind(int k) {
  TPose p;
  p.view = TView::Back;
  p.torso = 183;
  p.nearLeg = {38, 22, 40};
  // An exact mirror of the near leg, the third value's sign included, so the legs open evenly in
  // the back view.
  p.farLeg = {-38, -22, -40};
  p.nearArm = {Lerp(30, 80, k), Lerp(40, 90, k)};
  p.farArm = {-40, -20};
  p.sword = Lerp(20, 90, k);
  p.swordLength = 55;
  p.hair = -15;
  p.hairBend = 10;
  return p;
}

TPose CrescentTurn(int k) {
  TPose p;
  p.torso = 135;
  p.head = 30;
  p.nearLeg = {88, -25, 95};
  p.farLeg = {0, Lerp(-15, -100, k), 40};
  p.nearArm = {80, 60};
  p.farArm = {-40, -10};
  p.sword = 40;
  p.hair = -70;
  p.hairBend = 15;
  p.trail = {true, 20, 170, 33, 15, 27, -27};
  return p;
}

TPose StretchUp(int k) {
  TPose p;
  p.torso = 178;
  p.head = -10;
  p.nearArm = {170, 168};
  p.farArm = {-15, -30};
  p.sword = Lerp(178, 155, k);
  p.swordLength = 70;
  p.nearLeg = {3, 3, 25};
  p.farLeg = {Lerp(-5, -50, k), -75, 15};
  p.hair = -5;
  p.hairBend = 5;
  return p;
}

// Ignores the knob but keeps the parameter so it fits the picture table. Each knob then measures
// the same, the search stays at 0, and scaling alone has to reach the asked box.
TPose KneesUpSwingDown(int) {
  TPose p;
  p.torso = 170;
  p.nearLeg = {100, 10, 80};
  p.farLeg = {80, -5, 70};
  p.nearArm = {70, 100};
  p.farArm = {-40, -25};
  p.swordHand = TSwordHand::Far;
  p.sword = -20;
  p.hair = -125;
  p.hairBend = 25;
  return p;
}

TPose OverheadStep(int k) {
  TPose p;
  // Opens the legs together: at 75 the near leg is {75, 40, 95} and the far one {-65, -75, 60}.
  int step = Lerp(30, 75, k);
  p.torso = 170;
  p.head = 5;
  p.nearArm = {160, 200};
  p.farArm = {170, 205};
  p.swordHand = TSwordHand::Both;
  p.sword = 205;
  p.nearLeg = {step, step - 35, 95};
  p.farLeg = {-step + 10, -step, 60};
  p.hair = -35;
  p.hairBend = 10;
  return p;
}

// The walk: five phases of one step, the near leg planted and moving back while the far one
// swings through. The step after the last phase starts again with the legs' roles swapped;
// both legs are drawn alike, so the loop shows no seam.
TPose Walk(int phase, int k) {
  TPose p;
  // Phases 0 to 4 give 90, 54, 18, -18 and -54, so swing runs 30, 24, 9, -9, -24. A sixth phase
  // would give -30, the first with the legs exchanged, which is why five close the loop.
  const int a = 90 - 36 * phase;
  const int amplitude = 30;
  int swing = static_cast<int>(amplitude * SinQ14(a) / 16384);
  // Runs 0, 23, 38, 38, 23 over the phases, highest as the legs pass. The maximum with 0 keeps the
  // foot from going below the ground line for other phases.
  int lift = static_cast<int>(40 * std::max<int64_t>(0, CosQ14(a)) / 16384);
  p.torso = 177;
  p.evenLegs = true;
  p.nearLeg = {swing, swing - 3, 90};
  // Lift bends the swinging leg by turning its first part forward and its second part back: phase
  // 2 gives {10, -47, 52}.
  p.farLeg = {-swing + lift / 2, -swing - lift, 90 - lift};
  p.nearArm = {10, 125};
  p.farArm = {25, 120};
  p.swordHand = TSwordHand::Near;
  p.sword = Lerp(-5, 75, k);
  p.hair = -25 - swing / 4;
  p.hairBend = 10;
  return p;
}

// The table stores functions that take only a knob, so each phase needs a wrapper of its own.
TPose Walk0(int k) { return Walk(0, k); }
TPose Walk1(int k) { return Walk(1, k); }
TPose Walk2(int k) { return Walk(2, k); }
TPose Walk3(int k) { return Walk(3, k); }
TPose Walk4(int k) { return Walk(4, k); }

}  // namespace

// Built on the first call and shared by reference afterwards. The last entry has no pose function,
// so Pose must not be called for it; names have to stay within the 11 characters BuildLibrary
// accepts.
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

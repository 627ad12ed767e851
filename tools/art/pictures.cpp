// The twenty poses of the fighter and the scenery's place in the set. Angles: 0 points down,
// 90 forward (he faces right), 180 up, -90 back.
#include "tools/art/pictures.h"

#include <algorithm>

namespace art {
namespace {

TBox Box(int left, int right, int top, int bottom) { return {left, top, right, bottom}; }

TPose Standing() {
    TPose p;
    p.torso = 178;
    p.farArm = {50, 95};  // fist forward
    p.nearArm = {12, 70};
    p.swordHand = TSwordHand::Near;
    p.sword = -70;
    p.nearLeg = {10, 2, 90};
    p.farLeg = {-8, -4, 90};
    p.hair = -12;
    p.hairBend = 8;
    return p;
}

// The attack stance: deep legs, the sword raised behind the head in the far hand.
TPose Attack(TArmPose fist, int sword, int lean) {
    TPose p;
    p.torso = 180 - lean;
    p.head = lean / 2;
    p.nearArm = fist;
    p.farArm = {-150, -120};
    p.swordHand = TSwordHand::Far;
    p.sword = sword;
    p.nearLeg = {55, 10, 95};
    p.farLeg = {-45, -50, 70};
    p.hair = -50;
    p.hairBend = 12;
    return p;
}

TPose Crouch() {
    TPose p;
    p.torso = 155;
    p.head = 15;
    p.nearLeg = {115, -15, 90};
    p.farLeg = {95, -25, 80};
    p.nearArm = {60, 150};
    p.farArm = {30, 120};
    p.swordHand = TSwordHand::Near;
    p.sword = 200;
    p.hair = -40;
    p.hairBend = 15;
    return p;
}

TPose Airborne() {
    TPose p;
    p.torso = 176;
    p.nearLeg = {100, 15, 70};
    p.farLeg = {-10, -35, 40};
    p.nearArm = {25, 120};
    p.farArm = {35, 115};
    p.swordHand = TSwordHand::Far;
    p.swordInFront = true;
    p.sword = -130;
    p.hair = -25;
    p.hairBend = 25;
    return p;
}

TPose Rising() {
    TPose p;
    p.torso = 175;
    p.nearLeg = {95, 5, 80};
    p.farLeg = {-4, -8, 40};
    p.nearArm = {150, 175};
    p.farArm = {-40, -70};
    p.swordHand = TSwordHand::Far;
    p.sword = -110;
    p.hair = -10;
    p.hairBend = 5;
    return p;
}

TPose RunSwingBack() {
    TPose p;
    p.torso = 160;
    p.head = 15;
    p.nearLeg = {85, 5, 95};
    p.farLeg = {-40, -85, 30};
    p.nearArm = {60, 125};
    p.farArm = {-70, -85};
    p.swordHand = TSwordHand::Far;
    p.sword = -95;
    p.hair = -80;
    p.hairBend = 10;
    return p;
}

TPose RunUpright(int stride) {
    TPose p;
    p.torso = 165;
    p.head = 12;
    p.nearLeg = {stride, stride - 55, 90};
    p.farLeg = {-stride + 5, -stride - 35, 40};
    p.nearArm = {35, 125};
    p.farArm = {-30, 20};
    p.swordHand = TSwordHand::Near;
    p.sword = 175;
    p.hair = -70;
    p.hairBend = 12;
    return p;
}

TPose SpinFromBehind() {
    TPose p;
    p.view = TView::Back;
    p.torso = 185;
    p.nearLeg = {20, 10, 40};
    p.farLeg = {-15, -5, -40};
    p.nearArm = {95, 115};
    p.farArm = {-70, -60};
    p.swordHand = TSwordHand::Near;
    p.sword = 130;
    p.hair = -15;
    p.hairBend = 10;
    return p;
}

TPose CrescentTurn() {
    TPose p;
    p.torso = 145;
    p.head = 20;
    p.nearLeg = {90, -5, 95};
    p.farLeg = {-20, -85, 40};
    p.nearArm = {80, 60};
    p.farArm = {-40, -10};
    p.swordHand = TSwordHand::Near;
    p.sword = 40;
    p.hair = -70;
    p.hairBend = 15;
    p.trail = {true, 30, 175, 62, 16, 30, -40};
    return p;
}

TPose StretchUp() {
    TPose p;
    p.torso = 178;
    p.head = -10;
    p.nearArm = {168, 165};
    p.farArm = {-10, -30};
    p.swordHand = TSwordHand::Near;
    p.sword = 165;
    p.swordLength = 70;
    p.nearLeg = {3, 3, 25};
    p.farLeg = {-20, -75, 15};
    p.hair = -5;
    p.hairBend = 5;
    return p;
}

TPose KneesUpSwingDown() {
    TPose p;
    p.torso = 170;
    p.nearLeg = {100, 10, 80};
    p.farLeg = {80, -5, 70};
    p.nearArm = {70, 100};
    p.farArm = {-40, -25};
    p.swordHand = TSwordHand::Far;
    p.sword = -20;
    p.hair = 180;
    p.hairBend = 20;
    return p;
}

TPose OverheadStep() {
    TPose p;
    p.torso = 170;
    p.head = 5;
    p.nearArm = {165, 200};
    p.farArm = {175, 205};
    p.swordHand = TSwordHand::Both;
    p.sword = 230;
    p.nearLeg = {50, 15, 95};
    p.farLeg = {-40, -45, 60};
    p.hair = -35;
    p.hairBend = 10;
    return p;
}

// One phase of the five-step walk loop; the legs swing on a circle of 72 degrees a phase.
TPose Walk(int phase) {
    TPose p;
    int a = phase * 72;
    int swing = static_cast<int>(26 * SinQ14(a) / 16384);
    int lift = static_cast<int>(35 * std::max<int64_t>(0, CosQ14(a)) / 16384);
    int liftOther = static_cast<int>(35 * std::max<int64_t>(0, -CosQ14(a)) / 16384);
    p.torso = 177;
    p.nearLeg = {swing + lift / 2, swing - lift, 90};
    p.farLeg = {-swing + liftOther / 2, -swing - liftOther, 90};
    p.nearArm = {40, 120};
    p.farArm = {20, 115};
    p.swordHand = TSwordHand::Far;
    p.swordInFront = true;
    p.sword = -135;
    p.hair = -20 - swing / 3;
    p.hairBend = 10;
    return p;
}

}  // namespace

const std::vector<TPictureSpec>& Pictures() {
    static const std::vector<TPictureSpec> pictures = {
        {"_char01n", 135, 165, Box(14, 112, 5, 157), Standing()},
        {"_char01a", 124, 182, Box(0, 123, 1, 181), Attack({85, 90}, 215, 8)},
        {"_char02a", 170, 175, Box(4, 169, 3, 171), Attack({90, 90}, 235, 12)},
        {"_char03a", 168, 175, Box(3, 165, 3, 169), Attack({-60, 150}, 255, 10)},
        {"_char01b", 115, 109, Box(23, 114, 0, 108), Crouch()},
        {"_char02b", 118, 155, Box(0, 90, 0, 133), Airborne()},
        {"_char03b", 120, 168, Box(0, 119, 0, 167), Rising()},
        {"_char01c", 118, 174, Box(0, 117, 19, 153), RunSwingBack()},
        {"_char02c", 118, 174, Box(16, 117, 0, 173), RunUpright(45)},
        {"_char03c", 118, 174, Box(2, 117, 17, 157), SpinFromBehind()},
        {"_char04c", 118, 174, Box(28, 117, 0, 168), RunUpright(30)},
        {"_char01d", 143, 129, Box(0, 142, 0, 128), CrescentTurn()},
        {"_char02d", 112, 250, Box(0, 111, 0, 249), StretchUp()},
        {"_char03d", 120, 180, Box(0, 119, 0, 179), KneesUpSwingDown()},
        {"_char04d", 144, 204, Box(0, 143, 8, 203), OverheadStep()},
        {"_char01w", 140, 165, Box(34, 138, 0, 140), Walk(0)},
        {"_char02w", 145, 165, Box(48, 142, 0, 145), Walk(1)},
        {"_char03w", 135, 165, Box(38, 132, 0, 147), Walk(2)},
        {"_char04w", 113, 153, Box(10, 110, 0, 149), Walk(3)},
        {"_char05w", 140, 165, Box(27, 139, 0, 142), Walk(4)},
        {"2bac1-1", 192, 510, Box(0, 190, 0, 509), TPose{}},
    };
    return pictures;
}

}  // namespace art

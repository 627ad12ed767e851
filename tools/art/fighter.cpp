// The fighter: skeleton from pose angles, then body parts painted back to front. Lengths are
// in tenths of a model pixel; one model pixel is one picture pixel at scale 1024.
#include "tools/art/fighter.h"

#include <vector>

#include "tools/art/painter.h"

namespace art {
namespace {

constexpr int64_t T(int tenths) { return tenths * kSub / 10; }

struct TArm {
  TPoint shoulder, elbow, wrist, hand;
  int upper = 0, lower = 0;
};

struct TLeg {
  TPoint hip, knee, ankle, toe;
  int thigh = 0, shin = 0, foot = 0;
};

struct TSkeleton {
  TPoint hip, neck, head;
  int torso = 180;
  int headAngle = 180;
  TArm nearArm, farArm;
  TLeg nearLeg, farLeg;
};

TArm BuildArm(TPoint shoulder, const TArmPose& p) {
  TArm arm;
  arm.shoulder = shoulder;
  arm.elbow = shoulder + Direction(p.upper, T(270));
  arm.wrist = arm.elbow + Direction(p.lower, T(230));
  arm.hand = arm.wrist + Direction(p.lower, T(40));
  arm.upper = p.upper;
  arm.lower = p.lower;
  return arm;
}

TLeg BuildLeg(TPoint hip, const TLegPose& p) {
  TLeg leg;
  leg.hip = hip;
  leg.knee = hip + Direction(p.thigh, T(380));
  leg.ankle = leg.knee + Direction(p.shin, T(370));
  leg.toe = leg.ankle + Direction(p.foot, T(120));
  leg.thigh = p.thigh, leg.shin = p.shin, leg.foot = p.foot;
  return leg;
}

TSkeleton BuildSkeleton(const TPose& pose) {
  TSkeleton s;
  s.torso = pose.torso;
  s.headAngle = pose.torso + pose.head;
  s.neck = s.hip + Direction(pose.torso, T(440));
  s.head = s.neck + Direction(s.headAngle, T(120));
  TPoint shoulder = s.hip + Direction(pose.torso, T(370));
  bool back = pose.view == TView::Back;
  // Seen from the side the far shoulder sits a little behind; seen from the back both show.
  TPoint nearShoulder = Local(shoulder, pose.torso, 0, back ? T(150) : T(10));
  TPoint farShoulder = Local(shoulder, pose.torso, 0, back ? -T(150) : -T(25));
  s.nearArm = BuildArm(nearShoulder, pose.nearArm);
  s.farArm = BuildArm(farShoulder, pose.farArm);
  s.nearLeg = BuildLeg(Local(s.hip, pose.torso, 0, back ? T(60) : T(10)), pose.nearLeg);
  s.farLeg = BuildLeg(Local(s.hip, pose.torso, 0, back ? -T(60) : -T(15)), pose.farLeg);
  return s;
}

// The materials: ramps from dark to light.
struct TMaterials {
  TRamp skin = Family(TFamily::Skin);
  TRamp hair = Family(TFamily::Hair);
  TRamp tunic = FamilySlice(TFamily::Blue, 2, 24);
  TRamp armour = [] {
    TRamp r = FamilySlice(TFamily::Blue, 8, 39);
    r.push_back(kSky);
    return r;
  }();
  TRamp trousers = FamilySlice(TFamily::Tan, 0, 27);
  TRamp boots = FamilySlice(TFamily::Blue, 0, 26);
  TRamp blade = [] {
    TRamp r = FamilySlice(TFamily::Grey, 4, 7);
    r.push_back(kMidGrey);
    TRamp hi = FamilySlice(TFamily::Grey, 8, 16);
    r.insert(r.end(), hi.begin(), hi.end());
    return r;
  }();
  TRamp edge = {FamilySlice(TFamily::Grey, 12, 12)[0], kEdgeGrey, kEdgeGrey, kSilver};
  TRamp hilt = Family(TFamily::Gold);
  TRamp grip = FamilySlice(TFamily::Earth, 0, 14);
  TRamp sash = {kBrownBlack, kDarkRed, kDarkRed, kDarkRed};
  TRamp trail = [] {
    TRamp r = FamilySlice(TFamily::Cyan, 2, 4);
    r.push_back(kTeal);
    TRamp glow = FamilySlice(TFamily::Cyan, 5, 15);
    r.insert(r.end(), glow.begin(), glow.end());
    r.push_back(kSky);
    r.push_back(kMint);
    return r;
  }();
};

const TMaterials& Materials() {
  static const TMaterials materials;
  return materials;
}

TPaintStyle Style(int levelShift, int flatten = 0) {
  TPaintStyle style;
  style.levelShift = levelShift;
  style.flatten = flatten;
  style.bands = true;
  return style;
}

// The body in the light from the upper left.
TPaintStyle Lit() { return Style(0); }

// Long dark hair: shaded a little below the ramp's middle.
TPaintStyle HairStyle() { return Style(-1); }

// Limbs on the far side of the body lie in its shade.
TPaintStyle Far() {
  TPaintStyle style = Style(0);
  style.shadePercent = 35;
  return style;
}

void DrawTrail(TPainter& painter, const TPose& pose) {
  const TTrail& trail = pose.trail;
  TPoint centre{T(trail.centreX * 10), T(trail.centreY * 10)};
  std::vector<TPoint> outer, inner;
  int span = trail.to - trail.from;
  for (int step = 0; step <= 24; ++step) {
    int angle = trail.from + span * step / 24;
    int64_t bulge = T(trail.thickness * 10) * SinQ14(180 * step / 24) / 16384;
    outer.push_back(centre + Direction(angle, T(trail.radius * 10)));
    inner.push_back(centre + Direction(angle, T(trail.radius * 10) - bulge));
  }
  std::vector<TPoint> shape = outer;
  shape.insert(shape.end(), inner.rbegin(), inner.rend());
  TPaintStyle style;
  style.innerOutline = false;
  painter.Shape(shape, Materials().trail, style, 40);
}

// Long hair in three tones: a dark mass streaming back, then lighter strands along its top.
void DrawHair(TPainter& painter, const TPose& pose, const TSkeleton& s) {
  TPoint root = Local(s.head, s.headAngle, T(20), pose.view == TView::Back ? 0 : -T(45));
  std::vector<TPoint> points{root};
  const int lengths[3] = {165, 150, 130};
  int angle = pose.hair;
  for (int length : lengths) {
    points.push_back(points.back() + Direction(angle, T(length) * pose.hairLength / 100));
    angle += pose.hairBend;
  }
  const TRamp& hair = Materials().hair;
  painter.Chain(points, {T(100), T(90), T(66), T(25)}, hair, HairStyle());
  // Strands catch the light along the mass, each a little shorter than the last.
  TPaintStyle strand = Style(3);
  strand.innerOutline = false;
  strand.bands = false;
  for (int k = 0; k < 2; ++k) {
    std::vector<TPoint> line;
    for (size_t i = 0; i + k < points.size(); ++i) {
      int along = i + 1 < points.size() ? pose.hair + pose.hairBend * static_cast<int>(i) : angle;
      line.push_back(Local(points[i], along, 0, T(40 - 30 * k)));
    }
    painter.Chain(line, {T(16), T(14), T(10), T(6)}, hair, strand);
  }
}

void DrawSword(TPainter& painter, const TPose& pose, TPoint grip) {
  const TMaterials& m = Materials();
  int a = pose.sword;
  TPoint pommel = grip - Direction(a, T(90));
  TPoint guard = grip + Direction(a, T(55));
  TPoint tip = guard + Direction(a, T(pose.swordLength * 10));
  TPoint nearTip = guard + Direction(a, T(pose.swordLength * 10 - 70));
  painter.Limb(pommel, guard, T(17), T(17), m.grip);
  painter.Shape({Local(guard, a, 0, T(20)), Local(nearTip, a, 0, T(17)), tip,
                 Local(nearTip, a, 0, -T(17)), Local(guard, a, 0, -T(20))},
                m.blade);
  // The bright edge runs along one side of the blade, up to the point.
  TPaintStyle edge;
  edge.bevel = false;
  edge.innerOutline = false;
  painter.Limb(Local(guard, a, T(10), -T(10)), Local(nearTip, a, T(40), -T(6)), T(8), T(7), m.edge,
               edge);
  painter.Limb(Local(guard, a, 0, T(65)), Local(guard, a, 0, -T(65)), T(19), T(19), m.hilt);
  painter.Oval(pommel, T(26), T(26), a, m.hilt);
}

// The upper arm swells at the biceps and narrows to the elbow.
void DrawUpperArm(TPainter& painter, const TArm& arm, TPaintStyle style) {
  TPoint biceps = arm.shoulder + Direction(arm.upper, T(140));
  painter.Chain({arm.shoulder, biceps, arm.elbow}, {T(60), T(62), T(46)}, Materials().skin, style);
}

// The armoured forearm: broad below the elbow, narrow at the wrist.
void DrawForearm(TPainter& painter, const TArm& arm, TPaintStyle style) {
  TPoint start = arm.elbow + Direction(arm.lower, T(10));
  TPoint swell = arm.elbow + Direction(arm.lower, T(70));
  painter.Chain({start, swell, arm.wrist}, {T(54), T(60), T(40)}, Materials().armour, style);
}

void DrawArm(TPainter& painter, const TArm& arm, TPaintStyle style) {
  DrawUpperArm(painter, arm, style);
  DrawForearm(painter, arm, style);
}

// A small clenched fist.
void DrawHand(TPainter& painter, const TArm& arm, TPaintStyle style) {
  painter.Oval(arm.hand, T(42), T(38), arm.lower, Materials().skin, style);
}

// A rounded plate over the shoulder with a rolled lower rim.
void DrawPauldron(TPainter& painter, const TArm& arm, TPaintStyle style) {
  const TMaterials& m = Materials();
  painter.Oval(arm.shoulder + Direction(arm.upper, T(30)), T(100), T(96), arm.upper, m.armour,
               style);
  TPoint rim = arm.shoulder + Direction(arm.upper, T(105));
  TPaintStyle lip = style;
  lip.levelShift -= 3;
  painter.Limb(Local(rim, arm.upper, -T(10), T(70)), Local(rim, arm.upper, -T(10), -T(70)), T(20),
               T(20), m.armour, lip);
}

// Trousers from a thick thigh over the knee to a full calf, then the boot with a pale turned-down
// top.
void DrawLeg(TPainter& painter, const TLeg& leg, TPaintStyle style) {
  const TMaterials& m = Materials();
  TPoint thigh = leg.hip + Direction(leg.thigh, T(170));
  TPoint calf = leg.knee + Direction(leg.shin, T(110));
  painter.Chain({leg.hip, thigh, leg.knee, calf, leg.ankle}, {T(98), T(92), T(66), T(70), T(52)},
                m.trousers, style);
  TPoint cuff = leg.knee + Direction(leg.shin, T(190));
  painter.Chain({cuff, leg.ankle, leg.toe}, {T(64), T(58), T(40)}, m.boots, style);
  TPaintStyle top = style;
  top.levelShift += 6;
  painter.Limb(Local(cuff, leg.shin, 0, T(60)), Local(cuff, leg.shin, 0, -T(60)), T(24), T(24),
               m.boots, top);
}

// A broad chest over a narrower waist; from behind, wide shoulder blades.
void DrawTorso(TPainter& painter, const TPose& pose, const TSkeleton& s) {
  const TMaterials& m = Materials();
  int a = s.torso;
  bool back = pose.view == TView::Back;
  // (along the spine, across it: positive is forward) in tenths of a pixel.
  static const int side[][2] = {{-40, 80},   {0, 100},   {100, 84},  {180, 104}, {280, 150},
                                {360, 152},  {420, 118}, {452, 45},  {452, -60}, {415, -135},
                                {330, -135}, {220, -96}, {120, -82}, {0, -104},  {-40, -80}};
  static const int rear[][2] = {{-40, 100},  {0, 110},   {120, 92},  {220, 118},  {330, 170},
                                {410, 185},  {450, 80},  {450, -80}, {410, -185}, {330, -170},
                                {220, -118}, {120, -92}, {0, -110},  {-40, -100}};
  std::vector<TPoint> shape;
  if (back) {
    for (const auto& p : rear) shape.push_back(Local(s.hip, a, T(p[0]), T(p[1])));
  } else {
    for (const auto& p : side) shape.push_back(Local(s.hip, a, T(p[0]), T(p[1])));
  }
  painter.Shape(shape, m.tunic, Lit());
  int width = back ? 112 : 104;
  painter.Limb(Local(s.hip, a, T(60), -T(width)), Local(s.hip, a, T(60), T(width + 5)), T(32),
               T(32), m.sash, Lit());
  if (!back) {
    TPoint knot = Local(s.hip, a, T(60), -T(width));
    painter.Limb(knot, knot + Direction(pose.hair + 10, T(120)), T(22), T(10), m.sash, Lit());
    painter.Oval(Local(s.hip, a, T(60), T(width - 5)), T(28), T(24), a, m.hilt, Lit());
  }
}

void DrawHead(TPainter& painter, const TPose& pose, const TSkeleton& s) {
  const TMaterials& m = Materials();
  int h = s.headAngle;
  bool back = pose.view == TView::Back;
  painter.Limb(s.neck - Direction(s.torso, T(40)), Local(s.head, h, -T(50), 0), T(44), T(42),
               m.skin);
  painter.Oval(s.head, T(100), T(88), h, m.skin);
  painter.Oval(Local(s.head, h, -T(30), T(20)), T(65), T(68), h, m.skin);
  TPaintStyle band;
  band.innerOutline = false;
  if (back) {
    painter.Oval(Local(s.head, h, T(5), 0), T(108), T(98), h, m.hair, HairStyle());
    painter.Limb(Local(s.head, h, T(45), -T(100)), Local(s.head, h, T(45), T(100)), T(12), T(12),
                 m.sash, band);
    return;
  }
  // The hair covers the crown and the back of the head; a lock falls over the forehead.
  painter.Oval(Local(s.head, h, T(55), -T(62)), T(84), T(84), h, m.hair, Style(0, 90));
  painter.Limb(Local(s.head, h, T(95), -T(5)), Local(s.head, h, T(68), T(58)), T(18), T(8), m.hair,
               Style(0, 60));
  // The eye: two dark pixels across, clear of the face's front edge.
  painter.Dot(Local(s.head, h, T(10), T(38)), kNearBlack);
  painter.Dot(Local(s.head, h, T(10), T(48)), kNearBlack);
  // The headband over the forehead, its ends blown back like the hair.
  TPoint knot = Local(s.head, h, T(50), -T(85));
  painter.Limb(knot, Local(s.head, h, T(60), T(82)), T(11), T(11), m.sash, band);
  painter.Limb(knot, knot + Direction(pose.hair - 40, T(80)), T(13), T(7), m.sash, band);
}

void DrawSide(TPainter& painter, const TPose& pose, const TSkeleton& s) {
  TPoint grip = pose.swordHand == TSwordHand::Far ? s.farArm.hand : s.nearArm.hand;
  if (pose.trail.shown) DrawTrail(painter, pose);
  DrawHair(painter, pose, s);
  if (pose.swordHand == TSwordHand::Far && !pose.swordInFront) DrawSword(painter, pose, grip);
  DrawArm(painter, s.farArm, Far());
  DrawHand(painter, s.farArm, Far());
  DrawLeg(painter, s.farLeg, pose.evenLegs ? Lit() : Far());
  DrawTorso(painter, pose, s);
  DrawLeg(painter, s.nearLeg, Lit());
  DrawHead(painter, pose, s);
  if (pose.swordHand == TSwordHand::Far && pose.swordInFront) {
    DrawSword(painter, pose, grip);
    DrawHand(painter, s.farArm, Far());
  }
  DrawUpperArm(painter, s.nearArm, Lit());
  DrawPauldron(painter, s.nearArm, Lit());
  DrawForearm(painter, s.nearArm, Lit());
  if (pose.swordHand != TSwordHand::Far) DrawSword(painter, pose, grip);
  DrawHand(painter, s.nearArm, Lit());
}

void DrawBack(TPainter& painter, const TPose& pose, const TSkeleton& s) {
  TPoint grip = pose.swordHand == TSwordHand::Far ? s.farArm.hand : s.nearArm.hand;
  DrawLeg(painter, s.farLeg, Far());
  DrawLeg(painter, s.nearLeg, Lit());
  DrawArm(painter, s.farArm, Far());
  DrawHand(painter, s.farArm, Far());
  DrawTorso(painter, pose, s);
  DrawHead(painter, pose, s);
  DrawHair(painter, pose, s);
  DrawPauldron(painter, s.farArm, Lit());
  DrawArm(painter, s.nearArm, Lit());
  DrawSword(painter, pose, grip);
  DrawHand(painter, s.nearArm, Lit());
  DrawPauldron(painter, s.nearArm, Lit());
}

}  // namespace

void DrawFighter(const TPose& pose, const TTransform& transform, TIndexedImage& image) {
  TPainter painter(image, transform);
  TSkeleton s = BuildSkeleton(pose);
  if (pose.view == TView::Back) {
    DrawBack(painter, pose, s);
  } else {
    DrawSide(painter, pose, s);
  }
  Outline(image, kNearBlack);
}

}  // namespace art

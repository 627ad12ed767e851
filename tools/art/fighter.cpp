// The fighter: skeleton from pose angles, then body parts painted back to front. Lengths are
// in tenths of a model pixel; one model pixel is one picture pixel at scale 1024.
#include "tools/art/fighter.h"

#include <vector>

#include "tools/art/painter.h"

namespace art {
namespace {

constexpr int64_t T(int tenths) { return tenths * kSub / 10; }

struct TArm {
  TPoint Shoulder, Elbow, Wrist, Hand;
  int Upper = 0, Lower = 0;
};

struct TLeg {
  TPoint Hip, Knee, Ankle, Toe;
  int Thigh = 0, Shin = 0, Foot = 0;
};

struct TSkeleton {
  TPoint Hip, Neck, Head;
  int Torso = 180;
  int HeadAngle = 180;
  TArm NearArm, FarArm;
  TLeg NearLeg, FarLeg;
};

TArm BuildArm(TPoint shoulder, const TArmPose& p) {
  TArm arm;
  arm.Shoulder = shoulder;
  arm.Elbow = shoulder + Direction(p.Upper, T(270));
  arm.Wrist = arm.Elbow + Direction(p.Lower, T(230));
  arm.Hand = arm.Wrist + Direction(p.Lower, T(40));
  arm.Upper = p.Upper;
  arm.Lower = p.Lower;
  return arm;
}

TLeg BuildLeg(TPoint hip, const TLegPose& p) {
  TLeg leg;
  leg.Hip = hip;
  leg.Knee = hip + Direction(p.Thigh, T(380));
  leg.Ankle = leg.Knee + Direction(p.Shin, T(370));
  leg.Toe = leg.Ankle + Direction(p.Foot, T(120));
  leg.Thigh = p.Thigh, leg.Shin = p.Shin, leg.Foot = p.Foot;
  return leg;
}

TSkeleton BuildSkeleton(const TPose& pose) {
  TSkeleton s;
  s.Torso = pose.Torso;
  s.HeadAngle = pose.Torso + pose.Head;
  s.Neck = s.Hip + Direction(pose.Torso, T(440));
  s.Head = s.Neck + Direction(s.HeadAngle, T(120));
  TPoint shoulder = s.Hip + Direction(pose.Torso, T(370));
  bool back = pose.View == TView::Back;
  // Seen from the side the far shoulder sits a little behind; seen from the back both show.
  TPoint nearShoulder = Local(shoulder, pose.Torso, 0, back ? T(150) : T(10));
  TPoint farShoulder = Local(shoulder, pose.Torso, 0, back ? -T(150) : -T(25));
  s.NearArm = BuildArm(nearShoulder, pose.NearArm);
  s.FarArm = BuildArm(farShoulder, pose.FarArm);
  s.NearLeg = BuildLeg(Local(s.Hip, pose.Torso, 0, back ? T(60) : T(10)), pose.NearLeg);
  s.FarLeg = BuildLeg(Local(s.Hip, pose.Torso, 0, back ? -T(60) : -T(15)), pose.FarLeg);
  return s;
}

// The materials: ramps from dark to light.
struct TMaterials {
  TRamp Skin = Family(TFamily::Skin);
  TRamp Hair = Family(TFamily::Hair);
  TRamp Tunic = FamilySlice(TFamily::Blue, 2, 24);
  TRamp Armour = [] {
    TRamp r = FamilySlice(TFamily::Blue, 8, 39);
    r.push_back(kSky);
    return r;
  }();
  TRamp Trousers = FamilySlice(TFamily::Tan, 0, 27);
  TRamp Boots = FamilySlice(TFamily::Blue, 0, 26);
  TRamp Blade = [] {
    TRamp r = FamilySlice(TFamily::Grey, 4, 7);
    r.push_back(kMidGrey);
    TRamp hi = FamilySlice(TFamily::Grey, 8, 16);
    r.insert(r.end(), hi.begin(), hi.end());
    return r;
  }();
  TRamp Edge = {FamilySlice(TFamily::Grey, 12, 12)[0], kEdgeGrey, kEdgeGrey, kSilver};
  TRamp Hilt = Family(TFamily::Gold);
  TRamp Grip = FamilySlice(TFamily::Earth, 0, 14);
  TRamp Sash = {kBrownBlack, kDarkRed, kDarkRed, kDarkRed};
  TRamp Trail = [] {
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
  style.LevelShift = levelShift;
  style.Flatten = flatten;
  style.Bands = true;
  return style;
}

// The body in the light from the upper left.
TPaintStyle Lit() { return Style(0); }

// Long dark hair: shaded a little below the ramp's middle.
TPaintStyle HairStyle() { return Style(-1); }

// Limbs on the far side of the body lie in its shade.
TPaintStyle Far() {
  TPaintStyle style = Style(0);
  style.ShadePercent = 35;
  return style;
}

void DrawTrail(TPainter& painter, const TPose& pose) {
  const TTrail& trail = pose.Trail;
  TPoint centre{T(trail.CentreX * 10), T(trail.CentreY * 10)};
  std::vector<TPoint> outer, inner;
  int span = trail.To - trail.From;
  for (int step = 0; step <= 24; ++step) {
    int angle = trail.From + span * step / 24;
    int64_t bulge = T(trail.Thickness * 10) * SinQ14(180 * step / 24) / 16384;
    outer.push_back(centre + Direction(angle, T(trail.Radius * 10)));
    inner.push_back(centre + Direction(angle, T(trail.Radius * 10) - bulge));
  }
  std::vector<TPoint> shape = outer;
  shape.insert(shape.end(), inner.rbegin(), inner.rend());
  TPaintStyle style;
  style.InnerOutline = false;
  painter.Shape(shape, Materials().Trail, style, 40);
}

// Long hair in three tones: a dark mass streaming back, then lighter strands along its top.
void DrawHair(TPainter& painter, const TPose& pose, const TSkeleton& s) {
  TPoint root = Local(s.Head, s.HeadAngle, T(20), pose.View == TView::Back ? 0 : -T(45));
  std::vector<TPoint> points{root};
  const int lengths[3] = {165, 150, 130};
  int angle = pose.Hair;
  for (int length : lengths) {
    points.push_back(points.back() + Direction(angle, T(length) * pose.HairLength / 100));
    angle += pose.HairBend;
  }
  const TRamp& hair = Materials().Hair;
  painter.Chain(points, {T(100), T(90), T(66), T(25)}, hair, HairStyle());
  // Strands catch the light along the mass, each a little shorter than the last.
  TPaintStyle strand = Style(3);
  strand.InnerOutline = false;
  strand.Bands = false;
  for (int k = 0; k < 2; ++k) {
    std::vector<TPoint> line;
    for (size_t i = 0; i + k < points.size(); ++i) {
      int along = i + 1 < points.size() ? pose.Hair + pose.HairBend * static_cast<int>(i) : angle;
      line.push_back(Local(points[i], along, 0, T(40 - 30 * k)));
    }
    painter.Chain(line, {T(16), T(14), T(10), T(6)}, hair, strand);
  }
}

void DrawSword(TPainter& painter, const TPose& pose, TPoint grip) {
  const TMaterials& m = Materials();
  int a = pose.Sword;
  TPoint pommel = grip - Direction(a, T(90));
  TPoint guard = grip + Direction(a, T(55));
  TPoint tip = guard + Direction(a, T(pose.SwordLength * 10));
  TPoint nearTip = guard + Direction(a, T(pose.SwordLength * 10 - 70));
  painter.Limb(pommel, guard, T(17), T(17), m.Grip);
  painter.Shape({Local(guard, a, 0, T(20)), Local(nearTip, a, 0, T(17)), tip,
                 Local(nearTip, a, 0, -T(17)), Local(guard, a, 0, -T(20))},
                m.Blade);
  // The bright edge runs along one side of the blade, up to the point.
  TPaintStyle edge;
  edge.Bevel = false;
  edge.InnerOutline = false;
  painter.Limb(Local(guard, a, T(10), -T(10)), Local(nearTip, a, T(40), -T(6)), T(8), T(7), m.Edge,
               edge);
  painter.Limb(Local(guard, a, 0, T(65)), Local(guard, a, 0, -T(65)), T(19), T(19), m.Hilt);
  painter.Oval(pommel, T(26), T(26), a, m.Hilt);
}

// The upper arm swells at the biceps and narrows to the elbow.
void DrawUpperArm(TPainter& painter, const TArm& arm, TPaintStyle style) {
  TPoint biceps = arm.Shoulder + Direction(arm.Upper, T(140));
  painter.Chain({arm.Shoulder, biceps, arm.Elbow}, {T(60), T(62), T(46)}, Materials().Skin, style);
}

// The armoured forearm: broad below the elbow, narrow at the wrist.
void DrawForearm(TPainter& painter, const TArm& arm, TPaintStyle style) {
  TPoint start = arm.Elbow + Direction(arm.Lower, T(10));
  TPoint swell = arm.Elbow + Direction(arm.Lower, T(70));
  painter.Chain({start, swell, arm.Wrist}, {T(54), T(60), T(40)}, Materials().Armour, style);
}

void DrawArm(TPainter& painter, const TArm& arm, TPaintStyle style) {
  DrawUpperArm(painter, arm, style);
  DrawForearm(painter, arm, style);
}

// A small clenched fist.
void DrawHand(TPainter& painter, const TArm& arm, TPaintStyle style) {
  painter.Oval(arm.Hand, T(42), T(38), arm.Lower, Materials().Skin, style);
}

// A rounded plate over the shoulder with a rolled lower rim.
void DrawPauldron(TPainter& painter, const TArm& arm, TPaintStyle style) {
  const TMaterials& m = Materials();
  painter.Oval(arm.Shoulder + Direction(arm.Upper, T(30)), T(100), T(96), arm.Upper, m.Armour,
               style);
  TPoint rim = arm.Shoulder + Direction(arm.Upper, T(105));
  TPaintStyle lip = style;
  lip.LevelShift -= 3;
  painter.Limb(Local(rim, arm.Upper, -T(10), T(70)), Local(rim, arm.Upper, -T(10), -T(70)), T(20),
               T(20), m.Armour, lip);
}

// Trousers from a thick thigh over the knee to a full calf, then the boot with a pale turned-down
// top.
void DrawLeg(TPainter& painter, const TLeg& leg, TPaintStyle style) {
  const TMaterials& m = Materials();
  TPoint thigh = leg.Hip + Direction(leg.Thigh, T(170));
  TPoint calf = leg.Knee + Direction(leg.Shin, T(110));
  painter.Chain({leg.Hip, thigh, leg.Knee, calf, leg.Ankle}, {T(98), T(92), T(66), T(70), T(52)},
                m.Trousers, style);
  TPoint cuff = leg.Knee + Direction(leg.Shin, T(190));
  painter.Chain({cuff, leg.Ankle, leg.Toe}, {T(64), T(58), T(40)}, m.Boots, style);
  TPaintStyle top = style;
  top.LevelShift += 6;
  painter.Limb(Local(cuff, leg.Shin, 0, T(60)), Local(cuff, leg.Shin, 0, -T(60)), T(24), T(24),
               m.Boots, top);
}

// A broad chest over a narrower waist; from behind, wide shoulder blades.
void DrawTorso(TPainter& painter, const TPose& pose, const TSkeleton& s) {
  const TMaterials& m = Materials();
  int a = s.Torso;
  bool back = pose.View == TView::Back;
  // (along the spine, across it: positive is forward) in tenths of a pixel.
  static const int side[][2] = {{-40, 80},   {0, 100},   {100, 84},  {180, 104}, {280, 150},
                                {360, 152},  {420, 118}, {452, 45},  {452, -60}, {415, -135},
                                {330, -135}, {220, -96}, {120, -82}, {0, -104},  {-40, -80}};
  static const int rear[][2] = {{-40, 100},  {0, 110},   {120, 92},  {220, 118},  {330, 170},
                                {410, 185},  {450, 80},  {450, -80}, {410, -185}, {330, -170},
                                {220, -118}, {120, -92}, {0, -110},  {-40, -100}};
  std::vector<TPoint> shape;
  if (back) {
    for (const auto& p : rear) shape.push_back(Local(s.Hip, a, T(p[0]), T(p[1])));
  } else {
    for (const auto& p : side) shape.push_back(Local(s.Hip, a, T(p[0]), T(p[1])));
  }
  painter.Shape(shape, m.Tunic, Lit());
  int width = back ? 112 : 104;
  painter.Limb(Local(s.Hip, a, T(60), -T(width)), Local(s.Hip, a, T(60), T(width + 5)), T(32),
               T(32), m.Sash, Lit());
  if (!back) {
    TPoint knot = Local(s.Hip, a, T(60), -T(width));
    painter.Limb(knot, knot + Direction(pose.Hair + 10, T(120)), T(22), T(10), m.Sash, Lit());
    painter.Oval(Local(s.Hip, a, T(60), T(width - 5)), T(28), T(24), a, m.Hilt, Lit());
  }
}

void DrawHead(TPainter& painter, const TPose& pose, const TSkeleton& s) {
  const TMaterials& m = Materials();
  int h = s.HeadAngle;
  bool back = pose.View == TView::Back;
  painter.Limb(s.Neck - Direction(s.Torso, T(40)), Local(s.Head, h, -T(50), 0), T(44), T(42),
               m.Skin);
  painter.Oval(s.Head, T(100), T(88), h, m.Skin);
  painter.Oval(Local(s.Head, h, -T(30), T(20)), T(65), T(68), h, m.Skin);
  TPaintStyle band;
  band.InnerOutline = false;
  if (back) {
    painter.Oval(Local(s.Head, h, T(5), 0), T(108), T(98), h, m.Hair, HairStyle());
    painter.Limb(Local(s.Head, h, T(45), -T(100)), Local(s.Head, h, T(45), T(100)), T(12), T(12),
                 m.Sash, band);
    return;
  }
  // The hair covers the crown and the back of the head; a lock falls over the forehead.
  painter.Oval(Local(s.Head, h, T(55), -T(62)), T(84), T(84), h, m.Hair, Style(0, 90));
  painter.Limb(Local(s.Head, h, T(95), -T(5)), Local(s.Head, h, T(68), T(58)), T(18), T(8), m.Hair,
               Style(0, 60));
  // The eye: two dark pixels across, clear of the face's front edge.
  painter.Dot(Local(s.Head, h, T(10), T(38)), kNearBlack);
  painter.Dot(Local(s.Head, h, T(10), T(48)), kNearBlack);
  // The headband over the forehead, its ends blown back like the hair.
  TPoint knot = Local(s.Head, h, T(50), -T(85));
  painter.Limb(knot, Local(s.Head, h, T(60), T(82)), T(11), T(11), m.Sash, band);
  painter.Limb(knot, knot + Direction(pose.Hair - 40, T(80)), T(13), T(7), m.Sash, band);
}

void DrawSide(TPainter& painter, const TPose& pose, const TSkeleton& s) {
  TPoint grip = pose.SwordHand == TSwordHand::Far ? s.FarArm.Hand : s.NearArm.Hand;
  if (pose.Trail.Shown) DrawTrail(painter, pose);
  DrawHair(painter, pose, s);
  if (pose.SwordHand == TSwordHand::Far && !pose.SwordInFront) DrawSword(painter, pose, grip);
  DrawArm(painter, s.FarArm, Far());
  DrawHand(painter, s.FarArm, Far());
  DrawLeg(painter, s.FarLeg, pose.EvenLegs ? Lit() : Far());
  DrawTorso(painter, pose, s);
  DrawLeg(painter, s.NearLeg, Lit());
  DrawHead(painter, pose, s);
  if (pose.SwordHand == TSwordHand::Far && pose.SwordInFront) {
    DrawSword(painter, pose, grip);
    DrawHand(painter, s.FarArm, Far());
  }
  DrawUpperArm(painter, s.NearArm, Lit());
  DrawPauldron(painter, s.NearArm, Lit());
  DrawForearm(painter, s.NearArm, Lit());
  if (pose.SwordHand != TSwordHand::Far) DrawSword(painter, pose, grip);
  DrawHand(painter, s.NearArm, Lit());
}

void DrawBack(TPainter& painter, const TPose& pose, const TSkeleton& s) {
  TPoint grip = pose.SwordHand == TSwordHand::Far ? s.FarArm.Hand : s.NearArm.Hand;
  DrawLeg(painter, s.FarLeg, Far());
  DrawLeg(painter, s.NearLeg, Lit());
  DrawArm(painter, s.FarArm, Far());
  DrawHand(painter, s.FarArm, Far());
  DrawTorso(painter, pose, s);
  DrawHead(painter, pose, s);
  DrawHair(painter, pose, s);
  DrawPauldron(painter, s.FarArm, Lit());
  DrawArm(painter, s.NearArm, Lit());
  DrawSword(painter, pose, grip);
  DrawHand(painter, s.NearArm, Lit());
  DrawPauldron(painter, s.NearArm, Lit());
}

}  // namespace

void DrawFighter(const TPose& pose, const TTransform& transform, TIndexedImage& image) {
  TPainter painter(image, transform);
  TSkeleton s = BuildSkeleton(pose);
  if (pose.View == TView::Back) {
    DrawBack(painter, pose, s);
  } else {
    DrawSide(painter, pose, s);
  }
  Outline(image, kNearBlack);
}

}  // namespace art

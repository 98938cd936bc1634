// Button icons, effect sprites, target icons and fighter silhouettes, all drawn in a 0..100 box.

#include <cmath>

#include "content/kit/noise.h"
#include "content/kit/sprites_draw.h"

namespace content::kit::draw {

namespace {

using colors::kHudAmber;
using colors::kHudCyan;
using colors::kHudGreen;
using colors::kHudRed;
using Pts = std::vector<Vec2>;

// Draws the button icons, effect sprites, target icons and fighter silhouettes, and defines the
// IconDisc, MirrorX and Symmetric helpers. PaintIcon, PaintTargetIcon and PaintSilhouette lead to
// a switch that picks the shape. Most shapes live in a 0..100 box, so Units must run first:
// IconDisc, Tile and PaintSilhouette do that, and the drawing after them relies on it. The spark,
// smoke and particle sprites use the canvas's own coordinates. Later calls cover earlier ones, and
// mirrored parts come from a loop over s = -1 and 1 or from Symmetric.
constexpr Vec2 kMid{50, 50};

void Units(Canvas& c) { c.SetScale(static_cast<float>(c.width()) / 100.0f); }

// Turns clockwise for positive degrees because y points down. With the pivot at the origin, (0,-1)
// turned by 90 becomes (1,0): up goes to right.
Vec2 Rotated(Vec2 p, Vec2 pivot, float deg) {
  float a = deg * platform::kDeg2Rad, s = std::sin(a), k = std::cos(a);
  Vec2 d = p - pivot;
  return pivot + Vec2{d.x * k - d.y * s, d.x * s + d.y * k};
}

Pts Rotate(Pts pts, Vec2 pivot, float deg) {
  for (Vec2& p : pts) p = Rotated(p, pivot, deg);
  return pts;
}

// [SECTION] button icons

void Bolt(Canvas& c, Vec2 a, Vec2 b, float width, Color glow) {
  // The white core follows the glow and is 0.45 of the width (3.15 for 7), so the colour stays
  // visible on both sides of it.
  Neon(glow, width, [&](float w, Color k) { c.Line(a, b, w, k); });
  c.Line(a, b, width * 0.45f, {1, 1, 1, 0.95f});
}

void FireIcon(Canvas& c) {
  IconDisc(c, kHudRed);
  c.StrokeCircle(kMid, 19, 5, kGlyph);
  for (int i = 0; i < 4; ++i) {
    // The empty pivot is the origin: d is a direction here, not a place on the icon, and is added
    // to kMid afterwards.
    Vec2 d = Rotated({0, -1}, {}, 90.0f * static_cast<float>(i));
    c.Line(kMid + d * 26.0f, kMid + d * 36.0f, 5, kGlyph);
  }
  c.FillCircle(kMid, 5.5f, kHudRed);
}

void LaserIcon(Canvas& c) {
  IconDisc(c, kHudCyan);
  Bolt(c, {26, 62}, {56, 32}, 7, BoltTone(BoltColor::Red));
  Bolt(c, {44, 74}, {74, 44}, 7, BoltTone(BoltColor::Red));
}

void MissileIcon(Canvas& c) {
  IconDisc(c, kHudAmber);
  c.Glow({31, 69}, 18, WithAlpha(GlowColor(Glow::Orange), 0.9f), 1.6f);
  // The missile is outlined upright with its nose at the top, then turned 45 degrees about the
  // centre to point up and right. The middle of its tail, (50,78), lands near (30,70), where the
  // exhaust glow was painted. The band must use the same pivot and angle to stay on the body.
  Pts body = {{50, 14}, {56, 24}, {56, 64}, {64, 76}, {56, 74}, {56, 78},
              {44, 78}, {44, 74}, {36, 76}, {44, 64}, {44, 24}};
  body = Rotate(body, kMid, 45);
  c.FillPolygon(body, kGlyph);
  Pts band = Rotate({{44, 30}, {56, 30}, {56, 34}, {44, 34}}, kMid, 45);
  c.FillPolygon(band, kHudRed);
}

void CameraIcon(Canvas& c) {
  IconDisc(c, kHudCyan);
  c.FillRoundRect({36, 29, 16, 10}, 2, kGlyph);
  c.FillRoundRect({22, 36, 56, 36}, 7, kGlyph);
  c.FillCircle({50, 54}, 13, kTile);
  c.FillCircle({50, 54}, 8, kHudCyan);
  c.FillCircle({47, 51}, 2.5f, {1, 1, 1, 0.9f});
  c.FillCircle({70, 43}, 2.5f, kHudAmber);
}

void PauseIcon(Canvas& c) {
  IconDisc(c, kHudCyan);
  c.FillRoundRect({33, 29, 12, 42}, 3, kGlyph);
  c.FillRoundRect({55, 29, 12, 42}, 3, kGlyph);
}

void SpeedIcon(Canvas& c, bool up) {
  IconDisc(c, up ? kHudGreen : kHudAmber);
  // s flips the offsets about y = 50. Going up, the chevron tips are at 32 and 50 with ends at 50
  // and 68; going down, the tips are at 68 and 50 with ends at 50 and 32.
  float s = up ? 1.0f : -1.0f;
  for (float y : {-8.0f, 10.0f}) {
    Pts chevron = {{30, 50 + s * (y + 8)}, {50, 50 + s * (y - 10)}, {70, 50 + s * (y + 8)}};
    c.Polyline(chevron, 8, kGlyph);
  }
}

// at is the middle of the body's top edge, not the centre of the lock, and size is the body width.
// The other lengths scale by size / 40. LockIcon's size 40 at (50,44) gives a body from (30,44) to
// (70,72).
void Padlock(Canvas& c, Vec2 at, float size, Color body) {
  float k = size / 40.0f;
  c.Arc(at + Vec2{0, -6} * k, 12 * k, 6 * k, 180, 360, body);
  // The legs run from the ends of the arc to 2 units below the body's top edge, so shackle and
  // body join without a gap.
  c.Line(at + Vec2{-12, -6} * k, at + Vec2{-12, 2} * k, 6 * k, body);
  c.Line(at + Vec2{12, -6} * k, at + Vec2{12, 2} * k, 6 * k, body);
  c.FillRoundRect({at.x - 20 * k, at.y, 40 * k, 28 * k}, 5 * k, body);
  c.FillCircle(at + Vec2{0, 11} * k, 4 * k, kTile);
  c.FillRect({at.x - 1.6f * k, at.y + 12 * k, 3.2f * k, 9 * k}, kTile);
}

void LockIcon(Canvas& c) {
  IconDisc(c, kHudAmber);
  Padlock(c, {50, 44}, 40, kGlyph);
}

void CancelIcon(Canvas& c) {
  IconDisc(c, kHudRed);
  Bolt(c, {32, 66}, {68, 34}, 6, BoltTone(BoltColor::Red));
  // Painted over the bolt so that ring and slash cross it out. The slash ends lie 26.9 from the
  // centre, practically on the ring's radius of 27.
  Neon(kHudRed, 6, [&](float w, Color k) {
    c.StrokeCircle(kMid, 27, w, k);
    c.Line({31, 31}, {69, 69}, w, k);
  });
}

void JoystickIcon(Canvas& c) {
  IconDisc(c, kHudCyan);
  c.FillEllipse({50, 70}, {24, 8}, kGlyph);
  c.FillEllipse({50, 68}, {16, 4.5f}, WithAlpha(kTile, 1.0f));
  c.Line({50, 66}, {50, 38}, 6, kGlyph);
  c.FillCircle({50, 32}, 10, kHudRed);
  c.FillCircle({47, 29}, 3, {1, 1, 1, 0.8f});
}

void TiltIcon(Canvas& c) {
  IconDisc(c, kHudCyan);
  // Phone and screen are turned by the same 24 degrees about the same point; changing one alone
  // would push the screen off the phone.
  Pts phone = Rotate({{38, 24}, {62, 24}, {62, 76}, {38, 76}}, kMid, 24);
  c.FillPolygon(phone, kGlyph);
  Pts screen = Rotate({{41, 30}, {59, 30}, {59, 68}, {41, 68}}, kMid, 24);
  c.FillPolygon(screen, {0.18f, 0.42f, 0.60f, 1});
  // The two arcs lie 180 degrees apart, and tipB is tipA reflected through the centre: (20,30)
  // becomes (80,70).
  c.Arc(kMid, 36, 4, 200, 250, kHudAmber);
  c.Arc(kMid, 36, 4, 20, 70, kHudAmber);
  const Pts tipA = {{20, 30}, {30, 27}, {24, 36}};
  const Pts tipB = {{80, 70}, {70, 73}, {76, 64}};
  c.FillPolygon(tipA, kHudAmber);
  c.FillPolygon(tipB, kHudAmber);
}

void Toggle(Canvas& c, bool on) {
  Units(c);
  // The corner radius of 16 is half the height, so the ends are half circles centred at x = 30 and
  // 70. The knob sits on one of those centres, and its radius of 13 leaves an even rim of 3.
  Rect pill{14, 34, 72, 32};
  Paint fill =
      on ? Paint::Linear({0, 34}, {0, 66}, {{0.0f, {0.55f, 0.95f, 0.55f, 1}}, {1.0f, {0.12f, 0.52f, 0.22f, 1}}})
         : Paint::Linear({0, 34}, {0, 66}, {{0.0f, {0.38f, 0.42f, 0.48f, 1}}, {1.0f, {0.16f, 0.18f, 0.22f, 1}}});
  if (on) c.StrokeRoundRect(pill, 16, 5, WithAlpha(kHudGreen, 0.25f));
  c.FillRoundRect(pill, 16, fill);
  c.StrokeRoundRect(pill, 16, 1.6f, {1, 1, 1, 0.45f});
  Vec2 knob{on ? 70.0f : 30.0f, 50.0f};
  c.FillCircle(knob + Vec2{0, 1.5f}, 13, {0, 0, 0, 0.35f});
  c.FillCircle(knob, 13,
               Paint::Radial(knob + Vec2{-4, -4}, 18, {{0.0f, Color::White()}, {1.0f, {0.70f, 0.76f, 0.82f, 1}}}));
}

void LaserLook(Canvas& c, bool modern) {
  IconDisc(c, kHudCyan);
  Color red = BoltTone(BoltColor::Red);
  if (!modern) {
    // Three short bolts on one diagonal, their centres 15 units apart on both axes. The first runs
    // from (28,72) to (42,58) and the next starts at (43,57).
    for (int i = 0; i < 3; ++i) {
      Vec2 o{static_cast<float>(i) * 15.0f - 15.0f, static_cast<float>(i) * -15.0f + 15.0f};
      Bolt(c, kMid + o + Vec2{-7, 7}, kMid + o + Vec2{7, -7}, 6, red);
    }
    return;
  }
  // A long streak that fades toward its tail.
  c.Line({20, 80}, {80, 20}, 14,
         Paint::Linear({20, 80}, {80, 20}, {{0.0f, WithAlpha(red, 0.0f)}, {1.0f, WithAlpha(red, 0.35f)}}));
  // The gradient runs between the end points of its own line, so the fade follows the stroke. It
  // lies over the wide faint pass, and the white core after it starts about a quarter of the way
  // along, which leaves the tail red.
  c.Line({20, 80}, {80, 20}, 6, Paint::Linear({20, 80}, {80, 20}, {{0.0f, WithAlpha(red, 0.0f)}, {1.0f, red}}));
  c.Line({36, 64}, {80, 20}, 2.5f, Paint::Linear({36, 64}, {80, 20}, {{0.0f, {1, 1, 1, 0}}, {1.0f, {1, 1, 1, 1}}}));
  c.Glow({78, 22}, 10, WithAlpha(red, 0.8f));
}

// Vertices alternate between the outer and inner radius, starting straight up. Five points give
// ten vertices 36 degrees apart. A small inner radius makes thin rays, as in SparkSprite with 15
// and 1.8.
Pts Star(Vec2 c, float outer, float inner, int points) {
  Pts pts;
  for (int i = 0; i < points * 2; ++i) {
    float a = (-90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * platform::kDeg2Rad;
    float r = i % 2 == 0 ? outer : inner;
    pts.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
  }
  return pts;
}

void ScoreIcon(Canvas& c) {
  Units(c);
  c.Glow(kMid, 50, {1.0f, 0.8f, 0.3f, 0.35f});
  c.FillCircle(kMid, 40, Paint::Radial({40, 36}, 56, {{0.0f, {1.0f, 0.95f, 0.60f, 1}}, {0.6f, {0.95f, 0.70f, 0.18f, 1}},
                                                      {1.0f, {0.60f, 0.38f, 0.06f, 1}}}));
  c.StrokeCircle(kMid, 33, 2.5f, {0.55f, 0.34f, 0.05f, 0.8f});
  c.FillPolygon(Star(kMid, 22, 9, 5), {1.0f, 0.98f, 0.85f, 1});
}

void GateIcon(Canvas& c) {
  IconDisc(c, kHudGreen);
  // The ring is open for 60 degrees on the left, and the triangle inside it points right, away
  // from the opening.
  Neon(kHudGreen, 3, [&](float w, Color k) { c.Arc(kMid, 30, w, -150, 150, k); });
  const Pts play = {{40, 30}, {70, 50}, {40, 70}};
  c.FillPolygon(play, kGlyph);
}

// [SECTION] effects

void SparkSprite(Canvas& c) {
  // Fixed coordinates without Units: centre and radius 16 fit a canvas 32 wide and high.
  c.Glow({16, 16}, 16, {1, 1, 1, 0.55f}, 2.2f);
  c.FillPolygon(Star({16, 16}, 15, 1.8f, 4), Color::White());
}

void SmokeSprite(Canvas& c) {
  c.FillCircle({32, 32}, 31, Paint::Shader([](Vec2 p) {
    // d is 0 at the centre and 1 at the rim. The clamp below matters because a point slightly
    // outside would give pow a negative base with a fractional exponent, which yields NaN. Noise
    // changes only the alpha, so the grey itself stays even.
    float d = Vec2::Distance(p, {32, 32}) / 31.0f;
    float puff = 0.55f + 0.45f * Fbm(p.x / 9.0f, p.y / 9.0f, 77, 3);
    float a = std::pow(platform::Clamp01(1.0f - d), 1.4f) * puff * 0.8f;
    return Color{0.82f, 0.82f, 0.84f, a};
  }));
}

// [SECTION] target icons

constexpr Color kEnemyRim{1.0f, 0.36f, 0.28f, 1.0f};
constexpr Color kWarmGlyph{1.0f, 0.86f, 0.80f, 0.92f};
// Painted over the glyph colour, this reads as a hole showing the dark tile. It removes nothing,
// so cut details must be drawn after the parts they cut.
constexpr Color kCut{0.05f, 0.08f, 0.13f, 1.0f};

void Tile(Canvas& c) {
  Units(c);
  Rect r{5, 5, 90, 90};
  c.FillRoundRect(
      r, 16,
      Paint::Linear({0, 5}, {0, 95}, {{0.0f, {0.10f, 0.12f, 0.18f, 0.80f}}, {1.0f, {0.03f, 0.04f, 0.07f, 0.80f}}}));
  Neon(kEnemyRim, 2.2f, [&](float w, Color k) { c.StrokeRoundRect(r, 16, w, k); });
}

void Glyph(Canvas& c, TargetIcon icon) {
  const Color g = kWarmGlyph;
  // There is no default: an icon value without a case leaves the bare tile.
  switch (icon) {
    case TargetIcon::Fighter: {
      for (float s : {-1.0f, 1.0f}) {
        // x is the middle of a side panel, 24 or 76. The strut starts 10 from the centre, inside
        // the hub of radius 12, and ends just inside the panel, so the parts join.
        float x = 50 + s * 26;
        const Pts panel = {{x, 18}, {x + 7, 30}, {x + 7, 72}, {x, 84}, {x - 7, 72}, {x - 7, 30}};
        c.FillPolygon(panel, g);
        c.Line({50 + s * 10, 51}, {x - s * 6, 51}, 5, g);
      }
      c.FillCircle({50, 51}, 12, g);
      c.FillCircle({50, 51}, 5, kCut);
      break;
    }
    case TargetIcon::Gunship: {
      // Only the right half is listed, from top to bottom. Symmetric adds the left half and keeps
      // the nose at x = 50 single, so six points become eleven.
      const Pts half = {{50, 16}, {58, 40}, {82, 58}, {82, 74}, {62, 70}, {58, 84}};
      c.FillPolygon(Symmetric(half, 50), g);
      c.FillEllipse({50, 40}, {4, 8}, kCut);
      break;
    }
    case TargetIcon::Missile: {
      c.Glow({50, 82}, 14, WithAlpha(GlowColor(Glow::Orange), 0.9f));
      const Pts half = {{50, 12}, {56, 24}, {56, 64}, {66, 78}, {56, 76}, {56, 80}};
      c.FillPolygon(Symmetric(half, 50), g);
      c.FillRect({44, 30, 12, 4}, kCut);
      break;
    }
    case TargetIcon::Cannon: {
      c.Line({50, 56}, {80, 24}, 8, g);
      c.FillCircle({50, 62}, 16, g);
      const Pts base = {{24, 82}, {76, 82}, {68, 64}, {32, 64}};
      c.FillPolygon(base, g);
      c.Line({30, 73}, {70, 73}, 2, kCut);
      break;
    }
    case TargetIcon::Shuttle: {
      const Pts body = {{44, 18}, {56, 18}, {58, 72}, {42, 72}};
      c.FillPolygon(body, g);
      for (float s : {-1.0f, 1.0f}) {
        const Pts wing = {{50 + s * 8, 40}, {50 + s * 32, 76}, {50 + s * 26, 82}, {50 + s * 7, 62}};
        c.FillPolygon(wing, g);
      }
      c.Line({50, 70}, {50, 86}, 4, g);
      c.FillEllipse({50, 28}, {3.5f, 6}, kCut);
      break;
    }
    case TargetIcon::ShieldGenerator: {
      c.Arc({50, 40}, 26, 3.5f, 195, 345, g);
      c.Arc({50, 40}, 33, 2.5f, 205, 335, WithAlpha(g, 0.6f));
      c.FillCircle({50, 42}, 15, g);
      c.FillRect({46, 54, 8, 20}, g);
      c.FillRoundRect({28, 72, 44, 10}, 3, g);
      break;
    }
    case TargetIcon::Reactor: {
      c.StrokeCircle({50, 50}, 28, 5, g);
      c.FillCircle({50, 50}, 8, g);
      for (int i = 0; i < 3; ++i) {
        // The blades point up, lower right and lower left (-90, 30, 150). Their corners lie at
        // radius 12 and 22, clear of the hub at 8 and of the ring's inner edge at 25.5. The
        // corners are listed round the blade; another order could make its edges cross.
        float a = 120.0f * static_cast<float>(i) - 90.0f;
        Pts blade = {Rotated({62, 50}, kMid, a - 25), Rotated({72, 50}, kMid, a - 30), Rotated({72, 50}, kMid, a + 30),
                     Rotated({62, 50}, kMid, a + 25)};
        c.FillPolygon(blade, g);
      }
      break;
    }
    case TargetIcon::LaserTower: {
      c.Glow({50, 20}, 16, WithAlpha(BoltTone(BoltColor::Green), 0.8f));
      const Pts tower = {{40, 86}, {60, 86}, {55, 34}, {45, 34}};
      c.FillPolygon(tower, g);
      const Pts gem = {{50, 14}, {58, 26}, {50, 36}, {42, 26}};
      c.FillPolygon(gem, g);
      c.FillRect({38, 44, 24, 5}, g);
      c.FillRect({47, 56, 6, 18}, kCut);
      break;
    }
    case TargetIcon::Tower: {
      c.FillRect({36, 30, 28, 56}, g);
      for (int i = 0; i < 4; ++i) c.FillRect({32 + static_cast<float>(i) * 10, 18, 6, 14}, g);
      c.FillRect({30, 28, 40, 6}, g);
      c.FillRect({47, 44, 6, 16}, kCut);
      break;
    }
    case TargetIcon::BountyHunter: {
      c.FillEllipse({50, 46}, {17, 30}, g);
      c.FillCircle({30, 72}, 9, g);
      c.FillCircle({70, 72}, 9, g);
      c.Line({30, 72}, {70, 72}, 6, g);
      c.Arc({50, 40}, 9, 4, 200, 340, kCut);
      c.FillCircle({30, 72}, 3.5f, kCut);
      c.FillCircle({70, 72}, 3.5f, kCut);
      break;
    }
    case TargetIcon::Engine: {
      c.Glow({50, 78}, 22, WithAlpha(GlowColor(Glow::Blue), 0.95f));
      const Pts nozzle = {{36, 20}, {64, 20}, {76, 68}, {24, 68}};
      c.FillPolygon(nozzle, g);
      for (float y : {34.0f, 48.0f}) c.Line({30, y}, {70, y}, 2.5f, kCut);
      c.FillEllipse({50, 68}, {26, 6}, g);
      c.FillEllipse({50, 68}, {20, 3.5f}, GlowColor(Glow::Blue));
      break;
    }
    case TargetIcon::Walker: {
      const Pts body = {{24, 30}, {72, 30}, {78, 46}, {20, 46}};
      c.FillPolygon(body, g);
      c.FillRoundRect({70, 32, 18, 12}, 3, g);
      // Each pair is the hip x and the sideways shift of the knee; the foot returns below the hip.
      // {30, -6} gives (30,46), (24,64), (30,84).
      const float legs[4][2] = {{30, -6}, {44, -4}, {56, 4}, {70, 6}};
      for (const auto& l : legs) {
        const Pts leg = {{l[0], 46}, {l[0] + l[1], 64}, {l[0], 84}};
        c.Polyline(leg, 5, g);
      }
      c.FillRect({80, 36, 4, 4}, kCut);
      break;
    }
    case TargetIcon::DualLaser: {
      c.Glow({44, 16}, 9, WithAlpha(BoltTone(BoltColor::Green), 0.8f));
      c.Glow({56, 16}, 9, WithAlpha(BoltTone(BoltColor::Green), 0.8f));
      c.Line({44, 58}, {44, 18}, 6, g);
      c.Line({56, 58}, {56, 18}, 6, g);
      c.FillCircle({50, 64}, 14, g);
      c.FillRoundRect({28, 72, 44, 10}, 3, g);
      break;
    }
    case TargetIcon::Rover: {
      const Pts body = {{16, 58}, {26, 40}, {70, 40}, {84, 56}, {84, 64}, {16, 64}};
      c.FillPolygon(body, g);
      for (float x : {30.0f, 50.0f, 70.0f}) {
        c.FillCircle({x, 68}, 9, g);
        c.FillCircle({x, 68}, 3.5f, kCut);
      }
      c.Line({32, 40}, {26, 22}, 2.5f, g);
      c.FillRect({52, 45, 14, 7}, kCut);
      break;
    }
    case TargetIcon::CapitalShip: {
      const Pts hull = {{50, 12}, {80, 84}, {20, 84}};
      c.FillPolygon(hull, g);
      c.FillRect({42, 58, 16, 18}, kCut);
      c.FillRect({36, 62, 28, 5}, g);
      for (float x : {36.0f, 50.0f, 64.0f}) c.Glow({x, 86}, 7, WithAlpha(GlowColor(Glow::Blue), 0.9f));
      break;
    }
    case TargetIcon::LandingCraft: {
      c.FillRoundRect({22, 30, 56, 30}, 8, g);
      c.FillRect({30, 38, 14, 8}, kCut);
      c.Line({32, 60}, {22, 82}, 4.5f, g);
      c.Line({68, 60}, {78, 82}, 4.5f, g);
      c.FillRect({16, 80, 12, 4}, g);
      c.FillRect({72, 80, 12, 4}, g);
      const Pts ramp = {{42, 60}, {58, 60}, {62, 76}, {38, 76}};
      c.FillPolygon(ramp, WithAlpha(g, 0.7f));
      break;
    }
    case TargetIcon::Tank: {
      c.FillRoundRect({34, 40, 32, 16}, 5, g);
      c.Line({62, 47}, {90, 42}, 5, g);
      const Pts hull = {{14, 58}, {86, 58}, {78, 76}, {22, 76}};
      c.FillPolygon(hull, g);
      for (int i = 0; i < 5; ++i) c.FillCircle({28 + static_cast<float>(i) * 11, 68}, 3.5f, kCut);
      break;
    }
    case TargetIcon::EnergyTank: {
      c.FillRoundRect({30, 18, 40, 66}, 14, g);
      c.Line({30, 32}, {70, 32}, 2.5f, kCut);
      c.Line({30, 70}, {70, 70}, 2.5f, kCut);
      const Pts bolt = {{54, 36}, {40, 54}, {50, 54}, {46, 68}, {60, 48}, {50, 48}};
      c.FillPolygon(bolt, kCut);
      break;
    }
    case TargetIcon::ControlShip: {
      c.StrokeCircle(kMid, 30, 7, g);
      for (int i = 0; i < 6; ++i) {
        float a = 60.0f * static_cast<float>(i);
        // Spokes run from radius 12 to 28: they begin under the hub of radius 13 and end inside
        // the ring band of 26.5 to 33.5.
        c.Line(Rotated({62, 50}, kMid, a), Rotated({78, 50}, kMid, a), 4, g);
      }
      c.FillCircle(kMid, 13, g);
      c.FillCircle(kMid, 5, GlowColor(Glow::Green));
      break;
    }
    case TargetIcon::CoreShip: {
      c.FillCircle(kMid, 30, g);
      c.FillEllipse(kMid, {30, 6}, kCut);
      c.Glow(kMid, 14, WithAlpha(GlowColor(Glow::Green), 1.0f), 1.2f);
      c.FillCircle({40, 36}, 4, {1, 1, 1, 0.5f});
      break;
    }
    case TargetIcon::UnionShip: {
      const Pts hull = {{12, 60}, {20, 44}, {60, 44}, {66, 34}, {80, 34}, {88, 50}, {88, 66}, {12, 66}};
      c.FillPolygon(hull, g);
      for (int i = 0; i < 4; ++i) c.FillRect({24 + static_cast<float>(i) * 9, 52, 5, 4}, kCut);
      c.FillRect({70, 40, 8, 4}, kCut);
      c.Glow({12, 60}, 8, WithAlpha(GlowColor(Glow::Orange), 0.9f));
      break;
    }
    case TargetIcon::IonCannon: {
      c.Glow({74, 22}, 14, WithAlpha(GlowColor(Glow::Blue), 1.0f));
      c.Line({46, 68}, {72, 24}, 13, g);
      for (float t : {0.3f, 0.55f}) {
        // p is the point at fraction t along the barrel, and the stroke through it is nearly at
        // right angles to the barrel. t = 0.3 gives (53.8,54.8).
        Vec2 p = Vec2{46, 68} + (Vec2{72, 24} - Vec2{46, 68}) * t;
        c.Line(p + Vec2{-7, -4}, p + Vec2{7, 4}, 2.5f, kCut);
      }
      const Pts mount = {{30, 84}, {70, 84}, {60, 66}, {40, 66}};
      c.FillPolygon(mount, g);
      break;
    }
    case TargetIcon::Radar: {
      // The dish arc is centred on 180 degrees, so it opens to the right, toward the feed at
      // (60,36). The two wave arcs are centred on that feed and aim up and right.
      c.Arc({44, 44}, 26, 6, 95, 265, g);
      c.Line({44, 44}, {60, 36}, 3, g);
      c.FillCircle({60, 36}, 4, g);
      c.Line({40, 58}, {40, 82}, 5, g);
      c.FillRoundRect({26, 80, 30, 6}, 2, g);
      c.Arc({60, 36}, 12, 3, -70, 20, WithAlpha(g, 0.8f));
      c.Arc({60, 36}, 21, 3, -70, 20, WithAlpha(g, 0.55f));
      break;
    }
  }
}

// [SECTION] fighter silhouettes (top view, nose up; the hex wing seen from the front)

struct Look {
  ColorFamily f;
  Color outline;
};

void Fill(Canvas& c, const Pts& pts, Color col, const Look& look) {
  // The outline follows the fill, which would otherwise hide the inner half of the stroke.
  c.FillPolygon(pts, col);
  c.Polyline(pts, 1.1f, look.outline, true);
}

void EngineGlows(Canvas& c, std::initializer_list<Vec2> at, float r, const Look& look) {
  for (Vec2 p : at) {
    // The halo reaches 2.6 times r and the white core 0.55 times: r = 3.2 gives about 8.3 and 1.8.
    // Callers draw the hull first so that it cannot cover the light.
    c.Glow(p, r * 2.6f, WithAlpha(look.f.engine, 0.85f), 1.6f);
    c.FillCircle(p, r * 0.55f, {1, 1, 1, 0.95f});
  }
}

void Canopy(Canvas& c, Vec2 at, Vec2 radii, const Look& look) {
  // Alpha is forced to 1 so that the hull does not show through the canopy. The highlight shift
  // follows the radii: (4,7) moves it by (-1.2,-2.1), up and to the left.
  c.FillEllipse(at, radii, WithAlpha(look.f.canopy, 1.0f));
  c.FillEllipse(at + Vec2{-radii.x * 0.3f, -radii.y * 0.3f}, radii * 0.35f, {1, 1, 1, 0.45f});
}

void Silhouette(Canvas& c, FighterShape shape, const Look& look) {
  const ColorFamily& f = look.f;
  // Within a case the call order is the stacking order. In CrossWing, for example, the fuselage
  // covers the inner ends of the wings, and the engine light lies on top.
  switch (shape) {
    case FighterShape::CrossWing: {
      for (float s : {-1.0f, 1.0f}) {
        Fill(c, {{50 + s * 5, 56}, {50 + s * 40, 60}, {50 + s * 40, 70}, {50 + s * 5, 74}}, f.hull, look);
        // A rectangle is given by its left edge, so half the width is subtracted from the mirrored
        // centre: 88.5 for s = 1 and 8.5 for s = -1. Multiplying the edge offset by s instead
        // would shift the left one by its full width.
        c.FillRect({50 + s * 40 - 1.5f, 30, 3, 42}, f.hullDark);
        c.FillRect({50 + s * 18 - 3.5f, 62, 7, 4}, f.accent);
        Fill(c, {{50 + s * 8, 56}, {50 + s * 15, 56}, {50 + s * 15, 88}, {50 + s * 8, 88}}, f.hullLight, look);
      }
      Fill(c, Symmetric(Pts{{50, 6}, {53, 18}, {56, 50}, {57, 86}}, 50), f.hullLight, look);
      c.FillRect({48, 24, 4, 26}, f.accent);
      Canopy(c, {50, 46}, {4, 7}, look);
      EngineGlows(c, {{38.5f, 89}, {61.5f, 89}}, 3.2f, look);
      break;
    }
    case FighterShape::Arrow: {
      Fill(c, Symmetric(Pts{{50, 8}, {60, 40}, {82, 80}, {70, 84}, {58, 76}}, 50), f.hull, look);
      Fill(c, Symmetric(Pts{{50, 30}, {56, 50}, {56, 74}}, 50), f.hullLight, look);
      for (float s : {-1.0f, 1.0f}) c.Line({50 + s * 12, 44}, {50 + s * 26, 74}, 2.5f, f.accent);
      Canopy(c, {50, 40}, {5, 8}, look);
      EngineGlows(c, {{64, 82}, {36, 82}}, 3.4f, look);
      break;
    }
    case FighterShape::TwinPod: {
      for (float s : {-1.0f, 1.0f}) {
        Fill(c, {{50 + s * 16, 44}, {50 + s * 24, 44}, {50 + s * 24, 92}, {50 + s * 16, 92}}, f.hullLight, look);
        c.FillRect({50 + s * 20 - 4, 50, 8, 5}, f.accent);
      }
      Fill(c, {{26, 54}, {74, 54}, {74, 62}, {26, 62}}, f.hull, look);
      Fill(c, Symmetric(Pts{{50, 10}, {58, 20}, {58, 36}, {54, 44}, {54, 80}}, 50), f.hull, look);
      Canopy(c, {50, 24}, {5, 7}, look);
      EngineGlows(c, {{30, 93}, {70, 93}}, 3.4f, look);
      break;
    }
    case FighterShape::Blade: {
      Fill(c, Symmetric(Pts{{50, 8}, {56, 38}, {86, 26}, {90, 34}, {58, 68}, {55, 88}}, 50), f.hull, look);
      for (float s : {-1.0f, 1.0f}) c.Line({50 + s * 10, 42}, {50 + s * 34, 33}, 3, f.accent);
      Fill(c, Symmetric(Pts{{50, 20}, {53, 40}, {53, 78}}, 50), f.hullLight, look);
      Canopy(c, {50, 32}, {3.5f, 7}, look);
      EngineGlows(c, {{50, 89}}, 4, look);
      break;
    }
    case FighterShape::Freighter: {
      c.FillCircle({50, 56}, 34, f.hull);
      c.StrokeCircle({50, 56}, 34, 1.1f, look.outline);
      for (float s : {-1.0f, 1.0f})
        Fill(c, {{50 + s * 4, 30}, {50 + s * 16, 30}, {50 + s * 15, 10}, {50 + s * 5, 10}}, f.hull, look);
      c.FillCircle({50, 56}, 20, f.hullLight);
      c.StrokeCircle({50, 56}, 12, 2, f.hullDark);
      c.FillCircle({36, 44}, 5, f.hullDark);
      // The cockpit sits on the right side only, so this shape cannot be built as a mirrored half.
      Fill(c, {{76, 36}, {88, 30}, {92, 38}, {80, 44}}, f.hullLight, look);
      Canopy(c, {88, 34}, {4, 4}, look);
      c.Arc({50, 56}, 34, 3, 55, 125, f.engine);
      c.Glow({50, 90}, 16, WithAlpha(f.engine, 0.7f), 1.8f);
      c.Line({30, 70}, {42, 80}, 2.5f, f.accent);
      break;
    }
    case FighterShape::Delta: {
      Fill(c, Symmetric(Pts{{50, 10}, {88, 80}, {62, 80}, {58, 86}}, 50), f.hull, look);
      Fill(c, Symmetric(Pts{{50, 18}, {55, 40}, {56, 84}}, 50), f.hullLight, look);
      for (float s : {-1.0f, 1.0f}) c.Line({50 + s * 20, 56}, {50 + s * 32, 76}, 3, f.accent);
      Canopy(c, {50, 36}, {4, 8}, look);
      EngineGlows(c, {{46, 87}, {54, 87}}, 3, look);
      break;
    }
    case FighterShape::RingWing: {
      c.StrokeCircle({50, 64}, 26, 9, f.hull);
      // The outlines sit exactly on the edges of the ring: radius 26 with width 9 covers 21.5 to
      // 30.5.
      c.StrokeCircle({50, 64}, 30.5f, 1.1f, look.outline);
      c.StrokeCircle({50, 64}, 21.5f, 1.1f, look.outline);
      c.Arc({50, 64}, 26, 3, 200, 250, f.accent);
      c.Arc({50, 64}, 26, 3, 290, 340, f.accent);
      Fill(c, Symmetric(Pts{{50, 8}, {56, 24}, {57, 76}, {54, 86}}, 50), f.hullLight, look);
      Canopy(c, {50, 28}, {4, 8}, look);
      EngineGlows(c, {{50, 87}}, 3.6f, look);
      break;
    }
    case FighterShape::HexWing: {
      for (float s : {-1.0f, 1.0f}) {
        float x = 50 + s * 32;
        Fill(c, {{x, 10}, {x + 12, 28}, {x + 12, 72}, {x, 90}, {x - 12, 72}, {x - 12, 28}}, f.hull, look);
        for (Vec2 corner : {Vec2{x + 12, 28}, Vec2{x + 12, 72}, Vec2{x - 12, 28}, Vec2{x - 12, 72}})
          c.Line({x, 50}, corner, 1.2f, f.hullDark);
        c.Line({x, 14}, {x, 86}, 1.6f, f.hullDark);
        // The strut starts 12 from the centre, and the hub of radius 15, painted after this loop,
        // covers its inner end.
        c.Line({50 + s * 12, 50}, {x - s * 10, 50}, 6, f.hullDark);
      }
      c.FillCircle({50, 50}, 15, f.hullLight);
      c.StrokeCircle({50, 50}, 15, 1.1f, look.outline);
      c.FillCircle({50, 50}, 8, WithAlpha(f.canopy, 1.0f));
      for (int i = 0; i < 8; ++i)
        c.Line({50, 50}, Rotated({58, 50}, {50, 50}, 45.0f * static_cast<float>(i)), 1, f.hullDark);
      c.Glow({50, 50}, 10, WithAlpha(f.accent, 0.5f));
      break;
    }
  }
}

}  // namespace

// [SECTION] shared painters

void IconDisc(Canvas& c, Color rim) {
  // Sets the 0..100 units for the caller too, so icon painters call this before their own strokes.
  // The gradient is centred at y = 36, above the disc's middle, which puts the lighter part near
  // the top.
  Units(c);
  c.FillCircle(
      kMid, 46,
      Paint::Radial({50, 36}, 60, {{0.0f, {0.12f, 0.18f, 0.26f, 0.86f}}, {1.0f, {0.02f, 0.04f, 0.08f, 0.86f}}}));
  Neon(rim, 2.6f, [&](float w, Color k) { c.StrokeCircle(kMid, 45, w, k); });
  c.Arc(kMid, 40, 2.0f, 205, 335, {1, 1, 1, 0.16f});
}

std::vector<Vec2> MirrorX(std::span<const Vec2> half, float axis) {
  std::vector<Vec2> out;
  for (Vec2 p : half) out.push_back({2 * axis - p.x, p.y});
  return out;
}

std::vector<Vec2> Symmetric(std::span<const Vec2> half, float axis) {
  std::vector<Vec2> out(half.begin(), half.end());
  std::vector<Vec2> other = MirrorX(half, axis);
  // Walks the mirrored half backwards so the outline continues from the bottom up the other side;
  // in forward order its edges would cross. With axis 50, a half of (50,6), (53,18), (57,86) goes
  // on with (43,86), (47,18), and the second (50,6) is dropped. Testing i-- > 0 suits the unsigned
  // index and copes with an empty half.
  for (size_t i = other.size(); i-- > 0;)
    if (std::fabs(other[i].x - axis) > 1e-4f) out.push_back(other[i]);  // points on the axis appear once
  return out;
}

void PaintIcon(SpriteId id, Canvas& c) {
  switch (id) {
    case SpriteId::IconFire: FireIcon(c); break;
    case SpriteId::IconLaser: LaserIcon(c); break;
    case SpriteId::IconMissile: MissileIcon(c); break;
    case SpriteId::IconCamera: CameraIcon(c); break;
    case SpriteId::IconPause: PauseIcon(c); break;
    case SpriteId::IconSpeedUp: SpeedIcon(c, true); break;
    case SpriteId::IconSpeedDown: SpeedIcon(c, false); break;
    case SpriteId::IconLock: LockIcon(c); break;
    case SpriteId::IconCancel: CancelIcon(c); break;
    case SpriteId::IconJoystick: JoystickIcon(c); break;
    case SpriteId::IconTilt: TiltIcon(c); break;
    case SpriteId::ToggleOn: Toggle(c, true); break;
    case SpriteId::ToggleOff: Toggle(c, false); break;
    case SpriteId::LaserOldLook: LaserLook(c, false); break;
    case SpriteId::LaserNewLook: LaserLook(c, true); break;
    case SpriteId::IconScore: ScoreIcon(c); break;
    case SpriteId::IconGate: GateIcon(c); break;
    case SpriteId::ParticleGlow:
      // Two glows in fixed coordinates around (32,32), which fits a canvas 64 wide and high; the
      // smaller one brightens the middle.
      c.Glow({32, 32}, 32, Color::White(), 2.0f);
      c.Glow({32, 32}, 12, {1, 1, 1, 0.6f}, 1.5f);
      break;
    case SpriteId::Spark: SparkSprite(c); break;
    case SpriteId::Smoke: SmokeSprite(c); break;
    default: break;
  }
}

void PaintTargetIcon(TargetIcon icon, Canvas& c) {
  // Tile paints the background and sets the units. Glyph sets none of its own, so this order
  // matters.
  Tile(c);
  Glyph(c, icon);
}

void PaintSilhouette(FighterShape shape, Side side, Canvas& c) {
  Units(c);
  Look look{Family(side), Shade(Family(side).hullDark, 0.55f)};
  // Makes the outline opaque whatever alpha Shade returns.
  look.outline.a = 1.0f;
  Silhouette(c, shape, look);
}

}  // namespace content::kit::draw

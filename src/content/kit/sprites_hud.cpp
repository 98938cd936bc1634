// Flight-view and interface sprites: sights, brackets, radar, bars, panels, buttons, joystick.

#include <cmath>

#include "content/kit/sprites_draw.h"

namespace content::kit::draw {

namespace {

using colors::kHudAmber;
using colors::kHudCyan;
using colors::kHudRed;

// Paints the flight HUD and interface sprites as layered vector strokes. PaintHud maps a sprite id
// to one painter, while PaintBlip and PaintMarker draw a fixed shape in the colour from MarkColor.
// Painters that call Units work in a 0..100 box; the bars, gauge, panel and buttons measure the
// canvas's own width and height instead, so they can be long and flat. Scale and blend mode are
// state on the canvas: Units must come before drawing in box coordinates, and a changed blend mode
// has to be put back.
constexpr Vec2 kMid{50, 50};

// With y pointing down, angles grow clockwise: 0 is right, 90 is down and -90 is up.
Vec2 Dir(float deg) { return {std::cos(deg * platform::kDeg2Rad), std::sin(deg * platform::kDeg2Rad)}; }

// The scale comes from the width alone, so y also runs 0..100 only on a square canvas. At a width
// of 256 one unit becomes 2.56.
void Units(Canvas& c) { c.SetScale(static_cast<float>(c.width()) / 100.0f); }

// [SECTION] sights

void Reticle(Canvas& c) {
  Units(c);
  // Ticks sit on the axes and arcs on the diagonals between them. For i = 0 the arc spans 45 - 26
  // to 45 + 26, so 19..71 degrees, and the next starts at 109, which leaves a 38 degree gap around
  // the axis.
  Neon(kHudCyan, 2.2f, [&](float w, Color k) {
    for (int i = 0; i < 4; ++i) {
      Vec2 d = Dir(90.0f * static_cast<float>(i));
      c.Line(kMid + d * 14.0f, kMid + d * 30.0f, w, k);
      c.Arc(kMid, 41, w, 45.0f + 90.0f * static_cast<float>(i) - 26.0f, 45.0f + 90.0f * static_cast<float>(i) + 26.0f,
            k);
    }
  });
  // Kept outside the Neon call, which runs its body three times and would stack the dots.
  for (int i = 0; i < 4; ++i) c.FillCircle(kMid + Dir(45.0f + 90.0f * static_cast<float>(i)) * 24.0f, 1.6f, kHudCyan);
}

void ReticleWide(Canvas& c) {
  Units(c);
  Neon(kHudCyan, 2.0f, [&](float w, Color k) {
    c.Line({6, 50}, {34, 50}, w, k);
    c.Line({66, 50}, {94, 50}, w, k);
    const Vec2 chevron[] = {{38, 74}, {50, 63}, {62, 74}};
    c.Polyline(chevron, w, k);
    const Vec2 left[] = {{22, 34}, {14, 34}, {14, 66}, {22, 66}};
    const Vec2 right[] = {{78, 34}, {86, 34}, {86, 66}, {78, 66}};
    c.Polyline(left, w, k);
    c.Polyline(right, w, k);
  });
}

void Crosshair(Canvas& c) {
  Units(c);
  Color k{0.85f, 0.97f, 1.0f, 0.95f};
  Neon(k, 3.0f, [&](float w, Color col) {
    c.StrokeCircle(kMid, 22, w, col);
    for (int i = 0; i < 4; ++i) {
      Vec2 d = Dir(90.0f * static_cast<float>(i));
      c.Line(kMid + d * 30.0f, kMid + d * 42.0f, w, col);
    }
  });
}

void CockpitFrame(Canvas& c) {
  Units(c);
  // The gradient radius 71 is about the distance from the centre to a corner (70.7). It stays
  // clear up to 0.72 * 71 = 51, just past the edge midpoints at 50, so only the corners darken.
  c.Fill(
      Paint::Radial(kMid, 71, {{0.0f, Color::Clear()}, {0.72f, Color::Clear()}, {1.0f, {0.0f, 0.02f, 0.05f, 0.7f}}}));
  Color k = WithAlpha(kHudCyan, 0.75f);
  Neon(k, 0.6f, [&](float w, Color col) {
    c.Arc(kMid, 44, w, -32, 32, col);
    c.Arc(kMid, 44, w, 148, 212, col);
    c.Arc(kMid, 44, w, 62, 118, col);
    // Ticks run from -30 to 30 degrees on the right arc and, turned by 180, on the left. The
    // remainder is also 0 for -5, so both ends and the middle get the long tick.
    for (int i = -5; i <= 5; ++i) {
      float a = 6.0f * static_cast<float>(i);
      float len = i % 5 == 0 ? 4.0f : 2.2f;
      c.Line(kMid + Dir(a) * 44.0f, kMid + Dir(a) * (44.0f - len), w, col);
      c.Line(kMid + Dir(180.0f + a) * 44.0f, kMid + Dir(180.0f + a) * (44.0f - len), w, col);
    }
    for (int i = -6; i <= 6; ++i) {
      float x = 50.0f + 3.0f * static_cast<float>(i);
      c.Line({x, 6}, {x, i % 3 == 0 ? 10.0f : 8.0f}, w, col);
    }
    const Vec2 corners[4][3] = {{{4, 14}, {4, 4}, {14, 4}}, {{86, 4}, {96, 4}, {96, 14}},
                                {{96, 86}, {96, 96}, {86, 96}}, {{14, 96}, {4, 96}, {4, 86}}};
    for (const auto& l : corners) c.Polyline(l, w * 1.6f, col);
  });
  const Vec2 pointer[] = {{50, 12}, {48.4f, 15}, {51.6f, 15}};
  c.FillPolygon(pointer, kHudAmber);
}

// inset is the distance from the box edge to a corner mark, arm the length of its legs. LockOn
// passes 10 and 18, so the top left mark runs (10,28), (10,10), (28,10). Keep arm below 50 -
// inset, or neighbouring legs meet.
void Brackets(Canvas& c, float inset, float arm, Color col, float width) {
  Units(c);
  float lo = inset, hi = 100.0f - inset;
  Neon(col, width, [&](float w, Color k) {
    const Vec2 l[4][3] = {{{lo, lo + arm}, {lo, lo}, {lo + arm, lo}},
                          {{hi - arm, lo}, {hi, lo}, {hi, lo + arm}},
                          {{hi, hi - arm}, {hi, hi}, {hi - arm, hi}},
                          {{lo + arm, hi}, {lo, hi}, {lo, hi - arm}}};
    for (const auto& pts : l) c.Polyline(pts, w, k);
  });
}

// Relies on Brackets to set the units for the triangles. For i = 0, d points up and s right,
// giving a tip at (50,20) and a base from (45,10) to (55,10): the arrows point inward through the
// open middle of the sides.
void Locked(Canvas& c) {
  Brackets(c, 18, 16, kHudRed, 3.4f);
  for (int i = 0; i < 4; ++i) {
    float a = 90.0f * static_cast<float>(i) - 90.0f;
    Vec2 d = Dir(a), s = Dir(a + 90.0f);
    const Vec2 tri[] = {kMid + d * 30.0f, kMid + d * 40.0f + s * 5.0f, kMid + d * 40.0f - s * 5.0f};
    c.FillPolygon(tri, kHudRed);
  }
}

// [SECTION] radar

void RadarDisc(Canvas& c) {
  Units(c);
  c.FillCircle(kMid, 48,
               Paint::Radial(kMid, 48, {{0.0f, {0.05f, 0.16f, 0.22f, 0.10f}}, {1.0f, {0.05f, 0.20f, 0.30f, 0.30f}}}));
  // Faint sweep trailing the 12 o'clock line.
  c.FillCircle(kMid, 47, Paint::Shader([](Vec2 p) {
    float a = std::atan2(p.y - 50.0f, p.x - 50.0f) * platform::kRad2Deg;  // -180..180, -90 is up
    // Adding 720 keeps the fmod argument positive (450..810), so the result is never negative. At
    // a = -120 it gives 30, t = 0.5 and alpha 0.05; at a = -60 it gives 330 and no light. The
    // trail thus lies left of the line, as behind a clockwise sweep.
    float behind = std::fmod(-90.0f - a + 720.0f, 360.0f);                 // degrees behind the sweep line
    float t = behind < 60.0f ? 1.0f - behind / 60.0f : 0.0f;
    return Color{kHudCyan.r, kHudCyan.g, kHudCyan.b, 0.20f * t * t};
  }));
  Color faint = WithAlpha(kHudCyan, 0.32f);
  c.StrokeCircle(kMid, 32, 0.6f, faint);
  c.StrokeCircle(kMid, 16, 0.6f, faint);
  c.Line({50, 3}, {50, 97}, 0.5f, WithAlpha(kHudCyan, 0.22f));
  c.Line({3, 50}, {97, 50}, 0.5f, WithAlpha(kHudCyan, 0.22f));
  for (int i = 0; i < 12; ++i) {
    Vec2 d = Dir(30.0f * static_cast<float>(i));
    c.Line(kMid + d * 44.0f, kMid + d * 47.0f, 0.8f, WithAlpha(kHudCyan, 0.7f));
  }
  Neon(kHudCyan, 1.4f, [&](float w, Color k) { c.StrokeCircle(kMid, 48, w, k); });
  const Vec2 north[] = {{50, 5}, {47, 10.5f}, {53, 10.5f}};
  c.FillPolygon(north, kHudAmber);
}

void RadarCompass(Canvas& c) {
  Units(c);
  c.Glow(kMid, 40, WithAlpha(kHudCyan, 0.5f));
  const Vec2 arrow[] = {{50, 14}, {68, 80}, {50, 66}, {32, 80}};
  c.FillPolygon(arrow, Color::White());
  c.Polyline(arrow, 3.0f, WithAlpha(kHudCyan, 0.9f), true);
}

// [SECTION] bars and gauges

void BarFrame(Canvas& c, Color edge, int ticks) {
  // ticks counts segments, not marks: 4 gives three marks at the quarters, and 1, as LoadingFrame
  // passes, gives none.
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  Rect r{3, 3, w - 6, h - 6};
  c.FillRoundRect(r, h * 0.25f, {0.02f, 0.06f, 0.10f, 0.55f});
  Neon(edge, 2.0f, [&](float lw, Color k) { c.StrokeRoundRect(r, h * 0.25f, lw, k); });
  for (int i = 1; i < ticks; ++i) {
    float x = r.x + r.width * static_cast<float>(i) / static_cast<float>(ticks);
    c.Line({x, r.y + 1}, {x, r.y + 5}, 1.2f, WithAlpha(edge, 0.6f));
    c.Line({x, r.yMax() - 5}, {x, r.yMax() - 1}, 1.2f, WithAlpha(edge, 0.6f));
  }
}

// Fills the whole canvas with no margin, unlike BarFrame. The gloss line starts at 0.4 h, past the
// corner radius of 0.3 h, so it stays clear of the rounded ends.
void BarFill(Canvas& c, Color top, Color mid, Color bottom) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  c.FillRoundRect({0, 0, w, h}, h * 0.3f, Paint::Linear({0, 0}, {0, h}, {{0.0f, top}, {0.45f, mid}, {1.0f, bottom}}));
  c.Line({h * 0.4f, h * 0.22f}, {w - h * 0.4f, h * 0.22f}, h * 0.1f, {1, 1, 1, 0.35f});
}

void TrenchGauge(Canvas& c, bool nearLit) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  c.FillRoundRect({2, 2, w - 4, h - 4}, 12, kTile);
  c.StrokeRoundRect({2, 2, w - 4, h - 4}, 12, 1.5f, WithAlpha(kHudCyan, 0.7f));
  Vec2 vanish{w * 0.5f, h * 0.36f};
  Vec2 nearL{w * 0.12f, h - 8}, nearR{w * 0.88f, h - 8};
  Color wall = WithAlpha(kHudCyan, 0.75f);
  Neon(wall, 1.4f, [&](float lw, Color k) {
    c.Line(nearL, vanish + (nearL - vanish) * 0.12f, lw, k);
    c.Line(nearR, vanish + (nearR - vanish) * 0.12f, lw, k);
  });
  // Cross bars at receding depths; one half of them lights up on each blink frame.
  for (int i = 0; i < 5; ++i) {
    // Each bar is 0.62 times as far from the vanishing point as the one before: 1, 0.62, 0.38,
    // 0.24, 0.15. The last is still beyond 0.12, where the rails end, so every bar touches both
    // rails.
    float t = std::pow(0.62f, static_cast<float>(i));
    Vec2 l = vanish + (nearL - vanish) * t, r = vanish + (nearR - vanish) * t;
    // The two frames are complements: one lights bars 0 and 1, the other bars 2 to 4, so swapping
    // the sprites moves the light along the trench.
    bool lit = nearLit ? i < 2 : i >= 2;
    Color k = lit ? colors::kHudYellow : WithAlpha(kHudCyan, 0.35f);
    Neon(k, lit ? 1.8f : 1.0f, [&](float lw, Color col) { c.Line(l, r, lw, col); });
  }
}

// [SECTION] panels and buttons

void Panel(Canvas& c) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  Rect r{4, 4, w - 8, h - 8};
  // Laid down before the fill, which mostly covers the inner half of this wide stroke and leaves a
  // soft halo outside the edge.
  c.StrokeRoundRect(r, 18, 6, WithAlpha(kHudCyan, 0.10f));
  c.FillRoundRect(r, 18, Paint::Linear({0, r.y}, {0, r.yMax()}, {{0.0f, {0.07f, 0.13f, 0.22f, 0.88f}},
                                                                 {1.0f, colors::kPanelFill}}));
  c.StrokeRoundRect(r, 18, 2.0f, WithAlpha(colors::kPanelEdge, 0.95f));
  c.StrokeRoundRect({r.x + 6, r.y + 6, r.width - 12, r.height - 12}, 13, 1.0f, WithAlpha(kHudCyan, 0.22f));
  c.Line({r.x + 28, r.y + 1.5f}, {r.xMax() - 28, r.y + 1.5f}, 1.5f, {1, 1, 1, 0.45f});
}

// The button states share this outline, so swapping them does not shift the shape. Normal and
// hover are lighter at the top, pressed at the bottom, which makes it look pushed in.
void Button(Canvas& c, Color top, Color bottom, Color edge, float edgeWidth, bool glow) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  Rect r{3, 3, w - 6, h - 6};
  if (glow) c.StrokeRoundRect(r, 10, 5, WithAlpha(edge, 0.18f));
  c.FillRoundRect(r, 10, Paint::Linear({0, r.y}, {0, r.yMax()}, {{0.0f, top}, {1.0f, bottom}}));
  c.StrokeRoundRect(r, 10, edgeWidth, edge);
  c.Line({r.x + 10, r.y + 3}, {r.xMax() - 10, r.y + 3}, 1.2f, {1, 1, 1, 0.22f});
}

void SelectFrame(Canvas& c, bool chosen) {
  Units(c);
  Rect r{5, 5, 90, 90};
  if (chosen) {
    Neon(kHudAmber, 2.4f, [&](float w, Color k) { c.StrokeRoundRect(r, 9, w, k); });
    Brackets(c, 2, 16, colors::kHudYellow, 2.2f);
  } else {
    c.StrokeRoundRect(r, 9, 1.6f, {0.55f, 0.65f, 0.78f, 0.55f});
  }
}

void LoadingFill(Canvas& c) {
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  BarFill(c, {1.0f, 0.93f, 0.55f, 1}, {1.0f, 0.72f, 0.18f, 1}, {0.75f, 0.40f, 0.08f, 1});
  // Additive stripes brighten the bar beneath. The mode goes back to Over below, or later drawing
  // on this canvas would add as well.
  c.blend = Blend::Add;
  // A stripe leans right by the full height, so the first must start at -h to reach the left edge.
  // With h = 20 the stripes start at -20, 4, 28 and are 10 wide. The step comes from h, so the
  // loop needs a height above zero to end.
  for (float x = -h; x < w; x += h * 1.2f) {
    const Vec2 stripe[] = {{x, h}, {x + h * 0.5f, h}, {x + h, 0}, {x + h * 0.5f, 0}};
    c.FillPolygon(stripe, {1, 1, 1, 0.10f});
  }
  c.blend = Blend::Over;
}

// [SECTION] joystick

void JoystickBase(Canvas& c) {
  Units(c);
  c.FillCircle(kMid, 47,
               Paint::Radial(kMid, 47, {{0.0f, {0.04f, 0.08f, 0.14f, 0.18f}}, {1.0f, {0.06f, 0.14f, 0.24f, 0.38f}}}));
  c.StrokeCircle(kMid, 30, 0.8f, WithAlpha(kHudCyan, 0.25f));
  Neon(WithAlpha(kHudCyan, 0.85f), 1.2f, [&](float w, Color k) { c.StrokeCircle(kMid, 47, w, k); });
  // Tips at radius 43 and bases at 37 make these arrows point outward, the opposite of those in
  // Locked.
  for (int i = 0; i < 4; ++i) {
    float a = 90.0f * static_cast<float>(i);
    Vec2 d = Dir(a), s = Dir(a + 90.0f);
    const Vec2 tri[] = {kMid + d * 43.0f, kMid + d * 37.0f + s * 4.5f, kMid + d * 37.0f - s * 4.5f};
    c.FillPolygon(tri, WithAlpha(kHudCyan, 0.6f));
  }
}

void JoystickKnob(Canvas& c) {
  Units(c);
  c.Glow(kMid, 50, WithAlpha(kHudCyan, 0.35f));
  c.FillCircle(kMid, 40, Paint::Radial({42, 38}, 50, {{0.0f, {0.92f, 0.97f, 1.0f, 0.95f}},
                                                      {0.55f, {0.48f, 0.66f, 0.80f, 0.95f}},
                                                      {1.0f, {0.16f, 0.28f, 0.40f, 0.95f}}}));
  c.StrokeCircle(kMid, 40, 2.0f, {1, 1, 1, 0.6f});
  c.StrokeCircle(kMid, 24, 1.2f, {0.1f, 0.2f, 0.3f, 0.35f});
}

}  // namespace

void PaintHud(SpriteId id, Canvas& c) {
  // An id without a case here falls to default and leaves the canvas as it was.
  switch (id) {
    case SpriteId::Reticle: Reticle(c); break;
    case SpriteId::ReticleWide: ReticleWide(c); break;
    case SpriteId::Crosshair: Crosshair(c); break;
    case SpriteId::CockpitFrame: CockpitFrame(c); break;
    case SpriteId::LockOn: Brackets(c, 10, 18, kHudAmber, 3.0f); break;
    case SpriteId::Locked: Locked(c); break;
    case SpriteId::RadarDisc: RadarDisc(c); break;
    case SpriteId::RadarCompass: RadarCompass(c); break;
    case SpriteId::HpFrame: BarFrame(c, kHudCyan, 4); break;
    case SpriteId::HpGood:
      BarFill(c, {0.70f, 1.0f, 0.62f, 1}, {0.24f, 0.82f, 0.36f, 1}, {0.10f, 0.46f, 0.20f, 1});
      break;
    case SpriteId::HpLow: BarFill(c, {1.0f, 0.72f, 0.52f, 1}, {1.0f, 0.30f, 0.18f, 1}, {0.60f, 0.10f, 0.07f, 1}); break;
    case SpriteId::SpeedFrame: BarFrame(c, kHudCyan, 10); break;
    case SpriteId::SpeedFill:
      BarFill(c, {0.78f, 0.96f, 1.0f, 1}, {0.24f, 0.72f, 1.0f, 1}, {0.10f, 0.34f, 0.66f, 1});
      break;
    case SpriteId::TrenchGaugeA: TrenchGauge(c, true); break;
    case SpriteId::TrenchGaugeB: TrenchGauge(c, false); break;
    case SpriteId::Panel: Panel(c); break;
    case SpriteId::ButtonNormal:
      Button(c, {0.11f, 0.24f, 0.37f, 0.94f}, {0.05f, 0.11f, 0.19f, 0.94f}, {0.36f, 0.70f, 0.90f, 1}, 1.5f, false);
      break;
    case SpriteId::ButtonHover:
      Button(c, {0.15f, 0.33f, 0.50f, 0.96f}, {0.07f, 0.19f, 0.31f, 0.96f}, kHudAmber, 2.0f, true);
      break;
    case SpriteId::ButtonPressed:
      Button(c, {0.04f, 0.10f, 0.17f, 0.98f}, {0.12f, 0.28f, 0.44f, 0.98f}, {0.85f, 0.97f, 1.0f, 1}, 2.0f, true);
      break;
    case SpriteId::SelectOn: SelectFrame(c, true); break;
    case SpriteId::SelectOff: SelectFrame(c, false); break;
    case SpriteId::LoadingFrame: BarFrame(c, kHudCyan, 1); break;
    case SpriteId::LoadingFill: LoadingFill(c); break;
    case SpriteId::JoystickBase: JoystickBase(c); break;
    case SpriteId::JoystickKnob: JoystickKnob(c); break;
    default: break;
  }
}

void PaintBlip(MarkKind kind, Canvas& c) {
  Color k = MarkColor(kind);
  // There is no Units call: the coordinates are the canvas's own, centred for a sprite 10 wide and
  // high.
  c.Glow({5, 5}, 5, WithAlpha(k, 0.7f), 1.5f);
  c.FillCircle({5, 5}, 2.4f, k);
  c.FillCircle({4.4f, 4.4f}, 0.9f, {1, 1, 1, 0.8f});
}

void PaintMarker(MarkKind kind, Canvas& c) {
  Units(c);
  Color k = MarkColor(kind);
  Neon(k, 4.0f, [&](float w, Color col) {
    const Vec2 chevron[] = {{34, 8}, {50, 24}, {66, 8}};
    c.Polyline(chevron, w, col);
    const Vec2 diamond[] = {{50, 38}, {62, 50}, {50, 62}, {38, 50}};
    c.Polyline(diamond, w * 0.8f, col, true);
  });
}

}  // namespace content::kit::draw

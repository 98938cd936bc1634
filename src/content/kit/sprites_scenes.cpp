// Painted scenes: the menu backdrop and the mission briefing pictures, in canvas pixels.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <utility>

#include "content/kit/hash.h"
#include "content/kit/noise.h"
#include "content/kit/sprites_draw.h"

namespace content::kit::draw {

using platform::Clamp01;
using platform::Vec3;

namespace {

using Pts = std::vector<Vec2>;

// Walks the full turn in n equal steps from the rightmost point. The first point is not repeated
// at the end, so an outline drawn from it has to be closed by the caller.
Pts Ellipse(Vec2 c, Vec2 r, int n) {
  Pts pts;
  for (int i = 0; i < n; ++i) {
    float a = 2.0f * platform::kPi * static_cast<float>(i) / static_cast<float>(n);
    pts.push_back(c + Vec2{std::cos(a) * r.x, std::sin(a) * r.y});
  }
  return pts;
}

// Pushes each of the nine corners in or out along its own ray from the centre, so the outline gets
// rough without folding over itself. The starting angle is hashed with 99, which no corner index
// reaches, so the rotation is independent of the corner offsets.
Pts Rock(Vec2 c, float r, uint32_t seed) {
  Pts pts = RegularPolygon(c, r, 9, Unit(Hash32(seed, 99)) * 40.0f);
  for (size_t i = 0; i < pts.size(); ++i)
    pts[i] = c + (pts[i] - c) * (0.72f + 0.5f * Unit(Hash32(seed, static_cast<uint32_t>(i))));
  return pts;
}

// The gradient runs along the stroke itself, from 0.7 alpha at the engine end to nothing at the
// far end, so the order of the two points matters.
void Trail(Canvas& c, Vec2 from, Vec2 to, float width, Color glow) {
  c.Line(from, to, width, Paint::Linear(from, to, {{0.0f, WithAlpha(glow, 0.7f)}, {1.0f, WithAlpha(glow, 0.0f)}}));
}

// Two smooth noise values sampled on a coarse grid on demand and blended in between: the
// cloud and land noise of big discs costs a fraction of evaluating it per pixel.
class LazyField {
 public:
  using Pair = std::array<float, 2>;
  // The floor on the step avoids a division by zero and bounds the grid size. The two extra
  // columns and rows leave a right and lower neighbour for every clamped index: a width of 320 at
  // step 4 gives 82 columns, positions stop at 80, and the neighbour is 81, the last one.
  LazyField(Rect box, float step, std::function<Pair(Vec2)> f)
      : box_(box), step_(std::max(step, 0.25f)), f_(std::move(f)) {
    cols_ = static_cast<int>(box.width / step_) + 2;
    rows_ = static_cast<int>(box.height / step_) + 2;
    cells_.resize(static_cast<size_t>(cols_) * static_cast<size_t>(rows_));
    known_.resize(cells_.size(), false);
  }
  // Bilinear blend of the four surrounding grid points, with positions off the grid clamped to its
  // edge. Sampling fills the cache, so one field must not be read from several threads at once.
  Pair At(Vec2 p) {
    float gx = std::clamp((p.x - box_.x) / step_, 0.0f, static_cast<float>(cols_ - 2));
    float gy = std::clamp((p.y - box_.y) / step_, 0.0f, static_cast<float>(rows_ - 2));
    int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
    float tx = gx - static_cast<float>(ix), ty = gy - static_cast<float>(iy);
    Pair a = Cell(ix, iy), b = Cell(ix + 1, iy), c = Cell(ix, iy + 1), d = Cell(ix + 1, iy + 1);
    Pair out;
    for (size_t k = 0; k < 2; ++k) {
      float top = a[k] + (b[k] - a[k]) * tx, bottom = c[k] + (d[k] - c[k]) * tx;
      out[k] = top + (bottom - top) * ty;
    }
    return out;
  }

 private:
  // Runs the costly function at most once per grid point. The separate flag is needed because no
  // float value is reserved to mean "not computed yet".
  Pair Cell(int x, int y) {
    size_t i = static_cast<size_t>(y) * static_cast<size_t>(cols_) + static_cast<size_t>(x);
    if (!known_[i]) {
      cells_[i] = f_({box_.x + static_cast<float>(x) * step_, box_.y + static_cast<float>(y) * step_});
      known_[i] = true;
    }
    return cells_[i];
  }
  Rect box_;
  float step_;
  std::function<Pair(Vec2)> f_;
  int cols_ = 0, rows_ = 0;
  std::vector<Pair> cells_;
  std::vector<bool> known_;
};

struct Style {
  Side side;
  PlanetKind planet;
  uint32_t seed;
};

// Splits one number into independent choices: the side changes with every step and the planet with
// every fourth. Variant 13 gives side 1, planet 3 and seed 102964. The pairs repeat after 28
// variants, but the seed goes on changing, so the noise and stars still differ.
Style StyleOf(uint32_t variant) {
  return {static_cast<Side>(variant % 4), static_cast<PlanetKind>((variant / 4) % 7), variant * 7919u + 17u};
}

// [SECTION] scenes (320 × 200)

void PlanetScene(Canvas& c, const Style& s) {
  SpaceBackdrop(c, s.seed, 0.6f, 260);
  // Both discs get the same light direction, which keeps their lit sides consistent. The moon's
  // seed is shifted by one so that its surface noise differs from the planet's.
  PlanetDisc(c, {205, 112}, 90, s.planet, s.seed, {-1.0f, -0.45f});
  PlanetDisc(c, {58, 48}, 14, PlanetKind::Moon, s.seed + 1, {-1.0f, -0.45f});
  const ColorFamily& f = Family(s.side);
  FighterMark(c, {70, 150}, 9, -35, f.hullLight, f.engine);
  FighterMark(c, {92, 164}, 7, -35, f.hullLight, f.engine);
}

void CapitalShipScene(Canvas& c, const Style& s) {
  SpaceBackdrop(c, s.seed, 0.5f, 240);
  // The centre lies far below the 200-pixel canvas. With a radius of 290 only the cap from y = 140
  // downward shows, as a curved horizon under the ship.
  PlanetDisc(c, {40, 430}, 290, s.planet, s.seed, {0.6f, -1.0f});
  const ColorFamily& f = Family(s.side);
  CapitalShipProfile(c, {300, 84}, 250, f.hull, f.engine);
  FighterMark(c, {250, 150}, 7, 190, f.hullLight, f.engine);
  FighterMark(c, {270, 162}, 6, 190, f.hullLight, f.engine);
}

// Painted from back to front: the ring goes over the spoke ends, and the spindle and hub go over
// the point where the spokes meet.
void StationScene(Canvas& c, const Style& s) {
  SpaceBackdrop(c, s.seed, 0.5f, 260);
  PlanetDisc(c, {300, 190}, 120, s.planet, s.seed, {-1.0f, -0.6f});
  const ColorFamily& f = Family(s.side);
  Vec2 hub{130, 96};
  Pts ring = Ellipse(hub, {92, 34}, 64);
  for (int i = 0; i < 6; ++i) {
    // Multiplying before dividing spreads the rounding over the 64 ring points, giving indices 0,
    // 10, 21, 32, 42 and 53. The lamps below use the same scheme with an offset of 3 and end at
    // index 60, still inside the ring.
    Vec2 p = ring[static_cast<size_t>(i) * 64 / 6];
    c.Line(hub, p, 3, Shade(f.hullDark, 1.2f));
  }
  c.Polyline(ring, 9, Shade(f.hull, 0.75f), true);
  c.Polyline(ring, 3, f.hullLight, true);
  c.FillRect({hub.x - 4, hub.y - 58, 8, 116},
             Paint::Linear({hub.x - 4, 0}, {hub.x + 4, 0}, {{0.0f, f.hullLight}, {1.0f, f.hullDark}}));
  c.FillCircle(hub, 18, Paint::Radial(hub + Vec2{-6, -6}, 26, {{0.0f, f.hullLight}, {1.0f, Shade(f.hullDark, 0.8f)}}));
  c.FillRect({hub.x - 14, hub.y - 2, 28, 4}, f.accent);
  for (int i = 0; i < 10; ++i) {
    Vec2 p = ring[static_cast<size_t>(i) * 64 / 10 + 3];
    c.Glow(p, 4, WithAlpha(GlowColor(Glow::White), 0.9f), 1.5f);
  }
  c.Glow({hub.x, hub.y - 58}, 6, colors::kHudRed, 1.5f);
  FighterMark(c, {240, 60}, 7, 160, f.hullLight, f.engine);
}

void FightersScene(Canvas& c, const Style& s) {
  SpaceBackdrop(c, s.seed, 0.9f, 260);
  const ColorFamily& f = Family(s.side);
  const Vec2 slots[] = {{170, 90}, {140, 110}, {200, 112}, {112, 132}, {230, 136}};
  float heading = -62.0f;
  // Unit vector opposite to the heading. With y pointing down, -62 degrees flies up and to the
  // right, so the trails run down and to the left.
  Vec2 back{std::cos((heading + 180) * platform::kDeg2Rad), std::sin((heading + 180) * platform::kDeg2Rad)};
  // All trails are painted before the first fighter, so no trail can cover a neighbouring ship.
  for (Vec2 p : slots) Trail(c, p + back * 6.0f, p + back * 60.0f, 3, f.engine);
  for (Vec2 p : slots) FighterMark(c, p, 11, heading, f.hullLight, f.engine);
}

void AsteroidScene(Canvas& c, const Style& s) {
  SpaceBackdrop(c, s.seed, 0.4f, 220);
  for (int i = 0; i < 16; ++i) {
    // Each rock owns a block of five hash keys, of which 0 to 3 are used, so its position, size
    // and tone never share a key with another rock.
    auto h = [&](uint32_t k) { return Unit(Hash32(s.seed, static_cast<uint32_t>(i) * 5u + k)); };
    Vec2 p{h(0) * 320.0f, h(1) * 200.0f};
    // Cubing favours small rocks: a hash value of 0.5 gives a radius of 10, while only values near
    // 1 approach 45.
    float r = 5.0f + std::pow(h(2), 3.0f) * 40.0f;
    float tone = 0.35f + 0.35f * h(3);
    Color lit{0.62f * tone + 0.2f, 0.56f * tone + 0.18f, 0.50f * tone + 0.16f, 1};
    c.FillPolygon(
        Rock(p, r, s.seed + static_cast<uint32_t>(i)),
        Paint::Radial(p + Vec2{-r * 0.5f, -r * 0.5f}, r * 1.9f, {{0.0f, lit}, {1.0f, {0.06f, 0.05f, 0.06f, 1}}}));
  }
  const ColorFamily& f = Family(s.side);
  // The trail leaves at about 30 degrees, the reverse of the fighter's 210 degree heading. The two
  // are set separately and have to be changed together.
  Trail(c, {190, 120}, {280, 170}, 2.5f, f.engine);
  FighterMark(c, {186, 118}, 9, 210, f.hullLight, f.engine);
}

void SurfaceScene(Canvas& c, const Style& s) {
  const PlanetTones& t = Tones(s.planet);
  c.Fill(Paint::Linear({0, 0}, {0, 130},
                       {{0.0f, Color::Hex(0x1E1C40)}, {0.7f, Color::Hex(0xB86A5A)}, {1.0f, Color::Hex(0xF2B27A)}}));
  c.Stars({0, 0, 320, 70}, 60, s.seed, 0.6f);
  c.Glow({250, 118}, 60, {1.0f, 0.85f, 0.6f, 0.6f});
  c.FillCircle({250, 118}, 12, {1.0f, 0.95f, 0.85f, 1});
  // Builds a filled silhouette from one noise sample every 8 pixels. The two corners at y = 200
  // close the shape along the bottom edge, and higher noise lifts the crest because y grows
  // downward.
  auto ridge = [&](float base, float amp, float freq, uint32_t seed, Color col) {
    Pts pts{{0, 200}};
    for (int x = 0; x <= 320; x += 8) {
      float xf = static_cast<float>(x);
      pts.push_back({xf, base - amp * Fbm(xf * freq, 0.5f, seed, 3)});
    }
    pts.push_back({320, 200});
    c.FillPolygon(pts, col);
  };
  // The far ridge comes first so that the nearer one overlaps it. Both follow the sun and may hide
  // its lower part, and the ground strip then covers their feet.
  ridge(140, 50, 0.02f, s.seed, Shade(t.low, 0.45f));
  ridge(160, 30, 0.035f, s.seed + 5, Shade(t.mid, 0.55f));
  c.FillRect({0, 165, 320, 35},
             Paint::Linear({0, 165}, {0, 200}, {{0.0f, Shade(t.mid, 0.7f)}, {1.0f, Shade(t.low, 0.4f)}}));
  // A walker and a dome base in silhouette.
  Color dark{0.08f, 0.07f, 0.10f, 1};
  c.FillRect({70, 138, 44, 14}, dark);
  c.FillRect({106, 140, 16, 9}, dark);
  // Legs left of x = 90 lean left and the others lean right, which gives the walker a spread
  // stance.
  for (float x : {76.0f, 88.0f, 98.0f, 108.0f}) c.Line({x, 150}, {x + (x < 90 ? -3.0f : 3.0f), 170}, 3, dark);
  c.FillEllipse({210, 168}, {40, 22}, dark);
  c.FillRect({236, 132, 5, 40}, dark);
  c.Glow({238, 130}, 5, {1.0f, 0.3f, 0.2f, 1.0f}, 1.5f);
  for (int i = 0; i < 5; ++i) c.FillCircle({186 + static_cast<float>(i) * 12, 162}, 1.5f, {1.0f, 0.85f, 0.5f, 1});
}

void TrenchScene(Canvas& c, const Style& s) {
  Color metal = colors::kMetalDark;
  SpaceBackdrop(c, s.seed, 0.3f, 120);
  // Centre of the 40 by 16 opening at the far end of the trench. Walls, floor and ribs are all
  // built from this point, so moving it keeps them aligned.
  Vec2 v{160, 78};
  const Pts leftWall = {{0, 0}, {v.x - 20, v.y - 8}, {v.x - 20, v.y + 8}, {0, 200}};
  const Pts rightWall = {{320, 0}, {v.x + 20, v.y - 8}, {v.x + 20, v.y + 8}, {320, 200}};
  const Pts floor = {{0, 200}, {v.x - 20, v.y + 8}, {v.x + 20, v.y + 8}, {320, 200}};
  c.FillPolygon(leftWall, Paint::Linear({0, 0}, {v.x, 0}, {{0.0f, Shade(metal, 1.5f)}, {1.0f, Shade(metal, 0.4f)}}));
  c.FillPolygon(rightWall, Paint::Linear({320, 0}, {v.x, 0}, {{0.0f, Shade(metal, 1.1f)}, {1.0f, Shade(metal, 0.3f)}}));
  c.FillPolygon(floor, Paint::Linear({0, 200}, {0, v.y}, {{0.0f, Shade(metal, 0.9f)}, {1.0f, Shade(metal, 0.25f)}}));
  for (int i = 1; i < 7; ++i) {
    // Here t is 1 at the canvas edge and 0 at the far opening. Shrinking it by a constant factor
    // crowds the ribs together with distance. The first rib, at t = 0.68, has its left post at x =
    // 44.8 from y = 22.4 to 163.5, exactly on the edges of the wall, since those edges are linear
    // in t as well.
    float t = std::pow(0.68f, static_cast<float>(i));
    float xl = v.x - 20 - (v.x - 20) * t, xr = v.x + 20 + (320 - v.x - 20) * t;
    float top = v.y - 8 - (v.y - 8) * t, bottom = v.y + 8 + (200 - v.y - 8) * t;
    c.Line({xl, top}, {xl, bottom}, 1.2f, {0, 0, 0, 0.5f});
    c.Line({xr, top}, {xr, bottom}, 1.2f, {0, 0, 0, 0.5f});
    c.Glow({xl, bottom - 4}, 3, {1.0f, 0.6f, 0.3f, 0.8f}, 1.5f);
    c.Glow({xr, bottom - 4}, 3, {1.0f, 0.6f, 0.3f, 0.8f}, 1.5f);
  }
  c.Glow(v, 16, {1.0f, 0.85f, 0.4f, 0.9f});
  const ColorFamily& f = Family(s.side);
  // The trail ends below the canvas, so its faintest part is cut off and the flame still shows at
  // the bottom edge.
  Trail(c, {160, 150}, {160, 210}, 3, f.engine);
  FighterMark(c, {160, 146}, 12, -90, f.hullLight, f.engine);
}

void NebulaScene(Canvas& c, const Style& s) {
  SpaceBackdrop(c, s.seed, 1.7f, 300);
  c.Glow({90, 70}, 40, {0.9f, 0.95f, 1.0f, 0.5f});
  c.FillCircle({90, 70}, 3, Color::White());
  CapitalShipProfile(c, {250, 132}, 110, Shade(Family(s.side).hull, 0.45f), Family(s.side).engine);
}

}  // namespace

// [SECTION] shared painters

void SpaceBackdrop(Canvas& c, uint32_t seed, float nebula, int stars) {
  c.ResetScale();
  float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  c.Fill(Paint::Linear({0, 0}, {w * 0.3f, h}, {{0.0f, colors::kSpaceDeep}, {1.0f, colors::kSpaceHaze}}));
  if (nebula > 0.0f) {
    // Ties the noise scale to the canvas width: x always spans three noise units, so a wide menu
    // and a small briefing picture get clouds of similar proportions.
    float k = 3.0f / w;
    LazyField clouds({0, 0, w, h}, 4.0f, [=](Vec2 p) {
      return LazyField::Pair{Fbm(p.x * k + 11.0f, p.y * k * 1.3f, seed, 5),
                             Fbm(p.x * k * 0.7f, p.y * k * 0.7f + 5.0f, seed + 9u, 3)};
    });
    // The first noise sets how dense the cloud is and the second where it lies between violet and
    // teal. Density below 0.42 stays clear, and from 0.80 on the alpha is nebula * 0.55, about 0.5
    // for a strength of 0.9. The field is captured by reference so that all pixels share one
    // cache.
    c.Fill(Paint::Shader([&](Vec2 p) {
      auto [n, m] = clouds.At(p);
      Color col = Color::Lerp(colors::kNebulaViolet, colors::kNebulaTeal, m * 1.8f - 0.4f);
      return WithAlpha(col, Clamp01(SmoothStep(0.42f, 0.80f, n) * nebula * 0.55f));
    }));
  }
  // Stars go on last, so the clouds do not tint or dim them.
  c.Stars({0, 0, w, h}, stars, seed);
}

// Shades a flat circle as a sphere. The light vector points from the planet toward the light in
// canvas directions, and a fixed share toward the viewer is added so that part of the face is lit
// whatever the direction. The halo is painted first, because the opaque disc must cover its inner
// part.
void PlanetDisc(Canvas& c, Vec2 center, float radius, PlanetKind kind, uint32_t seed, Vec2 light) {
  const PlanetTones& t = Tones(kind);
  Vec2 l2 = light.Normalized();
  Vec3 l = Vec3{l2.x, l2.y, 0.45f}.Normalized();
  Color air = t.atmosphere;
  if (air.a > 0.0f) {
    c.FillCircle(center, radius * 1.12f, Paint::Shader([=](Vec2 p) {
      float d = Vec2::Distance(p, center) / radius;
      // Falls from 1 at the planet's edge to 0 at 1.12 radii, where the circle ends, so the halo
      // has no hard border. Squaring it below thins it faster: halfway out, a quarter of the
      // strength is left.
      float k = Clamp01(1.0f - (d - 1.0f) / 0.12f);
      float facing = Clamp01(0.3f + 0.7f * Vec2::Dot((p - center).Normalized(), l2));
      return WithAlpha(air, air.a * k * k * facing);
    }));
  }
  // Moves each seed to another region of the noise. The remainders keep the offsets small, so
  // float coordinates retain their fine detail.
  float ox = static_cast<float>(seed % 97u), oy = static_cast<float>(seed % 61u);
  auto disc = [=](Vec2 p) {
    Vec2 q = (p - center) / radius;
    // Height of the unit sphere above this point, 1 in the middle and 0 at the edge. The clamp
    // matters because the corners of the sampling box lie outside the disc, where the root would
    // be of a negative number.
    float z = std::sqrt(std::max(0.0f, 1.0f - Vec2::Dot(q, q)));
    return std::pair{q, z};
  };
  // A grid step of a 200th of the radius (at least a unit) keeps coastlines crisp on big discs.
  Rect box{center.x - radius, center.y - radius, 2 * radius, 2 * radius};
  LazyField land(box, std::max(radius / 200.0f, 1.0f), [=](Vec2 p) {
    auto [q, z] = disc(p);
    float squash = 0.35f + 0.65f * z;  // land bunches up toward the limb like on a globe
    Vec2 u{q.x / squash * 3.0f + ox, q.y / squash * 3.0f + oy};
    // The second noise varies much faster in y than in x, so its features stretch into horizontal
    // bands.
    return LazyField::Pair{Fbm(u.x, u.y, seed, 5), Fbm(u.x * 0.8f + 3.0f, u.y * 2.6f, seed + 3u, 4)};
  });
  c.FillCircle(center, radius, Paint::Shader([&](Vec2 p) {
    auto [q, z] = disc(p);
    float lit = std::max(0.0f, Vec3::Dot({q.x, q.y, z}, l));
    auto [height, detail] = land.At(p);
    Color col = PlanetSurface(kind, height, detail, q.y);
    // The 0.05 floor keeps the night side from going fully black, and the exponent below 1
    // brightens the half-lit zone.
    Color shaded = Shade(col, 0.05f + 0.95f * std::pow(lit, 0.8f));
    // Strongly red lava takes back most of its unshaded colour, so it appears to glow even on the
    // dark side.
    if (kind == PlanetKind::Lava) shaded = Color::Lerp(shaded, col, SmoothStep(0.5f, 1.0f, col.r) * 0.8f);
    // The air tint gathers at the limb: it is full at z = 0 but already down to about 0.18 at z =
    // 0.5, before the air's own alpha and the light scale it. Without an atmosphere it vanishes.
    float rim = std::pow(1.0f - z, 2.5f) * air.a * (0.25f + 0.75f * lit);
    Color out = Color::Lerp(shaded, WithAlpha(air, 1.0f), rim);
    return WithAlpha(out, 1.0f);
  }));
}

void CapitalShipProfile(Canvas& c, Vec2 nose, float length, Color hull, Color glow) {
  float L = length;
  // Hull coordinates are fractions of the length, with the nose at 0, the stern at -1 and negative
  // y upward. The ship therefore always points right and scales as a whole.
  auto at = [&](float x, float y) { return nose + Vec2{x * L, y * L}; };
  // The engine glows come first, so the hull covers their forward half and only the light behind
  // the stern remains.
  for (float y : {-0.085f, -0.025f, 0.035f}) c.Glow(at(-1.0f, y), L * 0.06f, WithAlpha(glow, 0.9f), 1.6f);
  const Pts tower = {at(-0.80f, -0.12f), at(-0.83f, -0.19f), at(-0.89f, -0.19f), at(-0.91f, -0.12f)};
  c.FillPolygon(tower, Shade(hull, 0.8f));
  c.FillRect({at(-0.93f, -0.215f).x, at(-0.93f, -0.215f).y, 0.14f * L, 0.025f * L}, Shade(hull, 0.9f));
  const Pts body = {at(0, 0),         at(-0.55f, -0.066f), at(-0.60f, -0.11f), at(-0.96f, -0.12f),
                    at(-1.0f, -0.115f), at(-1.0f, 0.07f),   at(-0.35f, 0.045f)};
  c.FillPolygon(body, Paint::Linear(at(0, -0.12f), at(0, 0.07f), {{0.0f, Shade(hull, 1.15f)}, {0.55f, hull},
                                                                    {1.0f, Shade(hull, 0.45f)}}));
  const Pts belly = {at(-0.08f, 0.006f), at(-0.35f, 0.045f), at(-1.0f, 0.07f), at(-1.0f, 0.035f)};
  c.FillPolygon(belly, Shade(hull, 0.55f));
  c.Line(at(-0.05f, 0.0f), at(-0.98f, 0.0f), std::max(1.0f, L * 0.004f), WithAlpha(Shade(hull, 0.4f), 0.8f));
  for (int i = 0; i < 6; ++i) {
    float x = -0.16f - 0.065f * static_cast<float>(i);
    // The slope 0.12 is that of the upper hull edge, 0.066 / 0.55. Each block thus follows the
    // edge, with its top 0.01 above it; a change to the body outline needs the same change here.
    Vec2 p = at(x, 0.12f * x - 0.01f);
    c.FillRect({p.x, p.y, 0.035f * L, 0.014f * L}, Shade(hull, i % 2 ? 0.75f : 0.95f));
  }
  for (int i = 0; i < 40; ++i) {
    // The whole-number part of the length seeds the windows, so a ship of a given size looks the
    // same on each repaint. The vertical spread below widens toward the stern as the hull does.
    float x = -0.15f - 0.8f * Unit(Hash32(static_cast<uint32_t>(L), static_cast<uint32_t>(i)));
    float y = -0.04f + 0.06f * Unit(Hash32(static_cast<uint32_t>(L) + 1u, static_cast<uint32_t>(i))) * (-x);
    c.FillCircle(at(x, y * 0.6f), std::max(0.5f, L * 0.0025f), {1.0f, 0.92f, 0.7f, 0.85f});
  }
}

// The outline is defined pointing right and turned about its centre. With y downward, positive
// headings turn clockwise, so -90 points straight up. The glow sits in the tail notch and is
// painted first, so that the hull overlaps it.
void FighterMark(Canvas& c, Vec2 at, float size, float headingDeg, Color hull, Color glow) {
  float a = headingDeg * platform::kDeg2Rad, s = std::sin(a), k = std::cos(a);
  auto P = [&](float x, float y) { return at + Vec2{x * k - y * s, x * s + y * k} * size; };
  c.Glow(P(-0.55f, 0), size * 0.9f, WithAlpha(glow, 0.9f), 1.6f);
  const Pts hullPts = {P(1, 0), P(-0.5f, 0.75f), P(-0.25f, 0.2f), P(-0.55f, 0), P(-0.25f, -0.2f), P(-0.5f, -0.75f)};
  c.FillPolygon(hullPts, hull);
  // Reuses the nose and inner tail points of the outline, so the darker body fits between the
  // wings at any size and heading.
  const Pts shade = {P(1, 0), P(-0.25f, 0.2f), P(-0.55f, 0), P(-0.25f, -0.2f)};
  c.FillPolygon(shade, Shade(hull, 0.7f));
}

// The backdrop adapts to the canvas size, but planets and ships sit at fixed pixel positions, so
// another canvas size changes the composition.
void PaintMenuBackground(Canvas& c) {
  SpaceBackdrop(c, 1, 0.9f, 1400);
  PlanetDisc(c, {850, 650}, 420, PlanetKind::Ocean, 5, {-0.8f, -0.6f});
  PlanetDisc(c, {210, 140}, 28, PlanetKind::Moon, 9, {0.9f, 0.2f});
  CapitalShipProfile(c, {700, 170}, 170, Shade(Family(Side::Republic).hull, 0.55f), Family(Side::Republic).engine);
  const ColorFamily& f = Family(Side::Rebellion);
  const Vec2 wing[] = {{300, 380}, {270, 400}, {330, 404}};
  for (Vec2 p : wing) {
    Trail(c, p + Vec2{-10, 10}, p + Vec2{-120, 120}, 3, f.engine);
    FighterMark(c, p, 13, -45, f.hullLight, f.engine);
  }
}

// The same scene and variant repeat the same picture, as everything random is hashed from the
// variant. The layouts assume a 320 by 200 canvas, and the frame comes last so that no scene
// paints over it.
void PaintBriefing(BriefingScene scene, uint32_t variant, Canvas& c) {
  Style s = StyleOf(variant);
  switch (scene) {
    case BriefingScene::Planet: PlanetScene(c, s); break;
    case BriefingScene::CapitalShip: CapitalShipScene(c, s); break;
    case BriefingScene::Station: StationScene(c, s); break;
    case BriefingScene::Fighters: FightersScene(c, s); break;
    case BriefingScene::Asteroids: AsteroidScene(c, s); break;
    case BriefingScene::Surface: SurfaceScene(c, s); break;
    case BriefingScene::Trench: TrenchScene(c, s); break;
    case BriefingScene::Nebula: NebulaScene(c, s); break;
  }
  // A thin frame ties the pictures to the panels they sit in.
  c.StrokeRoundRect({1, 1, 318, 198}, 6, 2, WithAlpha(colors::kPanelEdge, 0.8f));
}

}  // namespace content::kit::draw

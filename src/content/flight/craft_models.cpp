/*
 * Builds low-poly craft from code and caches them. Model looks up a kind and side; on a miss Build
 * runs the matching builder, which fills a Parts with hull, canopy and glow geometry and the
 * points where shots, missiles and exhaust start. Build then turns that geometry into named meshes
 * and measures the hull. Shapes are laid out in craft space, nose toward +Z and right side at +X,
 * with colours from the side's palette. The order in which a builder adds guns, rails and engines
 * is their order in the finished model.
 */
#include "content/flight/craft_models.h"

#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "content/kit/mesh_builder.h"

namespace content::flight {

using kit::Axis;
using kit::Caps;
using kit::ColorFamily;
using kit::MeshBuilder;
using kit::Shade;
using platform::Color;
using platform::Quat;
using platform::Vec2;
using platform::Vec3;

namespace {

// [SECTION] building blocks

/// The three meshes of a model under construction and its hardpoints.
struct Parts {
  // Three separate builders, because each becomes a mesh of its own. Points stored in model are
  // craft coordinates and do not pass through a MeshBuilder frame, so Engine, Barrel and Rail are
  // called outside any At frame; inside one, the drawn part and its point would come apart.
  MeshBuilder hull, canopy, glow;
  CraftModel model;
  // Palette of the side. Build sets it before it calls a builder, and each builder dereferences it
  // in its first line.
  const ColorFamily* f = nullptr;
};

constexpr Color kGlowWhite{1.0f, 1.0f, 1.0f, 1.0f};

/// Flat plate from a top-view outline of (x, z) points, thickness along y; the top cap is
/// scaled toward the craft's axis by bevel, which reads as a chamfered edge.
void Plate(MeshBuilder& b, std::initializer_list<Vec2> outline, float y, float thickness, Color c, float bevel = 0.9f) {
  std::vector<Vec2> poly;
  poly.reserve(outline.size());
  // The turn below carries local +Y to craft -Z, so z is negated here to cancel that. The outline
  // point (4.6, -3.4) becomes local (4.6, 3.4) and ends up at x 4.6, z -3.4 as written.
  for (Vec2 p : outline) poly.push_back({p.x, -p.y});
  // Turns the extrusion direction from local +Z to the craft's up. The frame holds while this
  // object lives, so it has to stay in a variable until Extrude is done.
  auto frame = b.At({0.0f, y, 0.0f}, Quat::Euler(-90.0f, 0.0f, 0.0f));
  b.Extrude(poly, thickness, c, bevel);
}

/// A wing from its root chord centre out along +X; the tip is offset by (tipDy up, tipDz forward).
void Wing(MeshBuilder& b, Vec3 root, float span, float rootChord, float tipChord, float thick, float tipDy, float tipDz,
          Color c) {
  // The yaw points the box's length, its local Z, out along +X. The box is placed by its middle,
  // so the frame sits half a span out to bring the inner end to root.
  auto frame = b.At(root + Vec3{span * 0.5f, 0.0f, 0.0f}, Quat::Euler(0.0f, 90.0f, 0.0f));
  // The same yaw carries local +X to craft -Z, which is why the forward shift of the tip goes in
  // negated. The tip keeps 0.7 of the thickness: 0.18 at the root thins to 0.126.
  b.TaperedBox({}, {rootChord, thick, span}, {tipChord, thick * 0.7f}, {-tipDz, tipDy}, c);
}

/// Wing on one side: s = +1 builds it as given (root on the right), -1 mirrors it to the left.
void SideWing(MeshBuilder& b, float s, Vec3 root, float span, float rootChord, float tipChord, float thick, float tipDy,
              float tipDz, Color c) {
  // Wing opens its own frame inside this one, so the mirror takes in the whole wing, root
  // included. Callers pass the right-hand root with a positive x for both sides; a root that is
  // already negated would be flipped back to the right.
  auto frame = b.At({}, Quat::Identity(), {s, 1.0f, 1.0f});
  Wing(b, root, span, rootChord, tipChord, thick, tipDy, tipDz, c);
}

/// A thin bar between two points (stripes, ribs, struts with a square section).
void Bar(MeshBuilder& b, Vec3 from, Vec3 to, float width, float height, Color c) {
  Vec3 d = to - from;
  float len = d.Magnitude();
  // Ends that coincide give no direction and would divide by zero below, so nothing is drawn.
  if (len < 1e-4f) return;
  // Up cannot serve as the reference for a bar that is itself nearly vertical, so once the rise
  // passes 0.9 of the length Forward takes its place.
  auto frame = b.At((from + to) * 0.5f, Quat::LookRotation(d / len, std::fabs(d.y) > 0.9f * len ? Vec3::Forward() : Vec3::Up()));
  b.Box({}, {width, height, len}, c);
}

/// An engine whose nozzle exits at `exit`, facing -Z: housing, glowing disc and an exhaust point.
void Engine(Parts& p, Vec3 exit, float radius, float length, Color housing, int segments = 8) {
  // The housing reaches from the exit forward by length and narrows to 0.8 of the radius inside
  // the craft. With an exit at z -5.75 and length 2.6 it is centred at -4.45 and ends at -3.15.
  p.hull.TruncatedCone(exit + Vec3{0.0f, 0.0f, length * 0.5f}, radius, radius * 0.8f, length, segments, housing);
  p.hull.Torus(exit + Vec3{0.0f, 0.0f, 0.05f}, radius * 0.92f, radius * 0.12f, segments, 4, Shade(housing, 0.6f));
  // Goes into the glow mesh in plain white, since the tint comes from the model's glow value and
  // not from the vertices. At 0.78 of the radius it fits inside the ring around the nozzle.
  p.glow.Cylinder(exit + Vec3{0.0f, 0.0f, 0.02f}, radius * 0.78f, 0.12f, segments, kGlowWhite);
  // A tenth of a unit behind the exit, so the exhaust starts clear of the disc.
  p.model.engines.push_back(exit - Vec3{0.0f, 0.0f, 0.1f});
  // One radius for the whole craft: each call overwrites the last, so on a craft with mixed
  // engines the one added last decides.
  p.model.engineRadius = radius;
}

/// A gun barrel from `back` forward to its muzzle; the muzzle becomes a fire point.
void Barrel(Parts& p, Vec3 back, float length, float radius, Color c) {
  Vec3 muzzle = back + Vec3{0.0f, 0.0f, length};
  p.hull.CylinderBetween(back, muzzle, radius, 6, c);
  // A thinner, lighter tip 0.5 long in front of the muzzle.
  p.hull.CylinderBetween(muzzle, muzzle + Vec3{0.0f, 0.0f, 0.5f}, radius * 0.55f, 6, Shade(c, 1.4f));
  // The fire point lies 0.1 ahead of that tip. A barrel from z -0.6 with length 3.4 has its muzzle
  // at 2.8 and fires from 3.4.
  p.model.guns.push_back(muzzle + Vec3{0.0f, 0.0f, 0.6f});
}

/// A missile rail under a wing or body; its front end becomes a missile fire point.
void Rail(Parts& p, Vec3 front, Color c) {
  // The box is placed by its middle, so half its length of 1.8 is taken off and its front end lies
  // at front.
  p.hull.Box(front - Vec3{0.0f, 0.0f, 0.9f}, {0.25f, 0.18f, 1.8f}, c);
  // Below and just ahead of the rail, so a missile starts clear of it.
  p.model.rails.push_back(front + Vec3{0.0f, -0.25f, 0.3f});
}

/// Both sides of anything built by part(s): s is +1 for the right side, -1 for the left.
template <class Part>
void Both(Part&& part) {
  // The right side comes first, so lists filled through part run right, left. Builders that want
  // the left one first swap the two entries afterwards, which needs exactly that pair at positions
  // 0 and 1.
  part(1.0f);
  part(-1.0f);
}

// [SECTION] rebellion fighters

void BuildKorvane(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  b.TaperedBox({0.0f, 0.1f, 2.4f}, {1.5f, 1.3f, 8.6f}, {0.42f, 0.32f}, {0.0f, -0.25f}, f.hullLight);
  b.Box({0.0f, 0.1f, -3.6f}, {2.3f, 1.9f, 4.0f}, f.hull);
  Bar(b, {-0.76f, 0.2f, 3.8f}, {-0.76f, 0.2f, -1.4f}, 0.06f, 0.3f, f.accent);
  Bar(b, {0.76f, 0.2f, 3.8f}, {0.76f, 0.2f, -1.4f}, 0.06f, 0.3f, f.accent);
  b.UvSphere({0.0f, 1.05f, -2.6f}, 0.42f, 8, 4, f.trim);
  b.Box({0.0f, 1.06f, -4.4f}, {0.7f, 0.12f, 1.2f}, f.hullDark);
  // Four wings in an X, each with a cannon at its tip.
  for (float sy : {1.0f, -1.0f}) {
    Both([&](float sx) {
      // sy selects the upper or lower pair. The upper roots sit at y 0.55 and rise 1.35 to 1.9;
      // the lower ones start at -0.35 and drop to -1.7.
      const Vec3 root{1.1f, 0.1f + sy * 0.45f, -3.9f};
      const float rise = sy * 1.35f, span = 5.6f;
      // Height of the sloping wing's middle at a given x, so the stripe follows it: the upper wing
      // is at about 0.86 at x 2.4. It takes the unsigned x, as the slope is the same on both
      // sides.
      auto wingY = [&](float x) { return root.y + rise * (x - root.x) / span; };
      // Takes the unsigned root, as the mirroring is done inside, while the parts below carry sx
      // in their own coordinates.
      SideWing(b, sx, root, span, 2.8f, 1.9f, 0.18f, rise, 0.3f, f.hull);
      Bar(b, {sx * 2.4f, wingY(2.4f), -4.0f}, {sx * 3.3f, wingY(3.3f), -4.0f}, 1.6f, 0.2f, f.accent);
      const float tipY = root.y + rise;
      b.CylinderBetween({sx * 6.75f, tipY, -4.7f}, {sx * 6.75f, tipY, -1.5f}, 0.2f, 6, f.hullDark);
      b.Cylinder({sx * 6.75f, tipY, -0.9f}, 0.23f, 0.5f, 6, f.accent);
      // Continues the cannon body just outside the wing tip at x 6.7. The guns end up as upper
      // right, upper left, lower right, lower left.
      Barrel(p, {sx * 6.75f, tipY, -0.6f}, 3.4f, 0.12f, f.hullDark);
    });
  }
  // Exhaust order: lower left, lower right, upper left, upper right.
  for (float sy : {-1.0f, 1.0f})
    for (float sx : {-1.0f, 1.0f}) Engine(p, {sx * 1.25f, 0.1f + sy * 0.55f, -5.75f}, 0.5f, 2.6f, f.hullDark);
  p.canopy.TaperedBox({0.0f, 0.86f, -0.2f}, {1.0f, 0.55f, 2.4f}, {0.4f, 0.15f}, {0.0f, -0.2f}, f.canopy);
  Both([&](float s) { Rail(p, {s * 1.15f, -0.75f, 0.6f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.15f, 0.0f};
}

void BuildDashel(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  // The outline runs nose, right side, tail, left side. It is written out in full, so a change to
  // a point on one side has to be repeated on the other with x negated.
  Plate(b, {{0.0f, 6.5f}, {1.3f, 2.5f}, {4.6f, -3.4f}, {4.2f, -4.8f}, {1.6f, -3.9f}, {-1.6f, -3.9f}, {-4.2f, -4.8f},
            {-4.6f, -3.4f}, {-1.3f, 2.5f}},
        0.0f, 1.1f, f.hull, 0.88f);
  b.TaperedBox({0.0f, 0.55f, 0.3f}, {1.6f, 0.8f, 6.2f}, {0.4f, 0.2f}, {0.0f, -0.2f}, f.hullLight);
  Both([&](float s) {
    Bar(b, {s * 1.4f, 0.52f, 2.0f}, {s * 4.2f, 0.52f, -3.0f}, 0.3f, 0.08f, f.accent);
    // Housing, cone and nozzle are separate parts lined up by hand: the cylinder covers z -4.6 to
    // -1.2 and the cone goes on from there to 0. Changing one length means moving its neighbours.
    b.Cylinder({s * 3.0f, 0.0f, -2.9f}, 0.78f, 3.4f, 8, f.hullDark);
    b.Cone({s * 3.0f, 0.0f, -0.6f}, 0.78f, 1.2f, 8, f.hullLight);
    b.Wedge({s * 3.0f, 1.15f, -3.7f}, {0.12f, 1.2f, 1.6f}, f.trim, 0.2f);
    Engine(p, {s * 3.0f, 0.0f, -4.7f}, 0.62f, 0.5f, f.hullDark);
    Barrel(p, {s * 4.35f, 0.0f, -3.4f}, 1.6f, 0.12f, f.hullDark);
  });
  // Exhaust order: left, right.
  std::swap(p.model.engines[0], p.model.engines[1]);
  // The guns came from the same Both call as the engines, so they need the same exchange to put
  // the left one first.
  std::swap(p.model.guns[0], p.model.guns[1]);
  p.canopy.TaperedBox({0.0f, 0.98f, 0.5f}, {1.1f, 0.6f, 2.2f}, {0.4f, 0.2f}, {0.0f, -0.15f}, f.canopy);
  Both([&](float s) { Rail(p, {s * 1.8f, -0.6f, 0.8f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.25f, 0.6f};
}

void BuildPelorin(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  b.TaperedBox({0.0f, 0.0f, 4.2f}, {1.8f, 1.4f, 3.4f}, {0.8f, 0.6f}, {0.0f, -0.2f}, f.hullLight);
  b.Box({0.0f, 0.0f, 0.8f}, {0.9f, 0.8f, 3.6f}, f.hullDark);
  b.Box({0.0f, 0.0f, -1.2f}, {6.4f, 0.5f, 1.2f}, f.hull);
  b.Box({0.0f, 0.0f, -2.6f}, {1.6f, 1.0f, 2.0f}, f.hull);
  b.Cylinder({0.0f, 0.85f, 3.4f}, 0.35f, 0.8f, 6, f.hullDark);
  Both([&](float s) {
    // Each pod is a chain along z: this cylinder from -5.5 to 2.5, the cone on to 3.3 and the
    // nozzle back to -6.3.
    b.Cylinder({s * 3.2f, 0.0f, -1.5f}, 0.7f, 8.0f, 10, f.hull);
    b.Cone({s * 3.2f, 0.0f, 2.9f}, 0.7f, 0.8f, 10, f.hullLight);
    // The coloured bands have radius 0.74 against the pod's 0.7, so they stand out and do not
    // flicker against its surface.
    b.Cylinder({s * 3.2f, 0.0f, 1.2f}, 0.74f, 0.5f, 10, f.accent);
    b.Cylinder({s * 3.2f, 0.0f, -3.0f}, 0.74f, 0.3f, 10, f.trim);
    Engine(p, {s * 3.2f, 0.0f, -6.3f}, 0.6f, 0.8f, f.hullDark, 10);
    Barrel(p, {s * 0.35f, -0.35f, 5.2f}, 1.0f, 0.1f, f.hullDark);
  });
  // Both added the right-hand engine and gun first; these swaps make index 0 the left one.
  std::swap(p.model.engines[0], p.model.engines[1]);
  std::swap(p.model.guns[0], p.model.guns[1]);
  p.canopy.TaperedBox({0.0f, 0.72f, 4.0f}, {1.2f, 0.5f, 1.8f}, {0.6f, 0.2f}, {0.0f, -0.1f}, f.canopy);
  Both([&](float s) { Rail(p, {s * 1.4f, -0.45f, -0.7f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.0f, 4.0f};
}

void BuildGethrin(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  // The wings sweep forward here: the tips reach z 3 while the roots meet the body near -2.4.
  Plate(b, {{0.0f, 7.0f}, {0.8f, 1.5f}, {4.6f, 3.0f}, {5.0f, 2.0f}, {1.1f, -2.4f}, {0.8f, -4.8f}, {-0.8f, -4.8f},
            {-1.1f, -2.4f}, {-5.0f, 2.0f}, {-4.6f, 3.0f}, {-0.8f, 1.5f}},
        0.0f, 0.7f, f.hull, 0.9f);
  b.TaperedBox({0.0f, 0.2f, 0.6f}, {1.6f, 1.3f, 9.0f}, {0.4f, 0.3f}, {0.0f, -0.2f}, f.hullLight);
  b.Box({0.0f, 0.1f, -4.4f}, {1.8f, 1.4f, 1.4f}, f.hullDark);
  b.TaperedBox({0.0f, 1.1f, -2.8f}, {0.14f, 1.3f, 2.4f}, {0.1f, 0.4f}, {0.0f, 0.35f}, f.accent);
  Both([&](float s) {
    Bar(b, {s * 0.9f, 0.4f, 1.5f}, {s * 4.5f, 0.4f, 2.9f}, 0.35f, 0.06f, f.accent);
    b.CylinderBetween({s * 4.8f, 0.0f, 0.6f}, {s * 4.8f, 0.0f, 2.6f}, 0.2f, 6, f.hullDark);
    // Starts where the gun body ends, at z 2.6, so the fire point comes to 2.6 + 1.6 + 0.6 = 4.8.
    // If the body is lengthened this start must move with it.
    Barrel(p, {s * 4.8f, 0.0f, 2.6f}, 1.6f, 0.11f, f.hullDark);
  });
  std::swap(p.model.guns[0], p.model.guns[1]);
  // Exhaust order: lower left, lower right, upper left, upper right.
  for (float sy : {-1.0f, 1.0f})
    for (float sx : {-1.0f, 1.0f}) Engine(p, {sx * 0.45f, 0.1f + sy * 0.35f, -5.15f}, 0.3f, 0.3f, f.hullDark, 6);
  p.canopy.TaperedBox({0.0f, 0.95f, 1.7f}, {0.8f, 0.5f, 2.4f}, {0.3f, 0.15f}, {0.0f, -0.15f}, f.canopy);
  Both([&](float s) { Rail(p, {s * 2.2f, -0.45f, 0.9f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.2f, 1.9f};
}

void BuildZephran(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  {
    // The saucer: flat bottom, sloped rim, raised deck; its axis is the craft's y.
    auto frame = b.At({}, Quat::Euler(-90.0f, 0.0f, 0.0f));
    // Pairs of radius and height, from the bottom edge to the deck.
    const Vec2 disc[] = {{7.2f, -0.9f}, {8.2f, -0.4f}, {8.2f, 0.3f}, {7.4f, 0.8f}, {4.0f, 1.3f}};
    b.Lathe(disc, 28, f.hull);
    // Starts at height 1.25, a little below the deck's 1.3, so no gap opens between the two.
    const Vec2 dome[] = {{3.8f, 1.25f}, {2.8f, 1.75f}, {0.9f, 1.95f}};
    b.Lathe(dome, 20, f.hullLight);
    // The wide end at -0.89 is sunk just inside the flat bottom at -0.9, so only the narrow back
    // end gets a cap.
    const Vec2 belly[] = {{0.9f, -1.45f}, {2.4f, -1.3f}, {5.0f, -0.89f}};
    b.Lathe(belly, 20, f.hullDark, Caps::Back);
  }
  // Starting from 0 takes in all that has been built so far. This has to stay ahead of the parts
  // below, or they would get bands as well.
  b.Recolor(0, [&](Vec3 c, Color col) {
    // Panel bands on the rim, every other sector.
    float a = std::atan2(c.x, c.z) * platform::kRad2Deg;
    // Adding 180 keeps the sector number from going negative. An angle of 10 gives 190 / 30,
    // sector 6, which is darkened; 40 gives sector 7, which is not. The height test leaves the
    // deck and the belly alone.
    bool band = std::fabs(c.y) < 0.5f && static_cast<int>(std::floor((a + 180.0f) / 30.0f)) % 2 == 0;
    return band ? Shade(col, 0.86f) : col;
  });
  Both([&](float s) {
    b.TaperedBox({s * 2.6f, 0.0f, 9.2f}, {2.4f, 1.3f, 5.2f}, {1.6f, 0.9f}, {s * 0.2f, 0.0f}, f.hull);
    b.Box({s * 2.6f, 0.68f, 8.4f}, {1.6f, 0.08f, 3.0f}, f.accent);
  });
  b.Box({0.0f, 0.0f, 7.4f}, {2.8f, 0.9f, 1.6f}, f.hullDark);
  b.CylinderBetween({5.6f, 0.0f, 4.6f}, {8.3f, 0.0f, 8.6f}, 0.85f, 8, f.hullLight);
  b.CylinderBetween({5.2f, 0.0f, 5.2f}, {6.6f, 0.0f, 3.8f}, 0.55f, 6, f.hullDark);
  // The dish sits aft, out of the top turret's field of view.
  b.Cylinder({-3.4f, 2.1f, -3.4f}, 1.1f, 0.16f, 10, f.hullLight);
  b.CylinderBetween({-3.4f, 1.4f, -3.4f}, {-3.4f, 2.05f, -3.4f}, 0.18f, 6, f.hullDark);
  Bar(b, {-1.5f, 1.32f, -4.6f}, {-4.6f, 1.05f, -5.4f}, 0.6f, 0.08f, f.accent);
  Bar(b, {1.5f, 1.32f, -4.6f}, {4.6f, 1.05f, -5.4f}, 0.6f, 0.08f, f.accent);
  // Gun turrets above and below the deck.
  for (float sy : {1.0f, -1.0f}) {
    const float y = sy * 1.95f;
    b.Cylinder({0.0f, y, 0.0f}, 0.75f, 0.9f, 8, f.hullDark);
    // Left before right, upper turret before lower, so guns 0 and 1 are on top and 2 and 3 below.
    for (float sx : {-1.0f, 1.0f}) Barrel(p, {sx * 0.3f, y + sy * 0.1f, 0.3f}, 1.9f, 0.1f, f.hullDark);
  }
  // The engine band along the back rim: six cells, left to right.
  for (int i = 0; i < 6; ++i) {
    // Steps from 210 to 150 degrees, where 180 is straight aft. The first cell has a sine of -0.5
    // and so sits on the left, at x -4.125 and z about -7.14.
    const float a = (210.0f - 12.0f * static_cast<float>(i)) * platform::kDeg2Rad;
    // Just outside the rim's radius of 8.2, so the cells show on its surface. Neighbours are about
    // 1.72 apart and each is 1.55 wide, which leaves a thin dark gap.
    const Vec3 at{8.25f * std::sin(a), 0.0f, 8.25f * std::cos(a)};
    {
      // The frame belongs to the glow builder, not to b, and the braces end it before the next
      // cell.
      auto frame = p.glow.At(at, Quat::LookRotation({std::sin(a), 0.0f, std::cos(a)}));
      p.glow.Box({}, {1.55f, 0.55f, 0.1f}, kGlowWhite);
    }
    // Scaling from the centre moves the point outward to a radius of about 8.35, past the cell's
    // outer face at 8.3.
    p.model.engines.push_back(at * 1.012f);
  }
  // These cells do not go through Engine, so the radius has to be set by hand.
  p.model.engineRadius = 0.6f;
  // The cockpit sits out on the right, at the end of the tube drawn above, so this craft is not
  // symmetric and its view point is off the centre line.
  p.canopy.Icosphere({8.5f, 0.0f, 8.9f}, 0.72f, 1, f.canopy);
  Both([&](float s) { Rail(p, {s * 2.6f, -0.8f, 10.0f}, f.hullDark); });
  p.model.cockpit = {8.5f, 0.35f, 9.4f};
}

void BuildTolvan(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  Plate(b, {{0.0f, 6.8f}, {4.8f, -4.2f}, {2.2f, -4.2f}, {1.6f, -5.0f}, {-1.6f, -5.0f}, {-2.2f, -4.2f}, {-4.8f, -4.2f}},
        0.0f, 0.8f, f.hull, 0.9f);
  b.TaperedBox({0.0f, 0.45f, 0.6f}, {1.6f, 1.0f, 10.0f}, {0.3f, 0.2f}, {0.0f, -0.3f}, f.hullLight);
  b.Box({0.0f, 0.25f, -4.5f}, {2.0f, 1.3f, 1.2f}, f.hullDark);
  b.TaperedBox({0.0f, 1.5f, -3.4f}, {0.16f, 1.8f, 2.4f}, {0.1f, 0.6f}, {0.0f, 0.5f}, f.hull);
  Both([&](float s) {
    Bar(b, {s * 1.0f, 0.45f, 3.2f}, {s * 4.1f, 0.45f, -2.8f}, 0.3f, 0.06f, f.accent);
    Bar(b, {s * 2.6f, 0.45f, -3.9f}, {s * 4.5f, 0.45f, -3.9f}, 0.4f, 0.06f, f.trim);
    Barrel(p, {s * 4.45f, 0.0f, -4.0f}, 2.0f, 0.11f, f.hullDark);
  });
  // Only the guns need this. The engine loops below already run from left to right and from the
  // lower pair to the upper.
  std::swap(p.model.guns[0], p.model.guns[1]);
  // Exhaust order: left, right, upper left, upper right.
  for (float sy : {-1.0f, 1.0f})
    for (float sx : {-1.0f, 1.0f}) Engine(p, {sx * 0.5f, 0.25f + sy * 0.32f, -5.15f}, 0.28f, 0.3f, f.hullDark, 6);
  p.canopy.TaperedBox({0.0f, 1.05f, 1.6f}, {0.9f, 0.55f, 2.6f}, {0.3f, 0.15f}, {0.0f, -0.2f}, f.canopy);
  Both([&](float s) { Rail(p, {s * 2.4f, -0.5f, 0.0f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.35f, 1.8f};
}

// [SECTION] republic fighters

void BuildOrvel(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  b.TaperedBox({0.0f, 0.0f, 1.2f}, {1.3f, 1.2f, 10.0f}, {0.3f, 0.3f}, {0.0f, -0.1f}, f.hullLight);
  b.Cylinder({0.0f, 0.0f, -3.8f}, 0.85f, 2.4f, 8, f.hull);
  {
    // Lays the ring flat around the craft. The braces end the frame, so the struts and guns below
    // are again placed in craft coordinates.
    auto frame = b.At({0.0f, 0.0f, -2.2f}, Quat::Euler(90.0f, 0.0f, 0.0f));
    // Remembers where the ring begins, so the recolouring leaves the fuselage built before it
    // alone.
    const size_t mark = b.Mark();
    b.Torus({}, 3.4f, 0.34f, 28, 6, f.hull);
    b.Recolor(mark, [&](Vec3 c, Color col) {
      // Positions arrive in craft space, not in the frame's, so the ring's centre at z -2.2 is
      // taken out first. 0 is straight ahead and 180 straight aft.
      float a = std::atan2(c.x, c.z + 2.2f) * platform::kRad2Deg;
      float aa = std::fabs(a);
      // The absolute angle paints both sides alike: an arc from 105 to 150 degrees on each rear
      // quarter.
      return aa > 105.0f && aa < 150.0f ? f.accent : col;
    });
  }
  Both([&](float s) {
    Bar(b, {s * 0.5f, 0.0f, -2.2f}, {s * 3.15f, 0.0f, -2.2f}, 0.5f, 0.22f, f.hullDark);
    Barrel(p, {s * 3.4f, 0.0f, -2.4f}, 1.4f, 0.12f, f.hullDark);
  });
  std::swap(p.model.guns[0], p.model.guns[1]);
  b.Box({0.0f, 0.62f, 3.4f}, {0.3f, 0.06f, 3.6f}, f.accent);
  Both([&](float s) { Engine(p, {s * 0.42f, 0.0f, -5.05f}, 0.38f, 0.3f, f.hullDark, 6); });
  std::swap(p.model.engines[0], p.model.engines[1]);
  p.canopy.TaperedBox({0.0f, 0.7f, 1.6f}, {0.9f, 0.5f, 2.4f}, {0.3f, 0.15f}, {0.0f, -0.15f}, f.canopy);
  Both([&](float s) { Rail(p, {s * 0.9f, -0.55f, 1.5f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.0f, 1.8f};
}

void BuildNyra(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  Plate(b, {{0.0f, 7.5f}, {0.9f, 3.0f}, {4.2f, -3.0f}, {4.2f, -4.4f}, {1.2f, -3.6f}, {-1.2f, -3.6f}, {-4.2f, -4.4f},
            {-4.2f, -3.0f}, {-0.9f, 3.0f}},
        0.0f, 0.8f, f.hull, 0.9f);
  b.TaperedBox({0.0f, 0.45f, 0.6f}, {1.8f, 1.0f, 8.2f}, {0.4f, 0.2f}, {0.0f, -0.2f}, f.hullLight);
  Both([&](float s) {
    b.Wedge({s * 4.2f, 0.75f, -3.6f}, {0.12f, 1.3f, 1.6f}, f.accent, 0.2f);
    {
      // Half a turn about z sets the same wedge upside down, so the lower fin mirrors the upper
      // one. The braces drop the frame before the bar, gun and engine, which use craft
      // coordinates.
      auto frame = b.At({s * 4.2f, -0.75f, -3.6f}, Quat::Euler(0.0f, 0.0f, 180.0f));
      b.Wedge({}, {0.12f, 1.3f, 1.6f}, f.hullDark, 0.2f);
    }
    Bar(b, {s * 1.0f, 0.42f, 2.6f}, {s * 3.9f, 0.42f, -2.7f}, 0.3f, 0.06f, f.accent);
    Barrel(p, {s * 4.2f, 0.0f, -2.9f}, 1.5f, 0.1f, f.hullDark);
    Engine(p, {s * 0.55f, 0.2f, -4.7f}, 0.42f, 1.6f, f.hullDark);
  });
  std::swap(p.model.guns[0], p.model.guns[1]);
  std::swap(p.model.engines[0], p.model.engines[1]);
  p.canopy.TaperedBox({0.0f, 0.95f, 1.4f}, {1.0f, 0.55f, 2.3f}, {0.35f, 0.15f}, {0.0f, -0.15f}, f.canopy);
  Both([&](float s) { Rail(p, {s * 2.0f, -0.5f, 0.3f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.25f, 1.6f};
}

void BuildTarvosk(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  b.Icosphere({}, 1.5f, 1, f.hullLight);
  b.Torus({0.0f, 0.0f, 1.2f}, 0.85f, 0.12f, 12, 4, f.hullDark);
  Both([&](float s) {
    b.CylinderBetween({s * 1.3f, 0.0f, 0.0f}, {s * 3.9f, 0.0f, 0.0f}, 0.3f, 6, f.hullDark);
    b.Cylinder({s * 2.2f, 0.0f, 0.0f}, 0.42f, 0.8f, 6, f.accent);
    {
      // A tall hexagonal panel on each side, flat to the craft's x axis.
      auto frame = b.At({s * 4.0f, 0.0f, 0.0f}, Quat::Euler(0.0f, 90.0f, 0.0f));
      // Here the points are used as they are, x running along the craft and y up. The frame's yaw
      // makes the extrusion run sideways, so the panel stands on edge.
      const Vec2 hex[] = {{0.0f, 4.2f}, {3.0f, 2.1f}, {3.0f, -2.1f}, {0.0f, -4.2f}, {-3.0f, -2.1f}, {-3.0f, 2.1f}};
      b.Extrude(hex, 0.25f, f.hull, 0.96f);
    }
    for (float a : {0.0f, 60.0f, 120.0f}) {
      // Turns about the x axis in the plane of the panel. Each bar passes through the centre, so
      // three of them make six arms.
      auto frame = b.At({s * 4.16f, 0.0f, 0.0f}, Quat::Euler(a, 0.0f, 0.0f));
      b.Box({}, {0.08f, 0.22f, 7.6f}, f.hullDark);
    }
    Barrel(p, {s * 0.45f, -0.85f, 1.0f}, 0.9f, 0.1f, f.hullDark);
    // The nozzle reaches just past the ball, whose surface is at about z -1.41 for this x, and the
    // rest of the housing is buried in it.
    Engine(p, {s * 0.5f, 0.0f, -1.48f}, 0.32f, 0.3f, f.hullDark, 6);
  });
  std::swap(p.model.guns[0], p.model.guns[1]);
  std::swap(p.model.engines[0], p.model.engines[1]);
  // The round front window; its object is hidden while the cockpit camera looks out of it.
  p.canopy.Cylinder({0.0f, 0.0f, 1.32f}, 0.8f, 0.2f, 8, f.canopy);
  Both([&](float s) { Rail(p, {s * 1.2f, -1.0f, 0.6f}, f.hullDark); });
  p.model.cockpit = {0.0f, 0.2f, 0.9f};
}

void BuildRepY(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  b.TaperedBox({0.0f, 0.0f, 1.5f}, {1.9f, 1.4f, 8.5f}, {0.7f, 0.5f}, {0.0f, -0.2f}, f.hullLight);
  b.Box({0.0f, 0.0f, -3.6f}, {2.4f, 1.6f, 2.6f}, f.hull);
  b.Box({0.0f, 0.72f, 2.4f}, {0.5f, 0.06f, 4.0f}, f.accent);
  for (float sy : {1.0f, -1.0f}) {
    Both([&](float sx) {
      // Signed, for parts placed directly; the wing call takes the unsigned 1.15, because SideWing
      // does the mirroring.
      const Vec3 root{sx * 1.15f, sy * 0.4f, -3.2f};
      // The wing rises or falls by 1.1, so the tips are at 1.5 and -1.5. The cannon parts use this
      // height to stay on the tip at x 5.75.
      const float tipY = root.y + sy * 1.1f;
      SideWing(b, sx, {1.15f, root.y, root.z}, 4.6f, 2.4f, 1.4f, 0.18f, sy * 1.1f, 0.8f, f.hull);
      b.CylinderBetween({sx * 5.8f, tipY, -4.2f}, {sx * 5.8f, tipY, -0.4f}, 0.26f, 6, f.hullDark);
      b.Cylinder({sx * 5.8f, tipY, -1.6f}, 0.3f, 0.5f, 6, f.accent);
      Barrel(p, {sx * 5.8f, tipY, -0.4f}, 2.2f, 0.12f, f.hullDark);
    });
  }
  Both([&](float s) { Engine(p, {s * 0.7f, 0.0f, -5.5f}, 0.6f, 1.8f, f.hullDark); });
  // Exchanges just the engines, which came right side first. The four guns keep the order of the
  // loop: upper right, upper left, lower right, lower left.
  std::swap(p.model.engines[0], p.model.engines[1]);
  p.canopy.TaperedBox({0.0f, 0.85f, 0.6f}, {1.2f, 0.55f, 2.4f}, {0.5f, 0.15f}, {0.0f, -0.2f}, f.canopy);
  Both([&](float s) { Rail(p, {s * 1.0f, -0.8f, 1.0f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.1f, 0.8f};
}

void BuildSolvar(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  Plate(b, {{0.0f, 6.5f}, {0.9f, 1.0f}, {4.0f, 2.2f}, {4.6f, 1.2f}, {1.2f, -2.8f}, {0.9f, -4.6f}, {-0.9f, -4.6f},
            {-1.2f, -2.8f}, {-4.6f, 1.2f}, {-4.0f, 2.2f}, {-0.9f, 1.0f}},
        0.0f, 0.6f, f.hull, 0.9f);
  b.TaperedBox({0.0f, 0.3f, 0.4f}, {1.8f, 1.5f, 9.0f}, {0.5f, 0.3f}, {0.0f, -0.3f}, f.hullLight);
  b.TaperedBox({0.0f, 1.45f, -3.0f}, {0.15f, 1.5f, 2.2f}, {0.1f, 0.4f}, {0.0f, 0.4f}, f.accent);
  b.TaperedBox({0.0f, -0.8f, -3.2f}, {0.15f, 1.0f, 1.8f}, {0.1f, 0.3f}, {0.0f, -0.3f}, f.hullDark);
  Both([&](float s) {
    Bar(b, {s * 1.0f, 0.34f, 0.9f}, {s * 4.1f, 0.34f, 2.0f}, 0.3f, 0.06f, f.accent);
    // Fires from z 1.0 + 1.8 + 0.6 = 3.4, level with x 4.35 near the tip of the forward-swept
    // wing.
    Barrel(p, {s * 4.35f, 0.0f, 1.0f}, 1.8f, 0.1f, f.hullDark);
    Engine(p, {s * 0.5f, 0.3f, -4.9f}, 0.45f, 0.8f, f.hullDark);
  });
  std::swap(p.model.guns[0], p.model.guns[1]);
  std::swap(p.model.engines[0], p.model.engines[1]);
  p.canopy.TaperedBox({0.0f, 1.1f, 1.5f}, {0.9f, 0.55f, 2.4f}, {0.3f, 0.15f}, {0.0f, -0.2f}, f.canopy);
  Both([&](float s) { Rail(p, {s * 2.0f, -0.42f, 0.2f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.4f, 1.7f};
}

void BuildVesk(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  Plate(b, {{0.0f, 7.0f}, {4.2f, -3.8f}, {1.8f, -4.6f}, {-1.8f, -4.6f}, {-4.2f, -3.8f}}, 0.0f, 0.7f, f.hull, 0.9f);
  b.TaperedBox({0.0f, 0.5f, 0.2f}, {2.4f, 1.1f, 8.6f}, {0.5f, 0.3f}, {0.0f, -0.3f}, f.hullLight);
  Both([&](float s) {
    // The negative sign leans each fin outward, 22 degrees from upright. This sits in a Both call
    // of its own because the frame lasts to the end of the lambda and would tilt the bars and
    // barrels below.
    auto frame = b.At({s * 1.5f, 1.1f, -3.6f}, Quat::Euler(0.0f, 0.0f, -s * 22.0f));
    b.Wedge({}, {0.14f, 1.5f, 1.9f}, f.accent, 0.25f);
  });
  Both([&](float s) {
    Bar(b, {s * 0.9f, 0.38f, 3.8f}, {s * 3.7f, 0.38f, -2.6f}, 0.28f, 0.06f, f.accent);
    Barrel(p, {s * 3.8f, 0.0f, -3.6f}, 1.6f, 0.1f, f.hullDark);
  });
  std::swap(p.model.guns[0], p.model.guns[1]);
  // The engines are added one by one in the order left, right, centre, so no swap follows.
  Engine(p, {-0.8f, 0.3f, -4.9f}, 0.38f, 0.8f, f.hullDark);
  Engine(p, {0.8f, 0.3f, -4.9f}, 0.38f, 0.8f, f.hullDark);
  // Added last, so its 0.34 becomes the model's engineRadius although the outer two are larger.
  Engine(p, {0.0f, 0.85f, -4.6f}, 0.34f, 0.8f, f.hullDark);
  p.canopy.TaperedBox({0.0f, 1.1f, 1.4f}, {1.0f, 0.55f, 2.4f}, {0.35f, 0.15f}, {0.0f, -0.2f}, f.canopy);
  Both([&](float s) { Rail(p, {s * 2.0f, -0.45f, 0.0f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.4f, 1.6f};
}

// [SECTION] enemy fighters

void BuildDrekkFighter(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  b.Icosphere({0.0f, 0.0f, 0.4f}, 1.3f, 1, f.hull);
  b.Cone({0.0f, -0.1f, 2.1f}, 0.75f, 1.6f, 6, f.hullDark);
  Both([&](float s) {
    // The tip drops 0.8 and reaches 2.5 forward, ending at x 4.1 and z 2.5. The gun below is set
    // at that tip, so the two have to move together.
    SideWing(b, s, {0.9f, 0.0f, 0.0f}, 3.2f, 3.0f, 0.8f, 0.3f, -0.8f, 2.5f, f.hullLight);
    Bar(b, {s * 1.3f, 0.22f, 0.4f}, {s * 3.6f, -0.45f, 2.1f}, 0.18f, 0.06f, f.accent);
    Barrel(p, {s * 4.0f, -0.8f, 2.2f}, 0.9f, 0.11f, f.hullDark);
  });
  std::swap(p.model.guns[0], p.model.guns[1]);
  // A lit strip on top of the body. It shares a mesh with the engine disc and therefore takes the
  // same glow. This craft adds no rail, so its rail list stays empty.
  p.glow.Box({0.0f, 0.92f, 1.0f}, {0.9f, 0.12f, 0.5f}, kGlowWhite);
  b.Cylinder({0.0f, 0.0f, -1.2f}, 0.72f, 1.2f, 8, f.hullDark);
  Engine(p, {0.0f, 0.0f, -1.85f}, 0.6f, 0.2f, f.hullDark);
  p.canopy.Icosphere({0.0f, 0.35f, 1.5f}, 0.55f, 0, f.canopy);
  p.model.cockpit = {0.0f, 0.6f, 1.5f};
}

void BuildDrekkInterceptor(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  b.TaperedBox({0.0f, 0.0f, 0.6f}, {1.2f, 1.0f, 9.0f}, {0.12f, 0.12f}, {}, f.hull);
  b.Box({0.0f, 0.0f, -3.6f}, {1.3f, 1.1f, 1.0f}, f.hullDark);
  for (float a : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Each pass rolls the frame a quarter turn further, so one wing along +X is repeated as an X
    // around the body. The frame also moves the origin to z -2.4.
    auto frame = b.At({0.0f, 0.0f, -2.4f}, Quat::Euler(0.0f, 0.0f, a));
    Wing(b, {0.4f, 0.0f, 0.0f}, 2.8f, 2.8f, 0.9f, 0.12f, 0.0f, -0.9f, f.hullLight);
    // In the rolled frame the wing tip is at x 0.4 + 2.8 = 3.2 and shifted back by 0.9, which is
    // where this tip piece goes.
    b.Box({3.2f, 0.0f, -0.9f}, {0.2f, 0.2f, 1.0f}, f.accent);
  }
  p.glow.Box({0.0f, 0.56f, 0.6f}, {0.3f, 0.1f, 2.2f}, kGlowWhite);
  Both([&](float s) { Barrel(p, {s * 0.5f, -0.2f, 3.2f}, 1.2f, 0.08f, f.hullDark); });
  Engine(p, {0.0f, 0.0f, -4.2f}, 0.45f, 0.3f, f.hullDark);
  p.canopy.TaperedBox({0.0f, 0.55f, 1.6f}, {0.6f, 0.35f, 2.0f}, {0.2f, 0.1f}, {}, f.canopy);
  p.model.cockpit = {0.0f, 0.8f, 1.6f};
}

void BuildDrekkBomber(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  Both([&](float s) {
    // Two full bodies side by side take the place of a central fuselage; the boxes after the loop
    // join them.
    b.TaperedBox({s * 2.0f, 0.0f, 0.0f}, {1.8f, 1.6f, 10.0f}, {1.0f, 0.9f}, {0.0f, -0.2f}, f.hull);
    b.Box({s * 2.0f, 0.82f, 0.8f}, {0.5f, 0.06f, 6.0f}, f.accent);
    Engine(p, {s * 2.0f, 0.0f, -5.1f}, 0.62f, 0.4f, f.hullDark);
    Barrel(p, {s * 2.0f, -0.25f, 4.8f}, 1.0f, 0.13f, f.hullDark);
  });
  b.Box({0.0f, 0.3f, -0.6f}, {2.4f, 0.8f, 4.0f}, f.hullDark);
  b.Box({0.0f, -0.5f, 0.4f}, {1.4f, 0.6f, 3.0f}, f.hullLight);
  b.TaperedBox({0.0f, 0.5f, 2.8f}, {1.4f, 1.0f, 2.2f}, {0.6f, 0.4f}, {0.0f, -0.2f}, f.hullLight);
  // The box above it ends at y -0.8 and this strip reaches -0.85, so just its lower face shows
  // from below.
  p.glow.Box({0.0f, -0.82f, 0.4f}, {0.9f, 0.06f, 2.2f}, kGlowWhite);
  p.canopy.TaperedBox({0.0f, 1.0f, 3.0f}, {0.9f, 0.4f, 1.4f}, {0.4f, 0.15f}, {}, f.canopy);
  Both([&](float s) { Rail(p, {s * 0.5f, -0.85f, 1.8f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.3f, 3.0f};
}

void BuildDrekkAce(Parts& p) {
  const ColorFamily& f = *p.f;
  // A fixed colour instead of one from the palette, so fins and stripes stay red for whatever side
  // the craft is built.
  const Color red = Color::Hex(0xC8281E);
  MeshBuilder& b = p.hull;
  Plate(b, {{0.0f, 8.0f}, {1.2f, 2.0f}, {6.0f, -1.0f}, {6.2f, -2.6f}, {2.0f, -3.2f}, {1.2f, -5.0f}, {-1.2f, -5.0f},
            {-2.0f, -3.2f}, {-6.2f, -2.6f}, {-6.0f, -1.0f}, {-1.2f, 2.0f}},
        0.0f, 0.7f, f.hull, 0.9f);
  b.TaperedBox({0.0f, 0.4f, 0.8f}, {1.8f, 1.2f, 10.4f}, {0.3f, 0.3f}, {0.0f, -0.3f}, f.hullLight);
  Both([&](float s) {
    // Leans the fins 18 degrees outward. As the frame lives to the end of the lambda, the parts
    // placed in craft coordinates go into a second Both call.
    auto frame = b.At({s * 1.4f, 1.0f, -2.8f}, Quat::Euler(0.0f, 0.0f, -s * 18.0f));
    b.Wedge({}, {0.16f, 1.8f, 2.6f}, red, 0.2f);
  });
  Both([&](float s) {
    Bar(b, {s * 1.4f, 0.38f, 1.6f}, {s * 5.8f, 0.38f, -1.4f}, 0.4f, 0.06f, red);
    Barrel(p, {s * 6.0f, 0.0f, -2.2f}, 1.8f, 0.12f, f.hullDark);
    Engine(p, {s * 0.8f, 0.2f, -5.2f}, 0.45f, 0.6f, f.hullDark);
  });
  std::swap(p.model.guns[0], p.model.guns[1]);
  std::swap(p.model.engines[0], p.model.engines[1]);
  p.glow.Box({0.0f, 0.95f, 3.8f}, {0.5f, 0.08f, 1.2f}, kGlowWhite);
  p.canopy.TaperedBox({0.0f, 1.05f, 2.0f}, {0.9f, 0.5f, 2.4f}, {0.3f, 0.15f}, {0.0f, -0.2f}, f.canopy);
  Both([&](float s) { Rail(p, {s * 2.6f, -0.45f, 0.2f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.3f, 2.2f};
}

void BuildAutomek(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  b.Icosphere({}, 1.3f, 1, f.hullLight);
  b.Cylinder({0.0f, 0.0f, -1.3f}, 0.8f, 1.0f, 8, f.hullDark);
  // Three arms, the top one first; each ends in a forward fork with a gun.
  for (float a : {90.0f, 210.0f, 330.0f}) {
    // The arm is written once along +X and rolled into place; a roll of 90 degrees points it
    // straight up.
    auto frame = b.At({}, Quat::Euler(0.0f, 0.0f, a));
    b.Box({2.1f, 0.0f, 0.0f}, {2.6f, 0.45f, 0.8f}, f.hull);
    b.Box({3.5f, 0.0f, 0.6f}, {0.5f, 0.4f, 2.6f}, f.hullDark);
    b.Box({3.5f, 0.0f, -0.5f}, {0.55f, 0.45f, 0.4f}, f.accent);
    const float r = a * platform::kDeg2Rad;
    // Repeats the roll by hand, because the gun list is not touched by the frame. The arm at 210
    // degrees ends near x -3.03, y -1.75. The z of 1.9 is the front of the fork: 0.6 plus half of
    // 2.6.
    Vec3 muzzle{3.5f * std::cos(r), 3.5f * std::sin(r), 1.9f};
    // Added directly, without Barrel, since the fork already serves as the gun's body. The shot
    // starts 0.4 ahead of it.
    p.model.guns.push_back(muzzle + Vec3{0.0f, 0.0f, 0.4f});
  }
  p.glow.Icosphere({0.0f, 0.0f, 1.15f}, 0.4f, 1, kGlowWhite);
  Engine(p, {0.0f, 0.0f, -1.85f}, 0.55f, 0.1f, f.hullDark);
  p.model.cockpit = {0.0f, 0.0f, 1.5f};
}

void BuildHundra(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  {
    // Squashes the round body in height: its largest radius of 3.0 stays 3.0 sideways but becomes
    // 1.86 up and down. With no turn applied, the profile runs along z from tail to nose.
    auto frame = b.At({}, Quat::Identity(), {1.0f, 0.62f, 1.0f});
    const Vec2 hull[] = {{0.6f, -4.6f}, {2.4f, -3.4f}, {3.0f, -0.6f}, {2.5f, 2.4f}, {1.2f, 4.4f}, {0.2f, 5.2f}};
    b.Lathe(hull, 12, f.hull);
  }
  // Lightens the back and darkens the belly by height. It covers all faces so far, so it has to
  // come before the fins and other parts that keep their own colours.
  b.Recolor(0, [&](Vec3 c, Color col) { return c.y > 1.2f ? f.hullLight : (c.y < -1.4f ? f.hullDark : col); });
  Both([&](float s) {
    // A lean of 70 degrees lays the fins almost flat, more like stub wings.
    auto frame = b.At({s * 2.6f, 0.0f, -2.6f}, Quat::Euler(0.0f, 0.0f, -s * 70.0f));
    b.Wedge({}, {0.2f, 2.6f, 2.6f}, f.accent, 0.25f);
  });
  b.Box({0.0f, 1.75f, 0.6f}, {0.9f, 0.4f, 2.2f}, f.trim);
  Both([&](float s) {
    Barrel(p, {s * 1.6f, -0.6f, 2.6f}, 1.3f, 0.14f, f.hullDark);
    Engine(p, {s * 1.1f, 0.0f, -4.6f}, 0.5f, 0.6f, f.hullDark);
  });
  std::swap(p.model.guns[0], p.model.guns[1]);
  std::swap(p.model.engines[0], p.model.engines[1]);
  p.canopy.TaperedBox({0.0f, 1.3f, 3.0f}, {1.2f, 0.5f, 1.8f}, {0.5f, 0.2f}, {0.0f, -0.2f}, f.canopy);
  Both([&](float s) { Rail(p, {s * 1.2f, -1.2f, 1.2f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.6f, 3.0f};
}

void BuildKadrex(Parts& p) {
  const ColorFamily& f = *p.f;
  MeshBuilder& b = p.hull;
  b.TaperedBox({0.0f, 0.0f, 0.6f}, {1.6f, 1.3f, 10.0f}, {0.4f, 0.3f}, {0.0f, -0.2f}, f.hullLight);
  b.TaperedBox({0.0f, 1.1f, -3.4f}, {0.16f, 1.5f, 2.2f}, {0.1f, 0.5f}, {0.0f, 0.4f}, f.accent);
  Both([&](float s) {
    // The tip comes out at x 5.6, y 0.3, z -1.2, and the barrel below uses the same x and y.
    SideWing(b, s, {0.8f, 0.0f, -2.8f}, 4.8f, 3.0f, 1.4f, 0.2f, 0.3f, 1.6f, f.hull);
    // A second, small pair of wings near the nose, swept slightly back by the negative last
    // offset.
    SideWing(b, s, {0.6f, 0.0f, 3.2f}, 1.6f, 1.0f, 0.5f, 0.1f, 0.0f, -0.3f, f.accent);
    Bar(b, {s * 1.4f, 0.14f, -2.2f}, {s * 5.2f, 0.4f, -1.2f}, 0.3f, 0.06f, f.trim);
    Barrel(p, {s * 5.6f, 0.3f, -1.6f}, 1.6f, 0.1f, f.hullDark);
    Engine(p, {s * 0.42f, 0.0f, -4.6f}, 0.38f, 0.6f, f.hullDark, 6);
  });
  std::swap(p.model.guns[0], p.model.guns[1]);
  std::swap(p.model.engines[0], p.model.engines[1]);
  p.canopy.TaperedBox({0.0f, 0.78f, 1.6f}, {0.9f, 0.5f, 2.4f}, {0.3f, 0.15f}, {0.0f, -0.2f}, f.canopy);
  Both([&](float s) { Rail(p, {s * 2.4f, -0.4f, -1.0f}, f.hullDark); });
  p.model.cockpit = {0.0f, 1.05f, 1.8f};
}

using Builder = void (*)(Parts&);

// There is no default label, so a compiler that checks switches can report a kind without a
// builder. A value outside the enum falls through to the last return and gets the Korvane shape.
Builder BuilderOf(CraftKind kind) {
  switch (kind) {
    case CraftKind::Korvane: return BuildKorvane;
    case CraftKind::Dashel: return BuildDashel;
    case CraftKind::Pelorin: return BuildPelorin;
    case CraftKind::Gethrin: return BuildGethrin;
    case CraftKind::Zephran: return BuildZephran;
    case CraftKind::Tolvan: return BuildTolvan;
    case CraftKind::Orvel: return BuildOrvel;
    case CraftKind::Nyra: return BuildNyra;
    case CraftKind::Tarvosk: return BuildTarvosk;
    case CraftKind::RepY: return BuildRepY;
    case CraftKind::Solvar: return BuildSolvar;
    case CraftKind::Vesk: return BuildVesk;
    case CraftKind::DrekkFighter: return BuildDrekkFighter;
    case CraftKind::DrekkInterceptor: return BuildDrekkInterceptor;
    case CraftKind::DrekkBomber: return BuildDrekkBomber;
    case CraftKind::DrekkAce: return BuildDrekkAce;
    case CraftKind::AutomekFighter: return BuildAutomek;
    case CraftKind::Hundra: return BuildHundra;
    case CraftKind::KadrexFighter: return BuildKadrex;
  }
  return BuildKorvane;
}

// Exhaust and lit parts take their colour from the side the craft flies for, not from its kind, so
// the same shape glows differently in another side's hands.
kit::Glow GlowOf(kit::Side side) {
  switch (side) {
    case kit::Side::Rebellion: return kit::Glow::Orange;
    case kit::Side::Republic: return kit::Glow::Blue;
    case kit::Side::Drekk: return kit::Glow::Green;
    case kit::Side::Union: return kit::Glow::Red;
  }
  return kit::Glow::Orange;
}

std::unique_ptr<CraftModel> Build(CraftKind kind, kit::Side side) {
  Parts p;
  // Has to come before the builder call, which reads it straight away. The pointer refers to the
  // palette held by kit, not to a copy.
  p.f = &kit::Family(side);
  BuilderOf(kind)(p);
  // Runs over the whole hull once all parts are in. The seed comes from the kind alone, so a craft
  // is treated alike for each side and on each run; kind value 2 gives 2 * 31 + 7 = 69.
  p.hull.Facet(0, 0.05f, static_cast<uint32_t>(kind) * 31u + 7u);
  // Kind and side together keep mesh names apart, for example korvane_0_hull for side value 0.
  const std::string name = std::string(KindName(kind)) + "_" + std::to_string(static_cast<int>(side));
  // Moves out just the collected points; the three mesh builders are separate members and can
  // still be used below.
  auto model = std::make_unique<CraftModel>(std::move(p.model));
  model->glow = GlowOf(side);
  model->hull = p.hull.Build(name + "_hull");
  // A builder may leave the canopy or glow empty. That mesh is then not built, so users of the
  // model have to expect it to be unset.
  if (p.canopy.triangleCount() > 0) model->canopy = p.canopy.Build(name + "_canopy");
  if (p.glow.triangleCount() > 0) model->glowMesh = p.glow.Build(name + "_glow");
  // Measured on the hull alone, so canopy and glow parts that stick out are not counted. The hull
  // is dereferenced without a test, and so each builder has to put geometry in it.
  model->boundsMin = model->hull->boundsMin();
  model->boundsMax = model->hull->boundsMax();
  return model;
}

}  // namespace

std::string_view KindName(CraftKind kind) {
  switch (kind) {
    case CraftKind::Korvane: return "korvane";
    case CraftKind::Dashel: return "dashel";
    case CraftKind::Pelorin: return "pelorin";
    case CraftKind::Gethrin: return "gethrin";
    case CraftKind::Zephran: return "zephran";
    case CraftKind::Tolvan: return "tolvan";
    case CraftKind::Orvel: return "orvel";
    case CraftKind::Nyra: return "nyra";
    case CraftKind::Tarvosk: return "tarvosk";
    case CraftKind::RepY: return "repy";
    case CraftKind::Solvar: return "solvar";
    case CraftKind::Vesk: return "vesk";
    case CraftKind::DrekkFighter: return "drekk_fighter";
    case CraftKind::DrekkInterceptor: return "drekk_interceptor";
    case CraftKind::DrekkBomber: return "drekk_bomber";
    case CraftKind::DrekkAce: return "drekk_ace";
    case CraftKind::AutomekFighter: return "automek_fighter";
    case CraftKind::Hundra: return "hundra";
    case CraftKind::KadrexFighter: return "kadrex_fighter";
  }
  return "craft";
}

// Works by the order of the enumerators: up to Tolvan, up to Vesk, up to AutomekFighter, then the
// rest. A new kind must be placed inside its side's range, or it is assigned to the wrong one.
kit::Side NativeSide(CraftKind kind) {
  const int k = static_cast<int>(kind);
  if (k <= static_cast<int>(CraftKind::Tolvan)) return kit::Side::Rebellion;
  if (k <= static_cast<int>(CraftKind::Vesk)) return kit::Side::Republic;
  if (k <= static_cast<int>(CraftKind::AutomekFighter)) return kit::Side::Drekk;
  return kit::Side::Union;
}

CraftKind PlayerKind(int campaign, int fighter) {
  // Fighters 1 to 5 are taken as they are; 0 and anything out of range select the first craft.
  const int index = fighter >= 1 && fighter <= 5 ? fighter : 0;
  // Relies on each campaign's six craft having consecutive values, from 0 and from 6. Campaign 1
  // with fighter 3 gives value 9; any campaign other than 1 counts from 0.
  return static_cast<CraftKind>((campaign == 1 ? 6 : 0) + index);
}

const CraftModel& Model(CraftKind kind, kit::Side side) {
  static std::mutex mutex;
  static std::map<std::pair<int, int>, std::unique_ptr<CraftModel>> models;
  // Held during the build too, so two threads asking for the same craft do not both make it;
  // requests for other craft wait as well. Nothing called from Build may call Model again, since
  // this mutex cannot be locked twice by one thread.
  std::lock_guard lock(mutex);
  // Creates an empty entry on first use. If Build throws, the entry stays empty and the next call
  // tries again.
  auto& slot = models[{static_cast<int>(kind), static_cast<int>(side)}];
  if (!slot) slot = Build(kind, side);
  // Entries are not removed, and each model has its own allocation, so the reference stays valid
  // while the map grows. The side is part of the key, so each colouring is a model of its own.
  return *slot;
}

}  // namespace content::flight

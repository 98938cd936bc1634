/*
 * Builds the larger ships of several sides: the robot control ship, the core ship on the surface,
 * frigates and cruisers, a wrecked cruiser and the Union starship. Enemy ships are made of
 * separate parts, each with its own hit points and score, round a hull that has none of its own;
 * friendly ships carry one large pool of hit points on the root. The wreck takes its shape from
 * SectionAt, which gives the cruiser's cross-section at any z, so that plating, ribs and embers
 * agree about where the hull is. Irregular details come from hashes with fixed seeds, so they come
 * out the same on each build.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "content/capital/capital_parts.h"
#include "content/capital/capital_templates.h"
#include "content/kit/hash.h"
#include "content/kit/noise.h"
#include "content/kit/sprites.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_emitter.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "stages/ship_move.h"

namespace content::capital {

using kit::MeshBuilder;
using platform::Color;
using platform::Quat;

namespace {

const kit::ColorFamily& Drekk() { return kit::Family(kit::Side::Drekk); }
const kit::ColorFamily& Republic() { return kit::Family(kit::Side::Republic); }
const kit::ColorFamily& Union() { return kit::Family(kit::Side::Union); }

// [SECTION] the robot control ship

void ControlHull(MeshBuilder& b) {
  const kit::ColorFamily& c = Drekk();
  b.Icosphere({0, 0, 0}, 150, 2, c.hull);
  b.Torus({0, 0, 0}, 190, 18, 24, 6, c.hullDark);
  b.Cylinder({0, 0, -160}, 60, 80, 12, c.hullDark);
  b.Box({0, 150, 0}, {40, 60, 40}, c.hullLight);
}

void EngineNozzle(MeshBuilder& b) {
  // The cone is 40 long and ends at z -20, where the glowing disc, 2 thick at -21, begins.
  b.TruncatedCone({0, 0, 0}, 18, 26, 40, 10, Drekk().hullDark);
  b.Cylinder({0, 0, -21}, 16, 2, 10, kit::GlowColor(kit::Glow::Red));
}

void RadarDish(MeshBuilder& b) {
  b.CylinderBetween({0, -20, 0}, {0, 0, 0}, 3, 6, Drekk().hullDark);
  b.Push();
  // Only the dish is tilted; the stalk drawn before the Push stays upright.
  b.Rotate(platform::Vec3{-60, 0, 0});
  b.TruncatedCone({0, 0, 0}, 3, 18, 6, 12, Drekk().hullLight);
  b.Pop();
}

void ReactorCore(MeshBuilder& b) {
  b.UvSphere({0, 0, 0}, 30, 14, 7, kit::GlowColor(kit::Glow::Red));
  b.Torus({0, 0, 0}, 34, 4, 16, 6, Drekk().accent);
}

GameObject* BuildControlShip(World& w) {
  GameObject* root = Node(w, nullptr, "AutomekController");
  root->SetTag("BigShip");
  Look(root, "control_ship_hull", ControlHull);
  // The hull is a ball: a box round it would swallow the radar dishes on its surface.
  GameObject* hull = Node(w, root, "Hull");
  // Equal to the radius of the drawn ball. The collider is added by hand because Solid can only
  // make a box, which is also why the tag is set here.
  hull->AddComponent<platform::SphereCollider>()->radius = 150.0f;
  hull->SetTag("Scene");
  GameObject* reactor = Node(w, root, "Reactor(Clone)", {0, 0, 170});
  Look(reactor, "control_ship_reactor", ReactorCore);
  reactor->SetTag("Enemy");
  sortie::EnemyDead* r = Destructible(reactor, {60, 60, 60}, 900, 3000);
  // Destructible returns the death reaction, so the reactor can be tied to the whole ship: it is
  // marked and given the root, not just its own object.
  r->isReactor = true;
  r->Automek_Control_Obj = root;
  reactor->GetComponent<sortie::DamageManager>()->Effect = kBigExplosion;
  for (float x : {-90.0f, -30.0f, 30.0f, 90.0f}) {
    GameObject* e = Node(w, root, "Engine(Clone)", {x, 0, -215});
    Look(e, "control_ship_engine", EngineNozzle);
    e->SetTag("Enemy");
    Destructible(e, {52, 52, 40}, 300, 700);
  }
  // All of these lie outside the hull's radius of 150: {120, 110, 0} is about 163 from the centre
  // and {0, -160, 0} is 160. The top dish stands at 200, and its stalk, 20 long, reaches down to
  // the tower's roof at 180.
  const std::array<platform::Vec3, 6> radars{platform::Vec3{0, 200, 0}, {120, 110, 0}, {-120, 110, 0},
                                             {0, 110, 120},              {0, 110, -120}, {0, -160, 0}};
  for (platform::Vec3 p : radars) {
    GameObject* d = Node(w, root, "Radar(Clone)", p);
    Look(d, "control_ship_radar", RadarDish);
    d->SetTag("Enemy");
    Destructible(d, {36, 40, 36}, 200, 500);
  }
  // The third gun rides on the crown, clear of the reactor's housing in the bow.
  for (platform::Vec3 p : {platform::Vec3{190, 20, 0}, {-190, 20, 0}, {0, 150, 110}})
    Turret(w, root, "Pyrelance(Clone)", p, 150, 700, Drekk());
  return root;
}

// [SECTION] core ship on the surface

void CoreShape(MeshBuilder& b) {
  const kit::ColorFamily& c = Drekk();
  b.UvSphere({0, 0, 0}, 60, 14, 7, c.hullLight);
  b.Torus({0, 0, 0}, 70, 8, 18, 6, c.hullDark);
  b.UvSphere({0, 0, 0}, 30, 10, 5, kit::GlowColor(kit::Glow::Red));
}

GameObject* BuildCoreShip(World& w) {
  GameObject* root = Node(w, nullptr, "CoreShip_Surface");
  Look(root, "core_ship_deck", [](MeshBuilder& b) {
    // The deck is 20 thick about y -80, so its top is at -70; the side walls, 60 high about -40,
    // start exactly there.
    b.Box({0, -80, 0}, {600, 20, 400}, Drekk().hullDark);
    for (float x : {-200.0f, 200.0f}) b.Box({x, -40, 0}, {60, 60, 380}, Drekk().hull);
  });
  // The collider sits on a child, so the scenery tag lands there and not on the root. Its size and
  // centre repeat the drawn deck and have to follow it.
  Solid(Node(w, root, "Deck"), {600, 20, 400}, {0, -80, 0});
  for (float x : {-100.0f, 100.0f}) {
    GameObject* core = Node(w, root, "Core Ship(Clone)", {x, 0, 0});
    Look(core, "core_ship_core", CoreShape);
    core->SetTag("Enemy");
    Destructible(core, {120, 120, 120}, 700, 2000);
    // The core's ball has a radius of 60, so the gun at 64 sits just above its crown. Being a
    // child of the core, it is placed relative to it.
    Turret(w, core, "Pyrelance(Clone)", {0, 64, 0}, 150, 700, Drekk());
  }
  return root;
}

// [SECTION] frigates and cruisers

void FrigateHull(MeshBuilder& b, const kit::ColorFamily& c, float length) {
  // Width and height are fixed and only the z values follow length. For a length of 520 the bridge
  // sits at z -145.6 and the keel is 416 long, numbers that the wreck repeats.
  b.TaperedBox({0, 0, 0}, {70, 34, length}, {10, 8}, {0, -3}, c.hull);
  b.Box({0, 26, -length * 0.28f}, {30, 20, 50}, c.hullLight);
  b.Box({0, -18, 0}, {50, 8, length * 0.8f}, c.hullDark);
  for (float x : {-24.0f, 24.0f}) b.Cylinder({x, 0, -length * 0.5f - 6}, 12, 14, 10, c.hullDark);
  for (float x : {-24.0f, 24.0f}) b.Cylinder({x, 0, -length * 0.5f - 14}, 10, 2, 10, c.engine);
}

GameObject* BuildFrigate(World& w, const char* name, const kit::ColorFamily& c, bool enemy, float length) {
  GameObject* root = Node(w, nullptr, name);
  root->SetTag(enemy ? "BigShip" : "Base");
  // The ship's name is the cache key, so one name must always be built with the same colours and
  // length; a second length under the same name would still show the first mesh.
  Look(root, std::string("frigate_") + name, [&c, length](MeshBuilder& b) { FrigateHull(b, c, length); });
  // On a child so that the hull counts as scenery while the root keeps the tag set above.
  Solid(Node(w, root, "Hull"), {70, 34, length});
  // Friendly ships stop here, with hit points but no guns. Enemy ships go on to get turrets and
  // ion cannons, and no hit points for the hull itself.
  if (!enemy) {
    auto* hp = root->AddComponent<sortie::DamageManager>();
    hp->HP = hp->HPmax = 20000;
    hp->Effect = kBigExplosion;
    return root;
  }
  // The places are fractions of the length, so the guns spread with the hull: 420 puts them at z
  // -84, 63 and 147.
  for (float z : {-0.2f, 0.15f, 0.35f}) Turret(w, root, "Pyrelance(Clone)", {0, 22, z * length}, 150, 700, c);
  for (float x : {-40.0f, 40.0f}) {
    GameObject* ion = Node(w, root, "Ion Cannon(Clone)", {x, 8, -0.1f * length});
    // One mesh name serves every frigate, so the colours come from Drekk() and not from c, which
    // would make the result depend on which ship was built first.
    Look(ion, "frigate_ion_cannon", [](MeshBuilder& b) {
      b.Cylinder({0, 0, 0}, 10, 20, 10, Drekk().hullDark);
      b.CylinderBetween({0, 0, 10}, {0, 0, 50}, 4, 8, Drekk().hullLight);
      b.Torus({0, 0, 48}, 6, 2, 10, 5, kit::GlowColor(kit::Glow::Blue));
    });
    ion->SetTag("Enemy");
    Destructible(ion, {24, 24, 60}, 300, 700);
  }
  return root;
}

// [SECTION] the wrecked cruiser

// The cruiser's hull broken in two: the bow torn off a little ahead of midships and bent, the
// gap spanned by bare ribs and the keel, plating scorched, engines cold. Same length and hit box
// as a whole cruiser.
constexpr float kWreckLength = 520.0f;
constexpr float kBreakBack = 10.0f;   // where the stern's plating ends
constexpr float kBreakFront = 70.0f;  // where the bow's plating starts

// Cross-section of the cruiser's tapered hull at z: width, height and the centre's drop.
struct HullSection {
  // The drop is the height of the section's centre and is zero or negative along the hull.
  float width, height, drop;
};
HullSection SectionAt(float z) {
  // Runs from 0 at the stern to 1 at the bow. At z -260 the section is 70 by 34 with no drop, at
  // 260 it is 10 by 8 with a drop of -3, the same taper as FrigateHull. There is no clamp, so a z
  // beyond the ends carries the slope on.
  const float t = (z + kWreckLength * 0.5f) / kWreckLength;
  return {70.0f - 60.0f * t, 34.0f - 26.0f * t, -3.0f * t};
}

// Darkens plating by soot noise, blackest round the break.
Color Scorched(Vec3 p, Color c) {
  // The lower factor on z stretches the blotches along the hull to 2.5 times their size across it.
  const float soot = kit::ValueNoise3(p.x * 0.05f, p.y * 0.05f, p.z * 0.02f, 0x5c07u);
  // 40 is the middle of the gap from 10 to 70, so the value is a full 1 across the whole gap and
  // fades to 0 at 160 from its middle.
  const float nearBreak = 1.0f - kit::SmoothStep(30.0f, 160.0f, std::abs(p.z - 40.0f));
  const float blotch = kit::SmoothStep(0.42f, 0.62f, soot);
  // Plating far from the break and without a blotch keeps 0.85 of its brightness. A full blotch at
  // the break would give 0.85 - 0.6 - 0.45 = -0.2, so the floor of 0.12 keeps the factor positive.
  return kit::Shade(c, std::max(0.12f, 0.85f - 0.6f * blotch - 0.45f * nearBreak));
}

// The taper between z0 and z1 as a run of slices, so the soot can blotch it piece by piece;
// origin is where the frame sits on the hull's axis.
void HullSlices(MeshBuilder& b, float z0, float z1, int slices, float origin) {
  // The caller's frame already sits at this height, so it is taken off each slice. For the bow,
  // with origin 70, it is about -1.9, and the first slice starts at local height 0.
  const float base = SectionAt(origin).drop;
  for (int i = 0; i < slices; ++i) {
    const float za = z0 + (z1 - z0) * static_cast<float>(i) / static_cast<float>(slices);
    // The front of one slice uses the same formula as the back of the next, so neighbours meet
    // without a step. The stern's 270 units in 9 slices make each 30 long.
    const float zb = z0 + (z1 - z0) * static_cast<float>(i + 1) / static_cast<float>(slices);
    const HullSection back = SectionAt(za), front = SectionAt(zb);
    b.TaperedBox({0, back.drop - base, (za + zb) * 0.5f - origin}, {back.width, back.height, zb - za},
                 {front.width, front.height}, {0, front.drop - back.drop}, Republic().hull);
  }
}

void WreckHull(MeshBuilder& b) {
  const kit::ColorFamily& c = Republic();
  const float half = kWreckLength * 0.5f;
  // Remembers where the plating starts, so that Recolor further down can darken everything added
  // from here on.
  const size_t plating = b.Mark();
  // Stern: the tapered hull cut short at the break.
  HullSlices(b, -half, kBreakBack, 9, 0.0f);
  // Runs from z -208, the rear end of a whole cruiser's keel, to the break at 10. The bow's box
  // takes up the rest, from 70 to 208.
  b.Box({0, -18, (kBreakBack - 208.0f) * 0.5f}, {50, 8, kBreakBack + 208.0f}, c.hullDark);
  // The bridge knocked askew.
  {
    // The frame lasts as long as this variable, so the braces decide what is tilted. Its origin
    // plus the box's offset of 6 gives a height of 26 at z -145.6, where a whole cruiser has its
    // bridge.
    auto frame = b.At({0, 20, -half * 0.56f}, Quat::Euler({6, 8, 14}));
    b.Box({0, 6, 0}, {30, 20, 50}, c.hullLight);
  }
  // Engines cold: housings and dead nozzles, no glow.
  for (float x : {-24.0f, 24.0f}) b.Cylinder({x, 0, -half - 6}, 12, 14, 10, c.hullDark);
  for (float x : {-24.0f, 24.0f}) b.Cylinder({x, 0, -half - 14}, 10, 2, 10, kit::colors::kMetalDark);
  // Bow: the rest of the taper, hinged down and aside at the tear.
  {
    const HullSection root = SectionAt(kBreakFront);
    // Placed at the tear and not at the bow's centre, so the bow turns about its broken edge and
    // that edge stays near the gap.
    auto frame = b.At({0, root.drop, kBreakFront}, Quat::Euler({9, 7, -6}));
    HullSlices(b, kBreakFront, half, 6, kBreakFront);
    // Subtracting root.drop cancels the frame's height, so before the bend this piece lines up
    // with the stern's at -18.
    b.Box({0, -18 - root.drop, (208.0f - kBreakFront) * 0.5f}, {40, 7, 208.0f - kBreakFront}, c.hullDark);
  }
  // Torn plates hanging off both edges of the tear.
  for (int i = 0; i < 6; ++i) {
    // One hash per plate feeds every random value below; the shifts draw on different bits so that
    // the angles and the length do not move together.
    const uint32_t h = kit::Hash32(0x7ea7u, static_cast<uint32_t>(i));
    const float side = i % 2 ? 1.0f : -1.0f;
    // Plates 0 to 2 hang from the stern's edge and 3 to 5 from the bow's. In each group the middle
    // one is at the bottom and the other two at the top.
    const float z = i < 3 ? kBreakBack : kBreakFront;
    const HullSection s = SectionAt(z);
    auto frame = b.At({side * s.width * 0.3f, s.drop + s.height * (i % 3 == 1 ? -0.5f : 0.5f), z},
                      Quat::Euler({kit::UnitSigned(h) * 40.0f, side * 25.0f, kit::UnitSigned(h >> 7) * 30.0f}));
    // The sign points each plate into the gap, forward from the stern and backward from the bow,
    // by 10 to 20 units.
    const float reach = (i < 3 ? 1.0f : -1.0f) * (10.0f + 10.0f * kit::Unit(h >> 3));
    b.DoubleSidedQuad({-8, 0, 0}, {8, 0, 0}, {6, 0, reach}, {-5, 0, reach * 0.8f}, c.hullDark);
  }
  // Has to run before the ribs are added: it works from the mark onward, and they are meant to
  // keep their bare metal colour.
  b.Recolor(plating, Scorched);
  // Bare ribs across the gap, some snapped off short.
  const size_t ribs = b.Mark();
  const Color rib = kit::colors::kMetalDark;
  for (int i = 0; i < 5; ++i) {
    // Gives 16, 28, 40, 52 and 64, all inside the gap from 10 to 70.
    const float z = kBreakBack + 6.0f + 12.0f * static_cast<float>(i);
    const HullSection s = SectionAt(z);
    const float top = s.drop + s.height * 0.5f, bottom = s.drop - s.height * 0.5f, x = s.width * 0.5f;
    b.Box({0, bottom, z}, {s.width, 2.5f, 2.5f}, rib);
    for (float side : {-1.0f, 1.0f}) {
      // Leaves three of the ten uprights at 45 percent of their height: the left ones of ribs 0
      // and 3 and the right one of rib 2.
      const float reach = (i + (side > 0 ? 1 : 0)) % 3 == 0 ? 0.45f : 1.0f;
      b.CylinderBetween({side * x, bottom, z}, {side * x, bottom + s.height * reach, z}, 1.4f, 5, rib);
    }
    // Only ribs 0, 2 and 4 have a top bar. It runs from -0.45 to 0.15 of the width, so it stops
    // well short of the right upright.
    if (i % 2 == 0) b.Box({-x * 0.3f, top, z}, {s.width * 0.6f, 2.5f, 2.5f}, rib);
  }
  // The keel and a pair of stringers still hold the halves together.
  b.CylinderBetween({0, SectionAt(kBreakBack).drop - 16, kBreakBack - 4},
                    {0, SectionAt(kBreakFront).drop - 14.5f, kBreakFront + 6}, 3.0f, 6, rib);
  for (float side : {-1.0f, 1.0f})
    b.CylinderBetween({side * 20, -6, kBreakBack - 2}, {side * 14, 2, kBreakFront - 16}, 1.6f, 5, rib);
  // Starts at the second mark, so the plating is left as it was.
  b.Facet(ribs, 0.25f, 0x41bu);
}

// Spots where the wreck still burns, in hull space: the tear and a breach in the stern's flank.
constexpr std::array<Vec3, 4> kFires{Vec3{-14, 8, 36}, Vec3{12, -6, 46}, Vec3{36, 2, -80}, Vec3{-10, 18, -150}};

void WreckEmbers(MeshBuilder& b) {
  const Color ember = kit::GlowColor(kit::Glow::Orange);
  for (size_t i = 0; i < 14; ++i) {
    const uint32_t h = kit::Hash32(0xe3b7u, static_cast<uint32_t>(i));
    // Odd embers lie on the stern's edge and even ones on the bow's, seven each. The half-unit
    // shift below moves them into the gap, and the factor 0.48 keeps their centres within the
    // hull's section.
    const float z = i % 2 ? kBreakBack : kBreakFront;
    const HullSection s = SectionAt(z);
    const float x = kit::UnitSigned(h) * s.width * 0.48f, y = s.drop + kit::UnitSigned(h >> 9) * s.height * 0.48f;
    b.Box({x, y, z + (i % 2 ? 0.5f : -0.5f)}, {2.0f + 3.0f * kit::Unit(h >> 4), 1.2f, 1.0f}, ember);
  }
  // The breach: a glowing gash where the hull's flank burned through.
  b.Box({35.2f, 2, -80}, {1.0f, 5, 22}, ember);
  b.Box({-17.5f, 18, -150}, {8, 1.0f, 6}, ember);
}

void AddFire(World& w, GameObject* parent, Vec3 at, uint32_t seed) {
  // Pointed up out of the hull; flames are additive glow, the smoke above them is drawn blended.
  GameObject* fire = Node(w, parent, "Fire", at, {-90, 0, 0});
  auto* flame = fire->AddComponent<platform::ParticleEmitter>();
  flame->shapeAngle = 25.0f;
  flame->shapeRadius = 3.0f;
  // The seed changes only this size, between 18 and 26, so that fires side by side do not look
  // alike.
  flame->startSize = 18.0f + 8.0f * kit::Unit(seed);
  flame->endSizeFactor = 0.3f;
  flame->startLifetime = 0.8f;
  flame->startSpeed = 22.0f;
  flame->startColor = {1.0f, 0.6f, 0.2f, 0.9f};
  flame->endColor = {0.8f, 0.15f, 0.05f, 0.0f};
  flame->emissionRate = 18.0f;
  // With 18 particles a second living 0.8 seconds, about 14 are alive at once, so the cap is not
  // reached. The smoke below has 3 * 5 = 15 against a cap of 20.
  flame->maxParticles = 24;
  // A child of the fire, so it inherits the upward turn, and its offset of 4 along z lifts it
  // above the flames.
  GameObject* smoke = Node(w, fire, "Smoke", {0, 0, 4});
  auto* puff = smoke->AddComponent<platform::ParticleEmitter>();
  puff->shapeAngle = 20.0f;
  puff->shapeRadius = 4.0f;
  puff->startSize = 24.0f;
  puff->endSizeFactor = 4.0f;
  puff->startLifetime = 5.0f;
  puff->startSpeed = 10.0f;
  puff->startColor = {0.16f, 0.15f, 0.14f, 0.55f};
  puff->endColor = {0.08f, 0.08f, 0.08f, 0.0f};
  puff->emissionRate = 3.0f;
  puff->maxParticles = 20;
  // Additive drawing can only brighten what is behind it, so smoke this dark would hardly show.
  puff->additive = false;
  puff->texture = kit::Sprite(kit::SpriteId::Smoke);
}

GameObject* BuildWreckedCruiser(World& w) {
  GameObject* root = Node(w, nullptr, "CrushCruiser");
  root->SetTag("Base");
  Look(root, "wrecked_cruiser_hull", WreckHull);
  Solid(Node(w, root, "Hull"), {70, 34, kWreckLength});
  GameObject* embers = Node(w, root, "Embers");
  // A mesh of its own because the glow needs another material than the plating; in WreckHull the
  // embers would share the hull's.
  Look(embers, "wrecked_cruiser_embers", WreckEmbers, kit::EngineGlowMaterial(kit::Glow::Orange));
  for (size_t i = 0; i < kFires.size(); ++i) AddFire(w, root, kFires[i], kit::Hash32(0xf12eu, static_cast<uint32_t>(i)));
  // As on the friendly ships, this is added without Destructible, so the wreck has no score.
  auto* hp = root->AddComponent<sortie::DamageManager>();
  hp->HP = hp->HPmax = 20000;
  hp->Effect = kBigExplosion;
  return root;
}

// [SECTION] Kadrex Union starship

GameObject* BuildUnionShip(World& w) {
  GameObject* root = Node(w, nullptr, "UnionStartShip");
  // The mover sits on the root and the ship hangs below it, so the hit box and the turret travel
  // along.
  root->AddComponent<sortie::Union_ShipMove>();
  GameObject* ship = Node(w, root, "Kadrex_Union(Clone)");
  Look(ship, "union_starship", [](MeshBuilder& b) {
    const kit::ColorFamily& c = Union();
    b.Push();
    // Turns the hull's long axis from z to x. That is why the hit box below is 160 along x, the
    // hull's length, and 120 along z, the span of the wings.
    b.Rotate(platform::Vec3{0, 90, 0});
    b.TaperedBox({0, 0, 0}, {40, 26, 160}, {8, 6}, {0, 0}, c.hull);
    b.Box({0, 16, -30}, {20, 12, 40}, c.hullLight);
    b.Box({0, 0, 0}, {120, 4, 30}, c.accent);
    b.Cylinder({0, 0, -84}, 12, 10, 10, c.engine);
    b.Pop();
  });
  ship->SetTag("Enemy");
  sortie::EnemyDead* d = Destructible(ship, {160, 30, 120}, 600, 1500);
  d->isUnionShip = true;
  // The root is handed over because it is the object that carries the mover; the ship is only its
  // child.
  d->UnionShipObj = root;
  ship->GetComponent<sortie::DamageManager>()->Effect = kBigExplosion;
  Turret(w, ship, "Pyrelance(Clone)", {0, 20, 0}, 150, 600, Union());
  return root;
}

}  // namespace

void RegisterRepublicShips() {
  platform::templates::Register("AutomekController", [](World& w) { return BuildControlShip(w); });
  platform::templates::Register("CoreShip_Surface", [](World& w) { return BuildCoreShip(w); });
  platform::templates::Register("SerevantFrigate",
                                [](World& w) { return BuildFrigate(w, "SerevantFrigate", Drekk(), true, 420); });
  // Two spellings are registered with the same builder and length, so a spawn by either name gets
  // the same kind of cruiser. Each has its own cached mesh, since the name is part of the key.
  platform::templates::Register("RepublcCruiser",
                                [](World& w) { return BuildFrigate(w, "RepublcCruiser", Republic(), false, 520); });
  platform::templates::Register("RepublicCruiser",
                                [](World& w) { return BuildFrigate(w, "RepublicCruiser", Republic(), false, 520); });
  platform::templates::Register("RepublicYhelp",
                                [](World& w) { return BuildFrigate(w, "RepublicYhelp", Republic(), false, 380); });
  platform::templates::Register("CrushCruiser", [](World& w) { return BuildWreckedCruiser(w); });
  platform::templates::Register("UnionStartShip", [](World& w) { return BuildUnionShip(w); });
}

}  // namespace content::capital

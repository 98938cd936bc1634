/*
 * Builds the ravager, a large Drekk ship whose defences are linked to each other. The root holds
 * the solid hull, a reactor, a bubble and two shield pieces round it, two generators and four
 * turrets. The reactor carries the sortie::Ravager component, which is told of the bubble and both
 * pieces, while each generator's death reaction points back to the reactor. One toughness factor
 * scales the hit points of everything that can be destroyed, and the four registered variants
 * differ only in that factor.
 */
#include "content/capital/capital_ships.h"

#include <array>
#include <string>

#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "content/capital/capital_parts.h"
#include "content/capital/capital_templates.h"
#include "platform/physics/collider.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "stages/ravager.h"
#include "stages/rv_bridge.h"

namespace content::capital {

using kit::MeshBuilder;
using platform::Vec2;

namespace {

const kit::ColorFamily& Drekk() { return kit::Family(kit::Side::Drekk); }

// The cast drops any fraction; 600 at a factor of 2.0 gives 1200.
int Scaled(int hp, float factor) { return static_cast<int>(static_cast<float>(hp) * factor); }

// [SECTION] capital ship

void RavagerHull(MeshBuilder& b) {
  const kit::ColorFamily& c = Drekk();
  // A long arrowhead hull, nose toward +Z, with a raised spine and a command tower aft.
  b.TaperedBox({0, 0, 0}, {180, 50, 600}, {20, 14}, {0, -6}, c.hull);
  b.TaperedBox({0, 32, -60}, {70, 18, 380}, {10, 6}, {0, -4}, c.hullLight);
  b.Box({0, 60, -230}, {60, 40, 70}, c.hull);
  b.Box({0, 86, -238}, {90, 12, 34}, c.hullLight);
  b.Box({0, 86, -221}, {80, 4, 1}, kit::GlowColor(kit::Glow::Green));
  b.Box({0, -30, -40}, {120, 14, 420}, c.hullDark);
  for (float x : {-70.0f, 70.0f}) b.Box({x, 4, 60}, {4, 10, 300}, c.accent);
  // Engine housings on the stern.
  for (float x : {-55.0f, 0.0f, 55.0f}) {
    b.Push();
    b.Translate({x, 0, -300});
    b.Cylinder({0, 0, 0}, 20, 30, 12, c.hullDark);
    b.Pop();
  }
}

void EngineGlow(MeshBuilder& b) {
  // The housings are 30 long about z -300 and end at -315, so these discs, 2 thick at -316, sit
  // flush against their rear faces.
  for (float x : {-55.0f, 0.0f, 55.0f}) b.Cylinder({x, 0, -316}, 16, 2, 12, kit::GlowColor(kit::Glow::Green));
}

void ReactorDome(MeshBuilder& b) {
  const kit::ColorFamily& c = Drekk();
  b.Cylinder({0, 0, 0}, 26, 10, 16, c.hullDark);
  b.UvSphere({0, 10, 0}, 20, 14, 7, kit::GlowColor(kit::Glow::Orange));
  b.Torus({0, 10, 0}, 24, 3, 16, 6, c.accent);
}

void Generator(MeshBuilder& b) {
  const kit::ColorFamily& c = Drekk();
  b.CylinderBetween({0, -30, 0}, {0, 0, 0}, 5, 8, c.hullDark);
  b.UvSphere({0, 8, 0}, 14, 12, 6, c.hullLight);
  b.Torus({0, 8, 0}, 16, 2, 12, 5, kit::GlowColor(kit::Glow::Blue));
}

void ShieldPylon(MeshBuilder& b) {
  b.Box({0, 0, 0}, {6, 40, 6}, Drekk().hullDark);
  b.Box({0, 22, 0}, {10, 4, 10}, kit::GlowColor(kit::Glow::Blue));
}

GameObject* BuildRavager(World& w, float toughness) {
  GameObject* root = Node(w, nullptr, "ravager");
  root->SetTag("BigShip");
  GameObject* hull = Node(w, root, "Hull");
  Look(hull, "ravager_hull", RavagerHull);
  Look(Node(w, hull, "Engines"), "ravager_engines", EngineGlow, kit::EngineGlowMaterial(kit::Glow::Green));
  // Hull has no tag yet, so Solid marks it as scenery, while the root above it keeps BigShip.
  Solid(hull, {180, 50, 600});
  // The node stays at the hull's origin and the offset goes into the collider's centre. Size and
  // centre repeat the tower box in RavagerHull, so the two must change together.
  Solid(Node(w, hull, "Tower"), {60, 40, 70}, {0, 60, -230});

  GameObject* reactor = Node(w, root, "Solar reactor(Clone)", {0, 42, -120});
  Look(reactor, "ravager_reactor", ReactorDome);
  sortie::EnemyDead* reactorDeath = Destructible(reactor, {52, 36, 52}, Scaled(600, toughness), 2000);
  reactorDeath->isSolorReactor = true;
  reactorDeath->RavagerObj = root;
  // Destructible has just created this component; the lines below mark it and replace its small
  // explosion.
  auto* reactorHp = reactor->GetComponent<sortie::DamageManager>();
  reactorHp->solorreactor = true;
  reactorHp->Effect = kBigExplosion;
  // Kept in a variable because the bubble and the shield pieces do not exist yet and are filled in
  // further down.
  auto* chain = reactor->AddComponent<sortie::Ravager>();

  GameObject* bubble = Node(w, root, "Shield bubble", {0, 42, -120});
  Look(bubble, "ravager_bubble", [](MeshBuilder& b) { b.Icosphere({0, 0, 0}, 48, 2, kit::GlowColor(kit::Glow::Blue)); },
       kit::ShieldMaterial(kit::Glow::Blue));
  chain->ShieldPatrick = bubble;

  const std::array<float, 2> sides{-1.0f, 1.0f};
  for (size_t i = 0; i < 2; ++i) {
    // The first pass works at x -62 and the second at 62. Each pass makes one shield piece, pulled
    // in to 34.1 on its side, and one generator at the full distance.
    const float x = 62.0f * sides[i];
    GameObject* piece = Node(w, root, "Shield piece " + std::to_string(i + 1), {x * 0.55f, 56, -120});
    Look(piece, "ravager_shield_piece", ShieldPylon);
    (i == 0 ? chain->Shield1 : chain->Shield2) = piece;

    GameObject* generator = Node(w, root, "Deflector-Shield(Clone)", {x, 68, 60});
    Look(generator, "ravager_generator", Generator);
    generator->SetTag("Enemy");
    // The same index picks the flag here and the piece slot above, so generator 1 goes with
    // Shield1 and generator 2 with Shield2. Swapping one choice without the other would break the
    // pairing.
    sortie::EnemyDead* g = Destructible(generator, {30, 30, 30}, Scaled(250, toughness), 800);
    (i == 0 ? g->DeflectorShield1 : g->DeflectorShield2) = true;
    // This link is why the reactor has to be built before the loop.
    g->SolorReactor = reactor;
  }

  const std::array<Vec3, 4> turrets{Vec3{-60, 32, 190}, Vec3{60, 32, 190}, Vec3{-70, 32, -20}, Vec3{70, 32, -20}};
  // Toughness changes only the turrets' hit points; their range stays at 700 and their score at
  // the default.
  for (Vec3 p : turrets) Turret(w, root, "Pyrelance(Clone)", p, Scaled(150, toughness), 700, Drekk());
  return root;
}

}  // namespace

void RegisterRavagers() {
  struct Variant {
    const char* name;
    float toughness;
  };
  for (Variant v : {Variant{"ravagerEasy", 0.7f}, Variant{"ravagerNormal", 1.0f}, Variant{"ravagerHard", 1.4f},
                    Variant{"ravagerSuper", 2.0f}}) {
    // A copy for the lambda, since v does not outlive its pass of the loop.
    const float t = v.toughness;
    platform::templates::Register(v.name, [t](World& w) { return BuildRavager(w, t); });
  }
}

}  // namespace content::capital

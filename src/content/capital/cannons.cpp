/*
 * Builds the Drekk ground and rock targets: a cannon in four strengths, a proton cannon, a laser
 * tower base and a shield generator. Each Build function makes its nodes from the root down, hangs
 * meshes on them through Look, and gets hit points, score and guns from Destructible and Turret.
 * Where a target differs from the usual part, the function then changes the components those
 * helpers have just added. The mesh functions only describe shapes, and RegisterCannons ties each
 * builder to the template names it is spawned by.
 */
#include <string>

#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "content/capital/capital_parts.h"
#include "content/capital/capital_templates.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"

namespace content::capital {

using kit::MeshBuilder;

namespace {

const kit::ColorFamily& Drekk() { return kit::Family(kit::Side::Drekk); }

void CannonMount(MeshBuilder& b) {
  const kit::ColorFamily& c = Drekk();
  b.Asteroid({0, -26, 0}, 30, 1, 0.3f, 7u, kit::colors::kMetalDark);
  b.Cylinder({0, -4, 0}, 16, 10, 10, c.hullDark);
  b.Box({0, 6, 0}, {22, 12, 26}, c.hull);
  for (float x : {-5.0f, 5.0f}) b.Box({x, 8, 26}, {3, 3, 34}, c.hullDark);
  b.Box({0, 14, 0}, {10, 3, 10}, kit::GlowColor(kit::Glow::Red));
}

// A space cannon on a rock: the part that dies (and respawns) carries the counted name.
GameObject* BuildCannon(World& w, int hp) {
  GameObject* root = Node(w, nullptr, "Canon");
  GameObject* gun = Turret(w, root, "Cannon(Clone)", {}, hp, 900, Drekk());
  Look(Node(w, gun, "Mount"), "cannon_mount", CannonMount);
  // Turret has already added this component through Destructible, with a score of 300, so it is
  // fetched and changed here, not added a second time.
  auto* dead = gun->GetComponent<sortie::EnemyDead>();
  dead->reborn = true;
  // The death reaction is given the gun and not the root, so the root stays outside what it refers
  // to.
  dead->Canon = gun;
  dead->ScoreAdd = 400;
  return root;
}

void ProtonMount(MeshBuilder& b) {
  const kit::ColorFamily& c = Drekk();
  b.Asteroid({0, -34, 0}, 36, 1, 0.3f, 13u, kit::colors::kMetalDark);
  b.Cylinder({0, -8, 0}, 20, 14, 12, c.hullDark);
  b.UvSphere({0, 8, 0}, 16, 12, 6, c.hullLight);
  b.CylinderBetween({0, 10, 8}, {0, 10, 70}, 4, 10, c.hull);
  b.Torus({0, 10, 40}, 7, 2, 10, 5, c.accent);
  b.Torus({0, 10, 68}, 6, 2, 10, 5, kit::GlowColor(kit::Glow::Blue));
}

GameObject* BuildProtonCannon(World& w) {
  GameObject* root = Node(w, nullptr, "ProtonCannon");
  GameObject* gun = Turret(w, root, "ProtonCannon", {}, 500, 1100, Drekk());
  Look(Node(w, gun, "Barrel"), "proton_cannon", ProtonMount);
  gun->GetComponent<sortie::EnemyDead>()->ScoreAdd = 600;
  return root;
}

void LaserTower(MeshBuilder& b) {
  const kit::ColorFamily& c = Drekk();
  b.Box({0, 0, 0}, {60, 20, 60}, c.hullDark);
  b.TruncatedCone({0, 0, 10}, 14, 8, 80, 8, c.hull);
  b.UvSphere({0, 0, 56}, 12, 10, 5, kit::GlowColor(kit::Glow::Red));
}

GameObject* BuildCannonBase(World& w) {
  GameObject* root = Node(w, nullptr, "CannonBase");
  GameObject* tower = Node(w, root, "Laser_Tower(Clone)");
  tower->SetTag("Enemy");
  Look(tower, "cannon_base_tower", LaserTower);
  Destructible(tower, {60, 60, 120}, 400, 600);
  // The gun is a child of the tower, so its position is local to the tower, yet it has hit points
  // and a score of its own: 150 and 300 beside the tower's 400 and 600.
  Turret(w, tower, "Pyrelance(Clone)", {0, 0, 70}, 150, 700, Drekk());
  return root;
}

void GeneratorStation(MeshBuilder& b) {
  const kit::ColorFamily& c = Drekk();
  b.Asteroid({0, -40, 0}, 50, 1, 0.35f, 11u, kit::colors::kMetalDark);
  b.Cylinder({0, 0, 0}, 22, 30, 12, c.hullDark);
  b.UvSphere({0, 24, 0}, 26, 14, 7, c.hullLight);
  b.Torus({0, 24, 0}, 30, 3, 16, 6, kit::GlowColor(kit::Glow::Blue));
  for (float a : {0.0f, 120.0f, 240.0f}) {
    // Push and Pop confine the turn to one strut; without them the angles would add up to 0, 120
    // and 360 degrees, and two struts would coincide.
    b.Push();
    b.Rotate(platform::Vec3{0, a, 0});
    b.CylinderBetween({0, 10, 0}, {46, 50, 0}, 3, 6, c.accent);
    b.Pop();
  }
}

GameObject* BuildShieldGenerator(World& w) {
  GameObject* root = Node(w, nullptr, "ShieldG");
  root->SetTag("Enemy");
  Look(root, "shield_generator", GeneratorStation);
  Destructible(root, {60, 70, 60}, 800, 1500)->hpAdd = 50;
  // Replaces the small explosion that Destructible sets, so it must come after that call.
  root->GetComponent<sortie::DamageManager>()->Effect = kBigExplosion;
  Turret(w, root, "Pyrelance(Clone)", {36, 10, 0}, 150, 700, Drekk());
  Turret(w, root, "Pyrelance(Clone)", {-36, 10, 0}, 150, 700, Drekk());
  return root;
}

}  // namespace

void RegisterCannons() {
  struct Variant {
    const char* name;
    int hp;
  };
  for (Variant v : {Variant{"CanonEasy", 150}, Variant{"CanonNormal", 250}, Variant{"CanonHard", 350},
                    Variant{"CanonSuper", 500}}) {
    // Captured by value below, because v is gone once the loop moves on.
    const int hp = v.hp;
    platform::templates::Register(v.name, [hp](World& w) { return BuildCannon(w, hp); });
  }
  platform::templates::Register("ProtonCannon", [](World& w) { return BuildProtonCannon(w); });
  platform::templates::Register("CannonBase", [](World& w) { return BuildCannonBase(w); });
  platform::templates::Register("ShieldG", [](World& w) { return BuildShieldGenerator(w); });
}

}  // namespace content::capital

/*
 * Builds the super capital ship as one node tree and registers it as "superRV". The mesh functions
 * draw one kind of part each, and BuildSuperRavager places the parts and links them for the fight.
 * The bridge is the hub: tanks and generators point to it, its RV_Bridge component points to two
 * shield shells and two sleeping guns, and its death component points to the root. The bridge
 * therefore has to exist before the parts that store its pointer.
 */
#include <array>
#include <string>

#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "content/capital/capital_parts.h"
#include "content/capital/capital_templates.h"
#include "platform/physics/collider.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "stages/rv_bridge.h"

namespace content::capital {

using kit::MeshBuilder;

namespace {

const kit::ColorFamily& Drekk() { return kit::Family(kit::Side::Drekk); }

// The super capital ship: a very long dagger hull, its bridge on a tall tower amidships.
void SuperHull(MeshBuilder& b) {
  const kit::ColorFamily& c = Drekk();
  b.TaperedBox({0, 0, 0}, {320, 70, 1400}, {24, 16}, {0, -10}, c.hull);
  b.TaperedBox({0, 46, -120}, {140, 24, 900}, {12, 8}, {0, -6}, c.hullLight);
  b.Box({0, -42, -100}, {220, 16, 1000}, c.hullDark);
  for (float x : {-120.0f, 120.0f}) b.Box({x, 6, 100}, {6, 12, 800}, c.accent);
  // Ten blocks from z -520 to 290; at 30 long and 90 apart they leave gaps of 60.
  for (int i = 0; i < 10; ++i) b.Box({0, 60, -520.0f + 90.0f * static_cast<float>(i)}, {60, 6, 30}, c.hullDark);
  b.Box({0, 90, -380}, {50, 60, 60}, c.hull);
}

void SuperEngineGlow(MeshBuilder& b) { b.Cylinder({0, 0, 0}, 22, 3, 12, kit::GlowColor(kit::Glow::Green)); }

void EngineBlock(MeshBuilder& b) {
  b.Cylinder({0, 0, 8}, 28, 40, 12, Drekk().hullDark);
  b.Torus({0, 0, -10}, 28, 4, 12, 6, Drekk().accent);
}

void BridgeTower(MeshBuilder& b) {
  const kit::ColorFamily& c = Drekk();
  b.Box({0, 0, 0}, {90, 26, 46}, c.hullLight);
  b.Box({0, 18, -4}, {60, 14, 30}, c.hull);
  // The window strip reaches z 23.5 while the tower's front face is at 23, so it stands out by
  // half a unit and is not buried in the wall.
  b.Box({0, 4, 23.2f}, {80, 5, 0.6f}, kit::GlowColor(kit::Glow::Green));
  for (float x : {-30.0f, 30.0f}) b.UvSphere({x, 28, -8}, 9, 10, 5, c.hullLight);
}

// The end spheres are centred on the cylinder's ends, giving 36 + 2 * 14 = 64 units in length,
// which is the z size of the tank's hit box.
void Tank(MeshBuilder& b) {
  b.Cylinder({0, 0, 0}, 14, 36, 12, Drekk().hullLight);
  b.UvSphere({0, 0, 18}, 14, 12, 6, Drekk().hullLight);
  b.UvSphere({0, 0, -18}, 14, 12, 6, Drekk().hullLight);
  b.Torus({0, 0, 0}, 15, 2, 12, 5, kit::GlowColor(kit::Glow::Orange));
}

void Generator(MeshBuilder& b) {
  b.CylinderBetween({0, -26, 0}, {0, 0, 0}, 5, 8, Drekk().hullDark);
  b.UvSphere({0, 8, 0}, 15, 12, 6, Drekk().hullLight);
  b.Torus({0, 8, 0}, 17, 2, 12, 5, kit::GlowColor(kit::Glow::Blue));
}

// One radius feeds both the mesh and the collider, so what is seen is what stops a shot. Shells of
// different size are given different mesh names.
GameObject* Shell(World& w, GameObject* parent, const std::string& name, float radius, const std::string& mesh) {
  GameObject* s = Node(w, parent, name);
  Look(s, mesh, [radius](MeshBuilder& b) { b.Icosphere({0, 0, 0}, radius, 2, kit::GlowColor(kit::Glow::Blue)); },
       kit::ShieldMaterial(kit::Glow::Blue));
  // The shells stop bolts: a hit on one only detonates.
  s->AddComponent<platform::SphereCollider>()->radius = radius;
  s->SetTag("Scene");
  return s;
}

GameObject* BuildSuperRavager(World& w) {
  GameObject* root = Node(w, nullptr, "superRV");
  root->SetTag("BigShip");
  GameObject* hull = Node(w, root, "Hull");
  Look(hull, "super_ravager_hull", SuperHull);
  Solid(hull, {320, 70, 1400});

  GameObject* bridge = Node(w, root, "Bridge(Clone)", {0, 136, -380});
  Look(bridge, "super_ravager_bridge", BridgeTower);
  bridge->SetTag("Enemy");
  sortie::EnemyDead* bridgeDeath = Destructible(bridge, {90, 40, 46}, 900, 5000);
  bridge->GetComponent<sortie::DamageManager>()->Effect = kBigExplosion;
  // Ties the bridge's death to the whole ship by handing its death component the root node.
  bridgeDeath->RavagerObj = root;
  bridgeDeath->isSolorReactor = true;
  auto* chain = bridge->AddComponent<sortie::RV_Bridge>();
  // The shells are nested with 12 units between them. The bridge's hit box has a half diagonal of
  // about 54, so even the inner shell of radius 66 encloses it.
  chain->Shield1 = Shell(w, bridge, "Bridge shield 1", 78, "super_ravager_shield_outer");
  chain->Shield2 = Shell(w, bridge, "Bridge shield 2", 66, "super_ravager_shield_inner");

  const std::array<Vec3, 5> tanks{Vec3{-110, 50, 180}, Vec3{110, 50, 180}, Vec3{-110, 50, -40},
                                  Vec3{110, 50, -40}, Vec3{0, 66, 320}};
  for (Vec3 p : tanks) {
    GameObject* t = Node(w, root, "Energy Tank(Clone)", p);
    Look(t, "super_ravager_tank", Tank);
    t->SetTag("Enemy");
    sortie::EnemyDead* d = Destructible(t, {30, 30, 64}, 200, 600);
    d->isEnergyTank = true;
    // Despite its name this field holds the bridge's node, not the RV_Bridge component on it.
    d->RV_Bridge = bridge;
  }
  // The index sets both side and flag: 0 is the generator at x -150 marked DeflectorShield1, 1 is
  // the one at x 150 marked DeflectorShield2. Both point back to the bridge through SolorReactor.
  for (size_t i = 0; i < 2; ++i) {
    GameObject* g = Node(w, root, "Deflector-Shield(Clone)", {i == 0 ? -150.0f : 150.0f, 70, -420});
    Look(g, "super_ravager_generator", Generator);
    g->SetTag("Enemy");
    sortie::EnemyDead* d = Destructible(g, {32, 32, 32}, 300, 800);
    (i == 0 ? d->DeflectorShield1 : d->DeflectorShield2) = true;
    d->SolorReactor = bridge;
  }
  // Two dual lasers guard the bridge once its shields are down; more line the hull.
  for (size_t i = 0; i < 2; ++i) {
    GameObject* l = Turret(w, root, "Dual-Laser(Clone)", {i == 0 ? -50.0f : 50.0f, 122, -300}, 200, 800, Drekk());
    // The gun starts inactive, and the pointer stored in the chain component is the handle for
    // waking it. The four hull guns below are active from the start and are not linked to the
    // bridge.
    l->SetActive(false);
    (i == 0 ? chain->DualLaser1 : chain->DualLaser2) = l;
  }
  for (Vec3 p : {Vec3{-90, 60, 420}, Vec3{90, 60, 420}, Vec3{-90, 60, -200}, Vec3{90, 60, -200}})
    Turret(w, root, "Dual-Laser(Clone)", p, 200, 800, Drekk());

  // The hull's stern is at z -700 and an engine block reaches 28 units forward of its node, so the
  // blocks are sunk 16 units into the hull.
  for (Vec3 p : {Vec3{-100, -10, -712}, Vec3{-34, -10, -712}, Vec3{34, -10, -712}, Vec3{100, -10, -712}}) {
    GameObject* e = Node(w, root, "Engine(Clone)", p);
    Look(e, "super_ravager_engine", EngineBlock);
    // The block ends at z -12 and the glow disc starts at -12.5, so the disc stays visible just
    // behind it.
    Look(Node(w, e, "Glow", {0, 0, -14}), "super_ravager_engine_glow", SuperEngineGlow,
         kit::EngineGlowMaterial(kit::Glow::Green));
    e->SetTag("Enemy");
    Destructible(e, {56, 56, 40}, 400, 800);
  }
  return root;
}

}  // namespace

void RegisterSuperRavager() {
  platform::templates::Register("superRV", [](World& w) { return BuildSuperRavager(w); });
}

}  // namespace content::capital

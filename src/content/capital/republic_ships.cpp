#include <array>
#include <string>

#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "content/capital/capital_parts.h"
#include "content/capital/capital_templates.h"
#include "platform/physics/collider.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "stages/ship_move.h"

namespace content::capital {

using kit::MeshBuilder;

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
  b.TruncatedCone({0, 0, 0}, 18, 26, 40, 10, Drekk().hullDark);
  b.Cylinder({0, 0, -21}, 16, 2, 10, kit::GlowColor(kit::Glow::Red));
}

void RadarDish(MeshBuilder& b) {
  b.CylinderBetween({0, -20, 0}, {0, 0, 0}, 3, 6, Drekk().hullDark);
  b.Push();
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
  hull->AddComponent<platform::SphereCollider>()->radius = 150.0f;
  hull->SetTag("Scene");
  GameObject* reactor = Node(w, root, "Reactor(Clone)", {0, 0, 170});
  Look(reactor, "control_ship_reactor", ReactorCore);
  reactor->SetTag("Enemy");
  sortie::EnemyDead* r = Destructible(reactor, {60, 60, 60}, 900, 3000);
  r->isReactor = true;
  r->Automek_Control_Obj = root;
  reactor->GetComponent<sortie::DamageManager>()->Effect = kBigExplosion;
  for (float x : {-90.0f, -30.0f, 30.0f, 90.0f}) {
    GameObject* e = Node(w, root, "Engine(Clone)", {x, 0, -215});
    Look(e, "control_ship_engine", EngineNozzle);
    e->SetTag("Enemy");
    Destructible(e, {52, 52, 40}, 300, 700);
  }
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
    b.Box({0, -80, 0}, {600, 20, 400}, Drekk().hullDark);
    for (float x : {-200.0f, 200.0f}) b.Box({x, -40, 0}, {60, 60, 380}, Drekk().hull);
  });
  Solid(Node(w, root, "Deck"), {600, 20, 400}, {0, -80, 0});
  for (float x : {-100.0f, 100.0f}) {
    GameObject* core = Node(w, root, "Core Ship(Clone)", {x, 0, 0});
    Look(core, "core_ship_core", CoreShape);
    core->SetTag("Enemy");
    Destructible(core, {120, 120, 120}, 700, 2000);
    Turret(w, core, "Pyrelance(Clone)", {0, 64, 0}, 150, 700, Drekk());
  }
  return root;
}

// [SECTION] frigates and cruisers

void FrigateHull(MeshBuilder& b, const kit::ColorFamily& c, float length) {
  b.TaperedBox({0, 0, 0}, {70, 34, length}, {10, 8}, {0, -3}, c.hull);
  b.Box({0, 26, -length * 0.28f}, {30, 20, 50}, c.hullLight);
  b.Box({0, -18, 0}, {50, 8, length * 0.8f}, c.hullDark);
  for (float x : {-24.0f, 24.0f}) b.Cylinder({x, 0, -length * 0.5f - 6}, 12, 14, 10, c.hullDark);
  for (float x : {-24.0f, 24.0f}) b.Cylinder({x, 0, -length * 0.5f - 14}, 10, 2, 10, c.engine);
}

GameObject* BuildFrigate(World& w, const char* name, const kit::ColorFamily& c, bool enemy, float length) {
  GameObject* root = Node(w, nullptr, name);
  root->SetTag(enemy ? "BigShip" : "Base");
  Look(root, std::string("frigate_") + name, [&c, length](MeshBuilder& b) { FrigateHull(b, c, length); });
  Solid(Node(w, root, "Hull"), {70, 34, length});
  if (!enemy) {
    auto* hp = root->AddComponent<sortie::DamageManager>();
    hp->HP = hp->HPmax = 20000;
    hp->Effect = kBigExplosion;
    return root;
  }
  for (float z : {-0.2f, 0.15f, 0.35f}) Turret(w, root, "Pyrelance(Clone)", {0, 22, z * length}, 150, 700, c);
  for (float x : {-40.0f, 40.0f}) {
    GameObject* ion = Node(w, root, "Ion Cannon(Clone)", {x, 8, -0.1f * length});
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

// [SECTION] Kadrex Union starship

GameObject* BuildUnionShip(World& w) {
  GameObject* root = Node(w, nullptr, "UnionStartShip");
  root->AddComponent<sortie::Union_ShipMove>();
  GameObject* ship = Node(w, root, "Kadrex_Union(Clone)");
  Look(ship, "union_starship", [](MeshBuilder& b) {
    const kit::ColorFamily& c = Union();
    b.Push();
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
  platform::templates::Register("RepublcCruiser",
                                [](World& w) { return BuildFrigate(w, "RepublcCruiser", Republic(), false, 520); });
  platform::templates::Register("RepublicCruiser",
                                [](World& w) { return BuildFrigate(w, "RepublicCruiser", Republic(), false, 520); });
  platform::templates::Register("RepublicYhelp",
                                [](World& w) { return BuildFrigate(w, "RepublicYhelp", Republic(), false, 380); });
  platform::templates::Register("CrushCruiser",
                                [](World& w) { return BuildFrigate(w, "CrushCruiser", Republic(), false, 520); });
  platform::templates::Register("UnionStartShip", [](World& w) { return BuildUnionShip(w); });
}

}  // namespace content::capital

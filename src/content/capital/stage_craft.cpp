/*
 * Assembles the larger craft and set pieces of the stages, from corvettes, shuttles and transports
 * to a dock and a 600-unit neutral ship, and offers them to the engine as named templates. Shape
 * functions draw geometry into a MeshBuilder and know nothing of play; builder functions create
 * the node tree, hang those shapes on it and add tags, colliders, health and movement.
 * RegisterStageCraft ties a template name to a builder, so a craft comes into being when its
 * template is run with a World. The builders share no mutable state here, so registration order
 * does not matter to them.
 */
#include <string>

#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "content/capital/capital_parts.h"
#include "platform/physics/collider.h"
#include "content/capital/capital_templates.h"
#include "craft/spawners.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "stages/corvette_dead.h"
#include "stages/ship_escape.h"
#include "stages/ship_move.h"
#include "stages/shuttle_move.h"

namespace content::capital {

using kit::MeshBuilder;
using platform::Vec3;

namespace {

const kit::ColorFamily& Rebels() { return kit::Family(kit::Side::Rebellion); }
const kit::ColorFamily& Drekk() { return kit::Family(kit::Side::Drekk); }
const kit::ColorFamily& Union() { return kit::Family(kit::Side::Union); }

// [SECTION] corvettes

// A blockade-runner shape: hammerhead bow, long spine, a wide engine block of twelve nozzles.
void CorvetteHull(MeshBuilder& b, const kit::ColorFamily& c) {
  b.TaperedBox({0, 0, 150}, {50, 30, 50}, {56, 22}, {0, 0}, c.hullLight);
  b.Box({0, 0, 182}, {56, 22, 14}, c.hull);
  b.Box({0, 0, 188.5f}, {40, 4, 1}, kit::GlowColor(kit::Glow::Orange));
  // The spine covers z -5 to 125: its front meets the back of the tapered bow (150 - 25) and its
  // rear sinks five units into the engine block, whose front face is at z 0. Moving one of the
  // three means moving the others.
  b.Cylinder({0, 0, 60}, 16, 130, 10, c.hull);
  b.Box({0, 22, 40}, {10, 20, 50}, c.accent);
  for (float side : {-1.0f, 1.0f}) {
    b.Box({side * 30, 0, 60}, {8, 4, 110}, c.hullDark);
    b.Box({side * 34, 0, 10}, {20, 50, 6}, c.trim);
  }
  b.Box({0, 0, -40}, {90, 60, 80}, c.hullDark);
  b.Box({0, 32, -40}, {70, 6, 60}, c.hull);
  // Three rows of four: x runs -30, -10, 10, 30 and y runs -18, 0, 18. With radius 7 the nozzles
  // stay apart, and at z -82 with length 6 they are sunk one unit into the block's rear face at
  // -80.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      b.Cylinder({-30.0f + 20.0f * static_cast<float>(j), -18.0f + 18.0f * static_cast<float>(i), -82}, 7, 6, 8,
                 c.engine);
}

// Makes the corvette shared by the docked and attacked templates. The visible hull and its solid
// child are built either way; protectedShip decides whether the ship also has health and can be
// lost.
GameObject* Corvette(World& w, const std::string& name, bool protectedShip) {
  GameObject* root = Node(w, nullptr, name);
  root->SetTag("Corvette");
  Look(root, "corvette", [](MeshBuilder& b) { CorvetteHull(b, Rebels()); });
  Solid(Node(w, root, "Hull"), {90, 60, 240}, {0, 0, 30});
  if (protectedShip) {
    // This box sits on the same object as the DamageManager and repeats the numbers of the Hull
    // child's box, so change both together. Centre 30 and length 240 give z -90 to 150.
    auto* hp = root->AddComponent<platform::BoxCollider>();
    hp->size = {90, 60, 240};
    hp->center = {0, 0, 30};
    auto* dm = root->AddComponent<sortie::DamageManager>();
    dm->corveet = true;
    dm->HP = dm->HPmax = 12000;
    dm->Effect = kBigExplosion;
  }
  return root;
}

// Starts from a protected corvette and hangs eight separately destructible wings on it. They are
// tagged "Player" although they belong to a scenery ship.
GameObject* DockedCorvette(World& w) {
  GameObject* root = Corvette(w, "CorvetteDocked", true);
  for (int i = 0; i < 8; ++i) {
    // The remainder picks the side and the integer half picks the row, so the wings come in facing
    // pairs at z -20, 10, 40 and 70. For i = 5 that is x 70, row 2, z 40. The division has to
    // happen before the cast to float, or the two wings of a pair would be staggered.
    const float side = i % 2 ? 1.0f : -1.0f;
    GameObject* wing = Node(w, root, "Dock wing", {side * 70.0f, 0, -20.0f + 30.0f * static_cast<float>(i / 2)});
    wing->SetTag("Player");
    Look(wing, "dock_wing", [](MeshBuilder& b) {
      b.TaperedBox({0, 0, 0}, {10, 6, 24}, {2, 2}, {0, 0}, Rebels().hullLight);
      b.Box({0, 0, -4}, {28, 1.5f, 8}, Rebels().accent);
    });
    // Destructible has to run before the flag below is changed, because the DamageManager fetched
    // there without a null check is not added by this function.
    sortie::EnemyDead* d = Destructible(wing, {28, 8, 24}, 150, 0);
    d->is_dockwing = true;
    // The enemy's fire is what destroys dock wings.
    wing->GetComponent<sortie::DamageManager>()->onlyplayercankill = false;
  }
  return root;
}

// The CorvetteDead component lives on the root and points at the child that carries the mesh, so
// the wreck can be handled apart from the object that runs the sequence. Nothing here gives the
// wreck a collider or health.
GameObject* Wreck(World& w, const char* name, float killTime) {
  GameObject* root = Node(w, nullptr, name);
  GameObject* wreck = Node(w, root, "Corvette wreck", {}, {12, 0, 25});
  Look(wreck, "corvette_wreck", [](MeshBuilder& b) {
    // The mark is taken before drawing so that Recolor covers the whole hull. Reusing CorvetteHull
    // keeps the wreck's outline the same as the live ship's when that shape is edited.
    const size_t mark = b.Mark();
    CorvetteHull(b, Rebels());
    b.Recolor(mark, [](Vec3, platform::Color c) { return kit::Shade(c, 0.35f); });
  });
  auto* dead = root->AddComponent<sortie::CorvetteDead>();
  dead->CorvetteObj = wreck;
  dead->Effect = kBigExplosion;
  dead->Killtime = killTime;
  return root;
}

// [SECTION] shuttles and runners

void ShuttleShape(MeshBuilder& b, const kit::ColorFamily& c) {
  // Both the Drekk shuttle and the Union runner use this shape and differ in the colour family
  // passed in, so an edit here changes the two of them.
  b.TaperedBox({0, 0, 0}, {14, 10, 30}, {6, 5}, {0, 0}, c.hull);
  b.Box({0, 10, -4}, {2, 14, 14}, c.hullLight);
  for (float x : {-10.0f, 10.0f}) b.Box({x, -2, -4}, {8, 1.5f, 14}, c.hullLight);
  b.Box({0, 0, -16}, {8, 5, 2}, c.engine);
}

GameObject* Shuttle(World& w) {
  GameObject* root = Node(w, nullptr, "Shuttle");
  root->SetTag("Enemy");
  Look(root, "shuttle", [](MeshBuilder& b) { ShuttleShape(b, Drekk()); });
  Destructible(root, {20, 14, 30}, 300, 1000);
  auto* move = root->AddComponent<sortie::ShuttleMove>();
  move->MoveSpeed = 60.0f;
  return root;
}

// Unlike Shuttle, the ship here is a child of a bare root: tag, health and movement sit on the
// child. Code that is handed the root must go down one level to find them.
GameObject* HundraRunner(World& w) {
  GameObject* root = Node(w, nullptr, "hundraRunner");
  GameObject* runner = Node(w, root, "Hundra I(Clone)");
  runner->SetTag("Enemy");
  Look(runner, "hundra_runner", [](MeshBuilder& b) { ShuttleShape(b, Union()); });
  Destructible(runner, {20, 14, 30}, 300, 1000);
  runner->AddComponent<sortie::ShuttleMove>()->MoveSpeed = 70.0f;
  return root;
}

// [SECTION] transports

void TransportShape(MeshBuilder& b) {
  const kit::ColorFamily& c = Rebels();
  // Turns everything drawn after it, so it must stay first. Parts are laid out along z as on the
  // other ships and end up along -Y: the nose cone at z 75 lands at y -75 and the engine disc at z
  // -62 lands at y 62.
  b.Rotate(Vec3{90, 0, 0});
  b.Cylinder({0, 0, 0}, 22, 120, 10, c.hull);
  b.Cone({0, 0, 75}, 22, 30, 10, c.hullLight);
  for (float x : {-30.0f, 30.0f}) b.Box({x, 0, -20}, {14, 14, 60}, c.hullDark);
  b.Cylinder({0, 0, -62}, 16, 4, 10, c.engine);
}

// The tables place transports turned by (-90, 0, -180), so they are built nose along their
// own -Y, which that turn points at the far side of the field (world -Z).
GameObject* Transport(World& w, const char* name, bool protectedShip) {
  GameObject* root = Node(w, nullptr, name);
  Look(root, "transport", TransportShape);
  // Both branches give the same 60 x 150 x 44 box, long in Y to match the turned mesh. The
  // protected one adds the "Base" tag and 6000 health; the other is an obstacle without health.
  if (protectedShip) {
    root->SetTag("Base");
    root->AddComponent<platform::BoxCollider>()->size = {60, 150, 44};
    auto* hp = root->AddComponent<sortie::DamageManager>();
    hp->transport = true;
    hp->HP = hp->HPmax = 6000;
    hp->Effect = kBigExplosion;
  } else {
    Solid(root, {60, 150, 44});
  }
  return root;
}

// Extends the protected transport with an escape component, which is handed the two child nodes it
// works with: the enemy group and the engine trail.
GameObject* EscapingTransport(World& w) {
  GameObject* root = Transport(w, "TransportEscapeObj", true);
  auto* escape = root->AddComponent<sortie::ship_escape>();
  escape->dir = 1;
  escape->forward = false;
  // With the nose along -Y, this puts the spawner 200 units ahead of the transport's centre.
  GameObject* enemies = Node(w, root, "Enemy group", {0, -200, 0});
  auto* spawner = enemies->AddComponent<sortie::Spawner>();
  spawner->Objectman = "PresetDrekk";
  spawner->enemyCount = 2.0f;
  spawner->timeSpawnMax = 600;
  spawner->radiun = 80;
  escape->EnemyG = enemies;
  GameObject* glow = Node(w, root, "Escape trail");
  glow->transform()->SetLocalPosition({0, 90, 0});
  // The turn is opposite to the hull's, so the cone points along +Y, away from the tail. Centred
  // at y 90 and 40 long it covers 70 to 110, just behind the engine disc that ends at 64.
  Look(glow, "transport_trail", [](MeshBuilder& b) { b.Push();
    b.Rotate(Vec3{-90, 0, 0});
    b.Cone({0, 0, 0}, 14, 40, 8, kit::GlowColor(kit::Glow::Blue));
    b.Pop(); },
       kit::EngineGlowMaterial(kit::Glow::Blue));
  // This field takes the glow node and not the transport, even though the root carries the same
  // name.
  escape->TransportEscapeObj = glow;
  return root;
}

// The pod reuses the DamageManager's transport flag and the "Base" tag, so it is marked the same
// way as a protected transport, with 800 health instead of 6000.
GameObject* EscapePod(World& w) {
  GameObject* root = Node(w, nullptr, "EscapePod");
  root->SetTag("Base");
  Look(root, "escape_pod", [](MeshBuilder& b) {
    b.UvSphere({0, 0, 0}, 8, 10, 5, Rebels().hullLight);
    b.Cylinder({0, 0, -8}, 4, 4, 8, Rebels().engine);
  });
  root->AddComponent<platform::SphereCollider>()->radius = 8;
  auto* hp = root->AddComponent<sortie::DamageManager>();
  hp->transport = true;
  hp->HP = hp->HPmax = 800;
  auto* move = root->AddComponent<sortie::ship_move>();
  move->speed = 15.0f;
  move->dir = 2;
  return root;
}

// [SECTION] stations and neutral ships

// The dock's deck stands on top of its rock, high enough that a second asteroid placed at the
// dock (as one mission does) leaves the docked fighters, the tower and the guns in the open.
constexpr float kDockDeck = 100.0f;

GameObject* Dock(World& w) {
  GameObject* root = Node(w, nullptr, "DockDrekk");
  Look(root, "drekk_dock", [](MeshBuilder& b) {
    const kit::ColorFamily& c = Drekk();
    // The rock's centre is at y 10, so its nominal top reaches 100, the middle of the 16-unit deck
    // slab. That leaves the slab's upper surface at 108.
    b.Asteroid({0, kDockDeck - 90, 0}, 90, 1, 0.3f, 23u, kit::colors::kMetalDark);
    b.Box({0, kDockDeck, 0}, {200, 16, 60}, c.hullDark);
    for (float x : {-80.0f, -40.0f, 0.0f, 40.0f, 80.0f}) b.Box({x, kDockDeck + 12, 0}, {4, 8, 50}, c.accent);
  });
  Solid(Node(w, root, "Dock arm", {0, kDockDeck, 0}), {200, 16, 60});
  // The berths lie midway between the deck ribs at -80, -40, 0, 40 and 80. A fighter's box is 16
  // high and centred at 116, so it rests exactly on the deck surface at 108.
  for (float x : {-60.0f, -20.0f, 20.0f, 60.0f}) {
    GameObject* docked = Node(w, root, "Docked Drekk", {x, kDockDeck + 16, 0});
    docked->SetTag("Enemy");
    Look(docked, "docked_drekk", [](MeshBuilder& b) {
      b.TaperedBox({0, 0, 0}, {8, 6, 20}, {2, 2}, {0, 0}, Drekk().hull);
      for (float s : {-1.0f, 1.0f}) b.Box({s * 8, 0, -2}, {2, 14, 12}, Drekk().hullLight);
    });
    Destructible(docked, {20, 16, 22}, 120, 300);
  }
  GameObject* tower = Node(w, root, "Laser_Tower(Clone)", {0, kDockDeck + 40, 20});
  tower->SetTag("Enemy");
  Look(tower, "dock_tower", [](MeshBuilder& b) {
    b.TruncatedCone({0, 0, 0}, 14, 8, 60, 8, Drekk().hull);
    b.UvSphere({0, 0, 34}, 10, 10, 5, kit::GlowColor(kit::Glow::Red));
  });
  Destructible(tower, {28, 28, 70}, 500, 800);
  Turret(w, root, "Pyrelance(Clone)", {-90, kDockDeck + 14, 0}, 150, 700, Drekk());
  Turret(w, root, "Pyrelance(Clone)", {90, kDockDeck + 14, 0}, 150, 700, Drekk());
  return root;
}

void QuessariHull(MeshBuilder& b) {
  const kit::ColorFamily& c = Union();
  // Pairs of radius and position along z. The widest radius of 100 and the span from -300 to 300
  // are what the 200 x 200 x 600 solid box in Quessari is sized from, so keep them in step.
  const platform::Vec2 profile[] = {{6, -300}, {50, -260}, {90, -120}, {100, 60}, {70, 220}, {10, 300}};
  b.Lathe(profile, 16, c.hull);
  b.Torus({0, 0, -40}, 130, 10, 24, 6, c.hullDark);
  for (float a : {0.0f, 90.0f, 180.0f, 270.0f}) {
    // Push and Pop confine the turn to one spoke; otherwise the angles would add up from one pass
    // to the next. A spoke reaches from radius 95 to 135, into the ring whose tube covers 120 to
    // 140.
    b.Push();
    b.Rotate(platform::Vec3{0, 0, a});
    b.Box({0, 115, -40}, {12, 40, 30}, c.accent);
    b.Pop();
  }
}

GameObject* Quessari(World& w, const char* name, bool underAttack) {
  GameObject* root = Node(w, nullptr, name);
  root->SetTag("Base");
  Look(root, "quessari", QuessariHull);
  Solid(Node(w, root, "Hull"), {200, 200, 600});
  // The attacked variant differs in looks alone: the fires are a glowing mesh on a child node,
  // with no damage or collider attached.
  if (underAttack) {
    auto* fire = Node(w, root, "Fires");
    Look(fire, "quessari_fires", [](MeshBuilder& b) {
      for (Vec3 p : {Vec3{60, 40, 80}, Vec3{-70, -30, -60}, Vec3{20, 80, -150}})
        b.Icosphere(p, 18, 1, kit::GlowColor(kit::Glow::Orange));
    }, kit::EngineGlowMaterial(kit::Glow::Orange));
  }
  return root;
}

}  // namespace

// Each key here equals the name its builder gives the root node, so rename both together. The
// lambdas fix the extra arguments that set variants of one builder apart.
void RegisterStageCraft() {
  using platform::templates::Register;
  Register("CorvetteDocked", [](World& w) { return DockedCorvette(w); });
  Register("CorvetteAttack", [](World& w) { return Corvette(w, "CorvetteAttack", true); });
  // A protected corvette that also moves; the movement is added here so that the plain
  // "CorvetteAttack" stays still.
  Register("CorvetteAttackM", [](World& w) {
    GameObject* c = Corvette(w, "CorvetteAttackM", true);
    auto* move = c->AddComponent<sortie::ship_move>();
    move->dir = 2;
    move->speed = 12.0f;
    return c;
  });
  // The two wrecks differ in their Killtime, 3 against 6, besides the name.
  Register("CorvetteDead1", [](World& w) { return Wreck(w, "CorvetteDead1", 3.0f); });
  Register("CorvetteDead2", [](World& w) { return Wreck(w, "CorvetteDead2", 6.0f); });
  Register("Shuttle", [](World& w) { return Shuttle(w); });
  Register("hundraRunner", [](World& w) { return HundraRunner(w); });
  Register("TransportObj", [](World& w) { return Transport(w, "TransportObj", true); });
  Register("TransportViewObj", [](World& w) {
    GameObject* t = Transport(w, "TransportViewObj", false);
    auto* move = t->AddComponent<sortie::ship_move>();
    move->dir = 1;
    move->forward = false;
    move->speed = 20.0f;
    return t;
  });
  Register("TransportEscapeObj", [](World& w) { return EscapingTransport(w); });
  Register("EscapePod", [](World& w) { return EscapePod(w); });
  Register("DockDrekk", [](World& w) { return Dock(w); });
  Register("Quessari", [](World& w) { return Quessari(w, "Quessari", false); });
  Register("Quessari_Attacked", [](World& w) { return Quessari(w, "Quessari_Attacked", true); });
}

}  // namespace content::capital

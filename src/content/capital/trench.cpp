/*
 * Builds a straight trench as sixteen equal sections laid end to end along +Z, closed by an
 * exhaust port with a destructible target, and a separate spawner for its guards. The constants
 * below size meshes, colliders and trigger alike, which keeps them aligned. BuildTrench hands the
 * sections, the far-view lid and the end wall to a TrenchHide component, through which they are
 * shown or removed during the run.
 */
#include <string>

#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "content/capital/capital_parts.h"
#include "content/capital/capital_templates.h"
#include "craft/spawners.h"
#include "platform/physics/collider.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"
#include "stages/trench_hide.h"

namespace content::capital {

using kit::MeshBuilder;
using platform::Vec3;

namespace {

const kit::ColorFamily& Drekk() { return kit::Family(kit::Side::Drekk); }

// The trench runs along the station's +Z from where the player enters to the exhaust port.
// Placed at (-700, 825, -143), its channel starts under the player's start.
constexpr float kChannelX = 700.0f;
constexpr float kFloorY = -880.0f;
constexpr float kStartZ = -6700.0f;
constexpr float kEndZ = -300.0f;
constexpr float kWidth = 120.0f;
constexpr float kWallHeight = 140.0f;
constexpr int kSections = 16;
// (-300 + 6700) / 16 = 400 units. Because the length is derived, the sections still meet without
// gaps when the ends or the count change.
constexpr float kSectionLength = (kEndZ - kStartZ) / kSections;

void SectionMesh(MeshBuilder& b) {
  const kit::ColorFamily& c = Drekk();
  const float half = kSectionLength * 0.5f;
  b.Box({0, -6, 0}, {kWidth + 80, 12, kSectionLength}, c.hullDark);
  for (float side : {-1.0f, 1.0f}) {
    // Gives wall centres at x -80 and 80; with 40 units of thickness the inner faces lie at 60
    // either side, leaving the channel exactly kWidth wide. Section repeats this sum for the
    // colliders.
    const float x = side * (kWidth * 0.5f + 20.0f);
    b.Box({x, kWallHeight * 0.5f, 0}, {40, kWallHeight, kSectionLength}, c.hull);
    // With half = 200 this yields z -160, -70, 20 and 110, so four panels per wall and section.
    // They stand two units out from the wall into the channel.
    for (float z = -half + 40.0f; z < half; z += 90.0f) {
      b.Box({x - side * 21.0f, kWallHeight * 0.55f, z}, {2, 30, 40}, c.hullLight);
      b.Box({x - side * 21.0f, 18, z + 30}, {2, 6, 16}, kit::GlowColor(kit::Glow::Red));
    }
    b.Box({x + side * 60.0f, kWallHeight - 8, 0}, {80, 16, kSectionLength}, c.hullLight);
  }
  for (float z = -half + 60.0f; z < half; z += 140.0f) b.Box({0, 1, z}, {kWidth - 10, 2, 6}, c.accent);
}

GameObject* Section(World& w, GameObject* root, int i) {
  // The added half section turns a start into a centre: section 0 sits at z -6500 and section 15
  // at -500, whose far end is kEndZ.
  const float z = kStartZ + kSectionLength * (static_cast<float>(i) + 0.5f);
  GameObject* s = Node(w, root, "Trench section " + std::to_string(i + 1), {kChannelX, kFloorY, z});
  Look(s, "trench_section", SectionMesh);
  for (float side : {-1.0f, 1.0f}) {
    GameObject* wall = Node(w, s, "Trench wall", {side * (kWidth * 0.5f + 20.0f), kWallHeight * 0.5f, 0});
    Solid(wall, {40, kWallHeight, kSectionLength});
  }
  Solid(Node(w, s, "Trench floor", {0, -6, 0}), {kWidth + 80, 12, kSectionLength});
  // Picks sections 1, 4, 7, 10 and 13. The picks alternate between odd and even, so the guns
  // switch walls along the run, starting at positive x.
  if (i % 3 == 1)
    Turret(w, s, "Pyrelance(Clone)", {(i % 2 ? 1.0f : -1.0f) * (kWidth * 0.5f + 20.0f), kWallHeight + 8, 0}, 150, 500,
           Drekk());
  return s;
}

GameObject* BuildTrench(World& w) {
  GameObject* root = Node(w, nullptr, "TrenchObj");
  auto* reveal = root->AddComponent<sortie::TrenchHide>();
  for (int i = 0; i < kSections; ++i) {
    GameObject* s = Section(w, root, i);
    // The first stretch is there from the start; the rest comes into view section by section.
    if (i > 1) s->SetActive(false);
    // Active and hidden sections are both stored, so the position in TrenchObj equals the
    // section's index along the run.
    reveal->TrenchObj.push_back(s);
  }

  // Flying out of the channel is fatal.
  GameObject* area = Node(w, root, "TrenchArea", {kChannelX, kFloorY + kWallHeight * 0.5f, (kStartZ + kEndZ) * 0.5f});
  area->SetTag("TrenchArea");
  auto* volume = area->AddComponent<platform::BoxCollider>();
  volume->isTrigger = true;
  // Reaches 10 units past the inner wall faces, 30 below the floor, 30 above the wall tops and 200
  // beyond either end, which leaves some slack before a craft counts as outside.
  volume->size = {kWidth + 20.0f, kWallHeight + 60.0f, (kEndZ - kStartZ) + 400.0f};

  // Seen from afar the station's surface hides the channel; it goes once the player is near.
  GameObject* lid = Node(w, root, "Trench far view", {kChannelX, kFloorY + kWallHeight, (kStartZ + kEndZ) * 0.5f});
  Look(lid, "trench_far_view", [](MeshBuilder& b) { b.Box({0, 0, 0}, {kWidth + 200, 4, kEndZ - kStartZ}, Drekk().hullDark); });
  reveal->DelObj = lid;

  GameObject* port = Node(w, root, "Exhaust port", {kChannelX, kFloorY, kEndZ});
  Look(port, "trench_exhaust_port", [](MeshBuilder& b) {
    const kit::ColorFamily& c = Drekk();
    b.Box({0, kWallHeight * 0.5f, 20}, {kWidth + 80, kWallHeight, 40}, c.hull);
    b.Torus({0, 40, -1}, 26, 5, 16, 6, c.accent);
  });
  GameObject* wall = Node(w, root, "Trench end wall", {kChannelX, kFloorY + kWallHeight * 0.5f, kEndZ + 20.0f});
  Solid(wall, {kWidth + 80, kWallHeight, 40});
  // The port's mesh has no collider of its own. This box covers the same space but stays inactive
  // until it is switched on through reveal->Wall.
  wall->SetActive(false);
  reveal->Wall = wall;

  // The disc lies directly on the port's front face, inside the ring of radius 26 at the same
  // height of 40. Its radius of 22 matches the 44 x 44 hit box.
  GameObject* hole = Node(w, root, "Hole(Clone)", {kChannelX, kFloorY + 40.0f, kEndZ - 2.0f});
  Look(hole, "trench_hole", [](MeshBuilder& b) { b.Cylinder({0, 0, 0}, 22, 4, 16, kit::GlowColor(kit::Glow::Orange)); },
       kit::EngineGlowMaterial(kit::Glow::Orange));
  sortie::EnemyDead* dead = Destructible(hole, {44, 44, 8}, 60, 5000);
  hole->SetTag("Hole");
  dead->isHole = true;
  dead->VoidmoonObj = port;
  hole->GetComponent<sortie::DamageManager>()->Effect = kBigExplosion;
  return root;
}

// The root is nothing but a spawner, so where this template is placed decides where the three
// fighters gather.
GameObject* BuildTrenchGuards(World& w) {
  GameObject* root = Node(w, nullptr, "TrenchPreDrekk");
  auto* spawner = root->AddComponent<sortie::Spawner>();
  spawner->Objectman = "Drekk Fighter";
  spawner->enemyCount = 3.0f;
  spawner->timeSpawnMax = 240;
  spawner->radiun = 40;
  return root;
}

}  // namespace

void RegisterTrench() {
  platform::templates::Register("TrenchObj", [](World& w) { return BuildTrench(w); });
  platform::templates::Register("TrenchPreDrekk", [](World& w) { return BuildTrenchGuards(w); });
}

}  // namespace content::capital

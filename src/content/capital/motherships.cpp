/*
 * Builds the rebels' mothership and registers it under two template names. One hull mesh and one
 * glow mesh serve both, since only the root's name differs.
 */
#include <string>

#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "content/capital/capital_parts.h"
#include "content/capital/capital_templates.h"
#include "platform/physics/collider.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"

namespace content::capital {

using kit::MeshBuilder;

namespace {

const kit::ColorFamily& Rebels() { return kit::Family(kit::Side::Rebellion); }

// The rebels' mothership: a rounded carrier with a hangar mouth and twin engine nacelles.
void CarrierHull(MeshBuilder& b) {
  const kit::ColorFamily& c = Rebels();
  const platform::Vec2 profile[] = {{10, -260}, {60, -220}, {80, -80}, {78, 80}, {50, 200}, {8, 250}};
  b.Push();
  // The lathe makes a round body, and this scale flattens it: the widest radius, 80, becomes 128
  // sideways and 56 upward. Pop ends the scale before the boxes are added.
  b.Scale({1.6f, 0.7f, 1.0f});
  b.Lathe(profile, 14, c.hull);
  b.Pop();
  b.Box({0, 40, -60}, {40, 40, 90}, c.hullLight);
  b.Box({0, 64, -70}, {70, 8, 30}, c.hullLight);
  b.Box({0, -10, 230}, {70, 24, 4}, c.hullDark);
  for (float x : {-120.0f, 120.0f}) {
    b.Push();
    b.Translate({x, -10, -120});
    b.Cylinder({0, 0, 0}, 26, 180, 12, c.hullDark);
    b.Pop();
    b.Box({x * 0.7f, -10, -120}, {80, 8, 60}, c.accent);
  }
}

void CarrierGlow(MeshBuilder& b) {
  // The nacelles run 180 long about z -120 and so end at -210; a disc 3 thick at -212 begins just
  // behind them and is not buried in the housing.
  for (float x : {-120.0f, 120.0f}) b.Cylinder({x, -10, -212}, 20, 3, 12, kit::GlowColor(kit::Glow::Orange));
}

GameObject* BuildMothership(World& w, const char* name) {
  GameObject* root = Node(w, nullptr, name);
  root->SetTag("Base");
  Look(root, "mothership_hull", CarrierHull);
  Look(Node(w, root, "Engines"), "mothership_glow", CarrierGlow, kit::EngineGlowMaterial(kit::Glow::Orange));
  // Added directly and not through Destructible, so the ship gets no score and no player-only
  // damage rule from here.
  auto* hp = root->AddComponent<sortie::DamageManager>();
  hp->mship = true;
  hp->HP = hp->HPmax = 30000;
  hp->Effect = kBigExplosion;
  // The hull box sits on the ship itself, so the enemies' bolts reach its hit points.
  auto* box = root->AddComponent<platform::BoxCollider>();
  // Follows the flattened hull, which is about 256 wide, 112 high and 510 long.
  box->size = {250, 110, 500};
  return root;
}

}  // namespace

void RegisterMotherships() {
  platform::templates::Register("mship", [](World& w) { return BuildMothership(w, "mship"); });
  platform::templates::Register("mship_38", [](World& w) { return BuildMothership(w, "mship_38"); });
}

}  // namespace content::capital

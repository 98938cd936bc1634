/*
 * Builds enemy fighters and registers them as two templates, a lighter and a heavier one. A small
 * spec per kind feeds one builder, which sets up a group node and, under it, each craft with its
 * mesh, body, collider, gun, flight, hit points, score and pilot. The specs hold only what differs
 * between the kinds; the rest is shared.
 */
#include <string>

#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "content/capital/capital_parts.h"
#include "content/capital/capital_templates.h"
#include "content/kit/sounds.h"
#include "craft/ai_controller.h"
#include "piloting/flight_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"

namespace content::capital {

using kit::MeshBuilder;
using platform::Vec3;

namespace {

const kit::ColorFamily& Drekk() { return kit::Family(kit::Side::Drekk); }

struct AceSpec {
  const char* part;  // the counted name the ace flies under
  // Scales the mesh, collider and gun offset together, and above 2 also selects the heavy wings.
  float size;
  int hp;
  int score;
  float speed;
};

// Measurements are for size one, with the scale set before any shape is added. Heavy widens the
// wings from 3 to 4 and heightens their end plates from 3.5 to 5.
void AceMesh(MeshBuilder& b, float size, bool heavy) {
  const kit::ColorFamily& c = Drekk();
  b.Scale(size);
  b.TaperedBox({0, 0, 0}, {3, 2.4f, 8}, {0.8f, 0.8f}, {0, -0.2f}, c.hull);
  b.UvSphere({0, 0.6f, 1.4f}, 1.1f, 8, 4, c.canopy);
  b.Mirrored([&] {
    b.Push();
    b.Translate({3.4f, 0, -1});
    b.Box({0, 0, 0}, {heavy ? 4.0f : 3.0f, 0.4f, 4}, c.hullLight);
    b.Box({1.8f, 0, 0}, {0.4f, heavy ? 5.0f : 3.5f, 4.5f}, c.hullDark);
    b.Box({1.8f, 0, 2.6f}, {0.3f, 0.3f, 2}, c.accent);
    b.Pop();
  });
  b.Box({0, 0, -4.2f}, {1.6f, 1.0f, 0.4f}, c.engine);
}

GameObject* BuildAces(World& w, const char* group, const AceSpec& s, int count) {
  GameObject* root = Node(w, nullptr, group);
  for (int i = 0; i < count; ++i) {
    GameObject* ace = Node(w, root, s.part, {static_cast<float>(i) * 6.0f * s.size, 0, 0});
    ace->SetTag("Enemy");
    const bool heavy = s.size > 2.0f;
    // Copied so that the mesh callback holds plain values and not a reference to the spec.
    const float size = s.size;
    Look(ace, std::string("ace_") + s.part, [size, heavy](MeshBuilder& b) { AceMesh(b, size, heavy); });
    auto* body = ace->AddComponent<platform::Rigidbody>();
    body->SetUseGravity(false);
    body->freezeRotation = true;
    ace->AddComponent<platform::BoxCollider>()->size = Vec3{9, 3, 8} * s.size;

    // Sits ahead of the collider, whose front face is at 4 times the size: for size 1.6, 7.2
    // against 6.4.
    auto* launcher = Node(w, ace, "Guns", {0, 0, 4.5f * s.size})->AddComponent<sortie::WeaponLauncher>();
    launcher->Missile = kTurretBolt;
    launcher->InfinityAmmo = true;
    launcher->ShowHUD = false;
    launcher->FireRate = 0.25f;
    // The pilot below is given the same tags; keep the two lists in step, or it will chase what
    // its gun does not target.
    launcher->TargetTag = {"User", "Player"};
    launcher->SoundGun = {kit::Sound(kit::SoundId::LaserEnemy)};
    ace->AddComponent<sortie::WeaponController>();

    auto* flight = ace->AddComponent<sortie::FlightSystem>();
    flight->Speed = s.speed;
    flight->SpeedMax = s.speed * 1.4f;
    flight->RotationSpeed = 60.0f;
    flight->Change_SpeedByDiffcult = true;

    auto* hp = ace->AddComponent<sortie::DamageManager>();
    hp->HP = hp->HPmax = s.hp;
    hp->change_hp = true;
    // Whole-number arithmetic, so multiply before dividing: 7 / 10 alone would be 0. A base of 600
    // gives 420, 900 and 1200.
    hp->HPChangeEasy = s.hp * 7 / 10;
    hp->HPChangeHard = s.hp * 3 / 2;
    hp->HPChangeSuper = s.hp * 2;
    hp->Effect = kSmallExplosion;
    hp->HitSound = {kit::Sound(kit::SoundId::Hit)};
    hp->showhp = true;
    ace->AddComponent<sortie::EnemyDead>()->ScoreAdd = s.score;

    auto* pilot = ace->AddComponent<sortie::AIController>();
    pilot->TargetTag = {"User", "Player"};
    pilot->AttackDirection = 0.85f;
    pilot->DistanceAttack = 350.0f;
    // A counted target must never leave the battle on its own.
    pilot->donotDeadtoofar = true;
  }
  return root;
}

}  // namespace

void RegisterAces() {
  // Static, so the lambdas can read the specs without capturing them, even after this function has
  // returned.
  static const AceSpec kDefender{"Drekk Defender(Clone)", 1.6f, 600, 1500, 70.0f};
  static const AceSpec kMorvath{"Morvath(Clone)", 2.4f, 1500, 4000, 65.0f};
  platform::templates::Register("DrekkDefender", [](World& w) { return BuildAces(w, "DrekkDefender", kDefender, 1); });
  platform::templates::Register("MorvathDrekk", [](World& w) { return BuildAces(w, "MorvathDrekk", kMorvath, 1); });
}

}  // namespace content::capital

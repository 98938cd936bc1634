/*
 * Turns plain scene objects into capital-ship parts by adding components to them. Node makes the
 * object, Look gives it a mesh, Solid makes it scenery and Destructible makes it something that
 * can be shot down; Turret combines Node and Destructible with aiming and a gun on a child muzzle.
 * Guns and hit points refer to bolts and explosions by template name, so RegisterEffects has to
 * have registered those names before a part fires or dies.
 */
#include "content/capital/capital_parts.h"

#include "combat/damage.h"
#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "combat/explosion.h"
#include "combat/mover_bullet.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "content/kit/sounds.h"
#include "craft/ai_look.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"

namespace content::capital {

using kit::MeshBuilder;

GameObject* Node(World& w, GameObject* parent, const std::string& name, Vec3 position, Vec3 euler) {
  GameObject* o = w.CreateGameObject(name, parent ? parent->transform() : nullptr);
  // The pose is set after parenting and is local, so for an object without a parent it is the
  // world pose.
  o->transform()->SetLocalPosition(position);
  o->transform()->SetLocalEulerAngles(euler);
  return o;
}

void Look(GameObject* o, const std::string& meshName, const std::function<void(MeshBuilder&)>& build,
          const platform::MaterialRef& material) {
  // The mesh is looked up by name, so one name must always stand for one shape: a different build
  // function under a name already in use would not get its own mesh.
  o->AddComponent<platform::MeshRenderer>(kit::CachedMesh(meshName, build), material);
}

void Solid(GameObject* o, Vec3 size, Vec3 center) {
  auto* box = o->AddComponent<platform::BoxCollider>();
  box->size = size;
  box->center = center;
  // A tag set earlier by the caller is kept; only an untagged object becomes scenery.
  if (o->tag().empty() || o->tag() == "Untagged") o->SetTag("Scene");
}

sortie::EnemyDead* Destructible(GameObject* o, Vec3 hitBox, int hp, int score) {
  auto* box = o->AddComponent<platform::BoxCollider>();
  box->size = hitBox;
  auto* hpc = o->AddComponent<sortie::DamageManager>();
  hpc->HP = hp;
  hpc->HPmax = hp;
  // These are defaults. Callers that want a bigger blast overwrite Effect after this call returns.
  hpc->Effect = kSmallExplosion;
  hpc->HitSound = {kit::Sound(kit::SoundId::Hit)};
  // Only the player's kills count, and missions ask for every generator, tank or docked fighter
  // there is: allied fire must not take one away.
  hpc->onlyplayercankill = true;
  auto* dead = o->AddComponent<sortie::EnemyDead>();
  dead->ScoreAdd = score;
  return dead;
}

platform::MeshRef TurretMesh(const kit::ColorFamily& colors) {
  // The hull's red channel goes into the cache name, and that is what keeps the turret meshes of
  // different families apart.
  return kit::CachedMesh("capital_turret_" + std::to_string(colors.hull.r), [&colors](MeshBuilder& b) {
    b.Cylinder({0, 0, 0}, 9.0f, 8.0f, 10, colors.hullDark);
    b.UvSphere({0, 4, 0}, 8.0f, 10, 5, colors.hull);
    b.Box({-3, 5, 12}, {1.6f, 1.6f, 18}, colors.hullDark);
    b.Box({3, 5, 12}, {1.6f, 1.6f, 18}, colors.hullDark);
    b.Box({0, 5, 21}, {8.0f, 2.0f, 1.5f}, colors.accent);
  });
}

GameObject* Turret(World& w, GameObject* parent, const std::string& name, Vec3 position, int hp, int range,
                   const kit::ColorFamily& colors) {
  GameObject* t = Node(w, parent, name, position);
  t->SetTag("Enemy");
  t->AddComponent<platform::MeshRenderer>(TurretMesh(colors), kit::HullMaterial());
  // Every turret starts with a score of 300; a builder wanting another value changes ScoreAdd on
  // the component afterwards.
  Destructible(t, {18, 14, 18}, hp, 300);
  auto* look = t->AddComponent<sortie::AILook>();
  look->TargetTag = {"User", "Player"};
  look->shootDistance = range;
  // The barrels end at z 21 and the hit box, 18 deep, at z 9. With the muzzle at 24 and a bolt
  // radius of 1.5, bolts start clear of the turret's own box.
  GameObject* muzzle = Node(w, t, "Muzzle", {0, 5, 24});
  auto* gun = muzzle->AddComponent<sortie::WeaponLauncher>();
  gun->Missile = kTurretBolt;
  gun->InfinityAmmo = true;
  gun->ShowHUD = false;
  gun->FireRate = 0.6f;
  gun->Spread = 2.0f;
  gun->SoundGun = {kit::Sound(kit::SoundId::LaserEnemy)};
  gun->TargetTag = {"User", "Player"};
  t->AddComponent<sortie::WeaponController>();
  return t;
}

namespace {

GameObject* Bolt(World& w) {
  GameObject* o = w.CreateGameObject("bolt");
  o->SetTag("Bullet");
  o->AddComponent<platform::Rigidbody>()->SetUseGravity(false);
  auto* sphere = o->AddComponent<platform::SphereCollider>();
  sphere->isTrigger = true;
  sphere->radius = 1.5f;
  auto* mover = o->AddComponent<sortie::MoverBullet>();
  // Speed times Lifetime gives 450 * 3 = 1350, which exceeds the longest turret range used by the
  // cannons, 1100. Raising a range past that, or lowering either value, can leave bolts short of
  // their target.
  mover->Lifetime = 3;
  mover->Speed = 450.0f;
  mover->SpeedMax = 450.0f;
  auto* damage = o->AddComponent<sortie::Damage>();
  // The base class has to be named: inside sortie::Damage the plain name Damage means the class
  // itself, not the inherited field.
  damage->DamageBase::Damage = 8;
  Look(o, "capital_bolt", [](MeshBuilder& b) { b.Box({0, 0, 0}, {0.8f, 0.8f, 9.0f}, kit::BoltTone(kit::BoltColor::Green)); },
       kit::BoltMaterial(kit::BoltColor::Green));
  return o;
}

GameObject* Blast(World& w, float size, kit::SoundId sound, float life) {
  GameObject* o = w.CreateGameObject("blast");
  // The size is part of the cache name with its fraction cut off, so 120 and 25 get separate
  // meshes while 25.2 and 25.7 would share one.
  Look(o, "capital_blast_" + std::to_string(static_cast<int>(size)), [size](MeshBuilder& b) {
    b.Icosphere({0, 0, 0}, size, 1, kit::GlowColor(kit::Glow::Orange));
    b.Icosphere({0, 0, 0}, size * 0.6f, 1, kit::GlowColor(kit::Glow::White));
  }, kit::EngineGlowMaterial(kit::Glow::Orange));
  auto* push = o->AddComponent<sortie::Explosion>();
  // Push and reach grow with the drawn size: 120 gives force 2400 and radius 240, 25 gives 500 and
  // 50.
  push->Force = static_cast<int>(size * 20.0f);
  push->Radius = static_cast<int>(size * 2.0f);
  push->Sounds = {kit::Sound(sound)};
  o->AddComponent<sortie::DeadTime>()->LifeTime = life;
  return o;
}

}  // namespace

void RegisterEffects() {
  platform::templates::Register(kTurretBolt, [](World& w) { return Bolt(w); });
  platform::templates::Register(kBigExplosion, [](World& w) { return Blast(w, 120.0f, kit::SoundId::ExplosionLarge, 3.0f); });
  platform::templates::Register(kSmallExplosion,
                                [](World& w) { return Blast(w, 25.0f, kit::SoundId::ExplosionSmall, 2.0f); });
}

}  // namespace content::capital

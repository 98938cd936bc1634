/*
 * Builds the shots and effects of flight combat in code and registers a builder for each under a
 * template name. A builder creates a game object in the given World, hangs components and child
 * objects on it and returns the root. The objects refer to each other by template name instead of
 * by pointer: bolts and missiles name the effect of their hit, and explosions name the debris they
 * throw. RegisterEffectTemplates must therefore run before any of these names is spawned.
 */
#include "content/flight/effect_templates.h"

#include <memory>
#include <string>

#include "combat/damage.h"
#include "combat/explosion.h"
#include "combat/laser_choice.h"
#include "combat/mover_bullet.h"
#include "combat/mover_missile.h"
#include "content/flight/effects.h"
#include "content/flight/template_names.h"
#include "content/kit/mesh_builder.h"
#include "content/kit/palette.h"
#include "content/kit/sounds.h"
#include "content/kit/sprites.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"

namespace content::flight {

using platform::Color;
using platform::GameObject;
using platform::ParticleEmitter;
using platform::Quat;
using platform::Vec3;
using platform::World;
using kit::BoltColor;
using kit::MeshBuilder;

namespace {

// [SECTION] meshes

// A bolt: a bright core inside a softer sheath, both pointed at the ends, along +Z.
platform::MeshRef BoltMesh(const char* name, float length, float radius) {
  // The name is the cache key, so each size needs its own name or it would get the mesh built
  // first. The profile points are radius and Z. Both profiles start and end at radius 0, which
  // closes the shape without caps. For length 3.2 and radius 0.22 the sheath is 3.968 long and
  // 0.528 in radius.
  return kit::CachedMesh(name, [&](MeshBuilder& b) {
    const platform::Vec2 core[] = {{0.0f, -length * 0.5f}, {radius, -length * 0.3f}, {radius, length * 0.3f},
                                   {0.0f, length * 0.5f}};
    b.Lathe(core, 6, Color::White(), kit::Caps::None);
    const platform::Vec2 sheath[] = {{0.0f, -length * 0.62f}, {radius * 2.4f, -length * 0.3f},
                                     {radius * 2.4f, length * 0.3f}, {0.0f, length * 0.62f}};
    b.Lathe(sheath, 6, {0.45f, 0.45f, 0.45f, 1.0f}, kit::Caps::None);
  });
}

platform::MeshRef MissileMesh() {
  return kit::CachedMesh("missile", [](MeshBuilder& b) {
    // The body is centred at -0.2 and 2.2 long, so it runs from -1.3 to 0.9, where the nose cone
    // takes over up to 1.5. The smoke and flame offsets in BuildMissile rely on the tail being at
    // -1.3.
    b.Cylinder({0.0f, 0.0f, -0.2f}, 0.22f, 2.2f, 8, kit::colors::kMetal);
    b.Cone({0.0f, 0.0f, 1.2f}, 0.22f, 0.6f, 8, Color::Hex(0xD24A26));
    for (float a : {45.0f, 135.0f, 225.0f, 315.0f}) {
      // The frame must stay in a named variable: it turns what is added while it lives, and a
      // temporary would be gone before the fin is made.
      auto frame = b.At({0.0f, 0.0f, -1.05f}, Quat::Euler(0.0f, 0.0f, a));
      b.Box({0.3f, 0.0f, 0.0f}, {0.4f, 0.04f, 0.5f}, kit::colors::kMetalDark);
    }
  });
}

// Shared by the muzzle flashes and the missile flame. It is plain white so that the material alone
// gives the colour. The ball at the origin fills the open base of the cone.
platform::MeshRef FlashMesh() {
  return kit::CachedMesh("muzzle_flash", [](MeshBuilder& b) {
    b.Cone({0.0f, 0.0f, 0.6f}, 0.45f, 1.2f, 6, Color::White(), false);
    b.Icosphere({}, 0.4f, 0, Color::White());
  });
}

platform::MeshRef DebrisMesh() {
  return kit::CachedMesh("debris", [](MeshBuilder& b) {
    b.Asteroid({}, 0.35f, 0, 0.45f, 17u, kit::colors::kMetalDark);
    b.Box({0.15f, 0.05f, 0.0f}, {0.5f, 0.06f, 0.3f}, kit::colors::kMetal);
  });
}

// [SECTION] emitters

struct Burst {
  // sizeEnd is a factor on the start size, not a size: 5.0 with 2.2 ends at 11. The initialisers
  // below are positional, so the field order must not change.
  float size, sizeEnd, lifetime, speed;
  Color from, to;
  int count;
  float radius = 0.2f;
  bool additive = true;
};

/// A one-off burst: the emitter plays once for a tenth of a second at a rate that makes `count` particles.
ParticleEmitter* AddBurst(World& w, GameObject* parent, const char* name, const Burst& b) {
  GameObject* o = w.CreateGameObject(name, parent->transform());
  auto* e = o->AddComponent<ParticleEmitter>();
  e->shape = platform::EmitterShape::Sphere;
  e->shapeRadius = b.radius;
  e->startSize = b.size;
  e->endSizeFactor = b.sizeEnd;
  e->startLifetime = b.lifetime;
  e->startSpeed = b.speed;
  e->startColor = b.from;
  e->endColor = b.to;
  e->loop = false;
  e->duration = 0.1f;
  // The rate is per second and the burst lasts 0.1 s, so 14 particles need 140 per second.
  // Changing the duration means changing the factor 10 as well. The cap below leaves 8 spare so
  // that it does not cut the burst short.
  e->emissionRate = static_cast<float>(b.count) * 10.0f;
  e->maxParticles = b.count + 8;
  e->additive = b.additive;
  // Smoke is drawn blended, so it needs its soft puff; the glows are the emitter's own.
  if (!b.additive) e->texture = kit::Sprite(kit::SpriteId::Smoke);
  // Returned so that a caller can still replace the texture, as the spark bursts do.
  return e;
}

void AddFlashLight(World& w, GameObject* parent, Color c, float intensity, float range, float duration) {
  GameObject* o = w.CreateGameObject("Flash", parent->transform());
  auto* light = o->AddComponent<platform::Light>();
  light->type = platform::LightType::Point;
  light->color = c;
  light->intensity = intensity;
  light->range = range;
  o->AddComponent<FadeLight>()->duration = duration;
}

// [SECTION] projectiles

struct BoltLook {
  // name and spark are bare pointers that are copied into the registered builder, so they must
  // point at text that lives as long as the templates. The player flag is false for allied bolts
  // too, which gives them the same speed as enemy ones.
  const char* name;
  BoltColor color;
  int damage;
  bool player;
  const char* spark;
};

// Both trail ends use the same tone and differ only in alpha, so the trail fades out without
// shifting colour.
Color TrailTone(BoltColor c, float a) { return kit::WithAlpha(kit::BoltTone(c), a); }

GameObject* BuildBolt(World& w, const BoltLook& look) {
  GameObject* o = w.CreateGameObject("bolt");
  o->SetTag("Bullet");
  auto* body = o->AddComponent<platform::Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(0.05f);
  body->continuousDetection = true;
  body->freezeRotation = true;
  auto* shape = o->AddComponent<platform::SphereCollider>();
  shape->radius = 1.4f;
  shape->isTrigger = true;
  auto* mover = o->AddComponent<sortie::MoverBullet>();
  mover->Lifetime = 2;
  mover->Speed = mover->SpeedMax = look.player ? 480.0f : 380.0f;
  auto* hit = o->AddComponent<sortie::Damage>();
  // The qualified name is required: inside the class Damage, the plain name Damage means the class
  // itself and hides the inherited field.
  hit->sortie::DamageBase::Damage = look.damage;
  hit->is_userlaser = look.player;
  hit->Effect = look.spark;
  hit->LifeTimeEffect = 0.8f;

  const platform::MaterialRef mat = kit::BoltMaterial(look.color);
  // The old look: a short fat bolt that only shows once it has left the muzzle.
  GameObject* oldLook = w.CreateGameObject("LaserOld", o->transform());
  auto* oldMesh = oldLook->AddComponent<platform::MeshRenderer>(BoltMesh("bolt_short", 3.2f, 0.22f), mat);
  // A second switch besides SetActive: activating the object is not enough to draw this mesh,
  // visible must be set too.
  oldMesh->visible = false;
  oldLook->AddComponent<sortie::LaserOld>();
  oldLook->SetActive(false);
  // The new look: a thin streak with a trail that grows once the bolt is clear of the craft.
  GameObject* newLook = w.CreateGameObject("LaserNew", o->transform());
  newLook->AddComponent<platform::MeshRenderer>(BoltMesh("bolt_long", 5.5f, 0.12f), mat);
  auto* trail = newLook->AddComponent<platform::TrailRenderer>();
  trail->trailTime = 0.03f;
  trail->startWidth = 0.45f;
  trail->endWidth = 0.0f;
  trail->minVertexDistance = 4.0f;
  trail->startColor = TrailTone(look.color, 0.8f);
  trail->endColor = TrailTone(look.color, 0.0f);
  newLook->AddComponent<sortie::LaserNew>()->lasertrail = trail;
  newLook->SetActive(false);
  // Both looks start inactive, so the bolt is not drawn until one is switched on. LaserChoice
  // holds the two objects it needs for that.
  auto* choice = o->AddComponent<sortie::LaserChoice>();
  choice->LaserOld = oldLook;
  choice->LaserNew = newLook;
  return o;
}

GameObject* BuildMissile(World& w, bool player) {
  GameObject* o = w.CreateGameObject("missile");
  o->SetTag("Bullet");
  auto* body = o->AddComponent<platform::Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(0.2f);
  // At 240 units per second and 50 steps a missile moves 4.8 units per step, twice the width of
  // its trigger sphere, so checking only the end points could miss a small target.
  body->continuousDetection = true;
  body->freezeRotation = true;
  auto* shape = o->AddComponent<platform::SphereCollider>();
  shape->radius = 1.2f;
  shape->isTrigger = true;
  o->AddComponent<platform::MeshRenderer>(MissileMesh(), kit::HullMaterial());
  auto* mover = o->AddComponent<sortie::MoverMissile>();
  // The mover scales Speed by the physics step: 12000 is 240 units per second at 50 steps.
  mover->Speed = player ? 12000.0f : 8000.0f;
  mover->SpeedMax = player ? 17000.0f : 11000.0f;
  mover->SpeedMult = 6000.0f;
  mover->Damping = player ? 5.0f : 3.0f;
  mover->Noise = {4.0f, 4.0f, 4.0f};
  mover->Seeker = true;
  mover->DistanceLock = 500;
  mover->DurationLock = 15;
  mover->LifeTime = 5.0f;
  // "User" is the craft flown by the player, while "Player" is the tag of computer-flown allies.
  // Hostile missiles need both tags to threaten the whole side.
  mover->TargetTag = player ? std::vector<std::string>{"Enemy"} : std::vector<std::string>{"User", "Player"};
  auto* hit = o->AddComponent<sortie::Damage>();
  hit->sortie::DamageBase::Damage = player ? 100 : 45;
  hit->is_userlight = player;
  // The spawned explosion brings its own force of 200 and radius of 15 from its registration. The
  // radius and force set below belong to the missile's own damage.
  hit->Effect = kExplosionSmall;
  hit->LifeTimeEffect = 3.0f;
  hit->Explosive = true;
  hit->ExplosionRadius = 25.0f;
  hit->ExplosionForce = 600.0f;

  // The smoke trail is left behind to thin out when the missile goes off.
  GameObject* smoke = w.CreateGameObject("Smoke", o->transform());
  smoke->transform()->SetLocalPosition({0.0f, 0.0f, -1.4f});
  // The missile faces +Z, so a half turn about Y sends the smoke backwards. The flame is turned
  // the same way.
  smoke->transform()->SetLocalRotation(Quat::Euler(0.0f, 180.0f, 0.0f));
  auto* e = smoke->AddComponent<ParticleEmitter>();
  e->startSize = 0.9f;
  e->endSizeFactor = 3.5f;
  e->startLifetime = 1.1f;
  e->startSpeed = 3.0f;
  e->shapeAngle = 8.0f;
  // 70 per second living 1.1 s gives about 77 puffs at once, which stays under the cap of 90.
  // Raise the cap along with the rate or lifetime, or the trail will show gaps.
  e->emissionRate = 70.0f;
  e->maxParticles = 90;
  e->startColor = {0.75f, 0.72f, 0.68f, 0.45f};
  e->endColor = {0.4f, 0.4f, 0.42f, 0.0f};
  e->additive = false;
  e->texture = kit::Sprite(kit::SpriteId::Smoke);
  GameObject* flame = w.CreateGameObject("Flame", o->transform());
  flame->transform()->SetLocalPosition({0.0f, 0.0f, -1.35f});
  flame->transform()->SetLocalRotation(Quat::Euler(0.0f, 180.0f, 0.0f));
  flame->transform()->SetLocalScale({0.5f, 0.5f, 0.9f});
  flame->AddComponent<platform::MeshRenderer>(FlashMesh(), kit::EngineGlowMaterial(kit::Glow::Orange));
  hit->DestroyAfterObject = smoke;
  return o;
}

// Carries no DeadTime, unlike the sparks and explosions, so the spawner decides how long the flash
// stays.
GameObject* BuildMuzzle(World& w, BoltColor color) {
  GameObject* o = w.CreateGameObject("muzzle");
  o->AddComponent<platform::MeshRenderer>(FlashMesh(), kit::BoltMaterial(color));
  return o;
}

// [SECTION] impacts and deaths

GameObject* BuildHitSpark(World& w) {
  GameObject* o = w.CreateGameObject("spark");
  AddBurst(w, o, "Sparks", {0.9f, 0.3f, 0.35f, 28.0f, {1.0f, 0.95f, 0.7f, 1.0f}, {1.0f, 0.5f, 0.1f, 0.0f}, 14})->texture =
      kit::Sprite(kit::SpriteId::Spark);
  AddBurst(w, o, "Glow", {2.2f, 0.4f, 0.12f, 0.0f, {1.0f, 0.85f, 0.6f, 0.9f}, {1.0f, 0.5f, 0.2f, 0.0f}, 2});
  // The last spark is born at 0.1 s and lives 0.35 s, so everything has faded by about 0.45 s,
  // well before removal.
  o->AddComponent<sortie::DeadTime>()->LifeTime = 1.0f;
  return o;
}

struct Blast {
  // Scales particle sizes, speeds, the light range and the push on debris, but not lifetimes or
  // particle counts. Force and radius are given separately and must be chosen to match. At 2.2 the
  // fireball starts at size 11 and grows to 24.2.
  float scale;
  int debris;
  kit::SoundId sound;
  int force, radius;
};

GameObject* BuildExplosion(World& w, const Blast& b) {
  GameObject* o = w.CreateGameObject("explosion");
  const float s = b.scale;
  AddBurst(w, o, "Fireball",
           {5.0f * s, 2.2f, 0.75f, 10.0f * s, {1.0f, 0.78f, 0.38f, 1.0f}, {0.9f, 0.22f, 0.05f, 0.0f}, 36, 1.0f * s});
  AddBurst(w, o, "Core", {7.0f * s, 0.3f, 0.25f, 0.0f, {1.0f, 0.97f, 0.85f, 1.0f}, {1.0f, 0.7f, 0.3f, 0.0f}, 4});
  AddBurst(w, o, "Sparks",
           {1.2f * s, 0.3f, 1.0f, 55.0f * s, {1.0f, 0.92f, 0.6f, 1.0f}, {1.0f, 0.45f, 0.1f, 0.0f}, 40, 0.5f * s})
      ->texture = kit::Sprite(kit::SpriteId::Spark);
  AddBurst(w, o, "Smoke",
           {4.0f * s, 2.6f, 2.4f, 5.0f * s, {0.32f, 0.3f, 0.3f, 0.55f}, {0.12f, 0.12f, 0.13f, 0.0f}, 18, 1.5f * s,
            false});
  AddFlashLight(w, o, {1.0f, 0.7f, 0.35f, 1.0f}, 4.0f, 60.0f * s, 0.5f);
  auto* boom = o->AddComponent<sortie::Explosion>();
  boom->Force = b.force;
  boom->Radius = b.radius;
  boom->Sounds = {kit::Sound(b.sound)};
  // With a count of 0, as in the small explosion, the component is left out altogether.
  if (b.debris > 0) {
    auto* pieces = o->AddComponent<sortie::ExplosionObject>();
    // Only the name is stored, so it does not matter that debris is registered after the
    // explosions.
    pieces->PieceTemplate = kDebris;
    pieces->Num = b.debris;
    pieces->Scale = 4;
    pieces->RandomScale = true;
    pieces->Force = {60.0f * s, 60.0f * s, 60.0f * s};
    pieces->LifeTimeObject = 3.0f;
  }
  // Must outlast the slowest part: smoke is emitted for 0.1 s and lives 2.4 s, so it ends at about
  // 2.5 s.
  o->AddComponent<sortie::DeadTime>()->LifeTime = 3.5f;
  return o;
}

GameObject* BuildDebris(World& w) {
  GameObject* o = w.CreateGameObject("debris");
  o->AddComponent<platform::MeshRenderer>(DebrisMesh(), kit::HullMaterial());
  auto* body = o->AddComponent<platform::Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(0.5f);
  // Gravity is off, so drag is what slows a piece after the explosion has thrown it. Its removal
  // comes from LifeTimeObject in BuildExplosion.
  body->drag = 0.4f;
  o->AddComponent<Tumble>();
  GameObject* trail = w.CreateGameObject("Smoke", o->transform());
  auto* e = trail->AddComponent<ParticleEmitter>();
  e->startSize = 0.6f;
  e->endSizeFactor = 2.5f;
  e->startLifetime = 0.7f;
  e->startSpeed = 0.5f;
  e->emissionRate = 18.0f;
  e->maxParticles = 20;
  e->startColor = {1.0f, 0.55f, 0.2f, 0.7f};
  e->endColor = {0.3f, 0.3f, 0.3f, 0.0f};
  return o;
}

}  // namespace

void RegisterEffectTemplates() {
  using platform::templates::Register;
  const BoltLook bolts[] = {
      {kPlayerLaserRed, BoltColor::Red, 20, true, kHitSpark},   {kPlayerLaserBlue, BoltColor::Blue, 20, true, kHitSpark},
      {kAllyLaserRed, BoltColor::Red, 14, false, kHitSpark},    {kAllyLaserBlue, BoltColor::Blue, 14, false, kHitSpark},
      {kEnemyLaserGreen, BoltColor::Green, 10, false, kHitSpark}, {kEnemyLaserRed, BoltColor::Red, 12, false, kHitSpark},
  };
  // Each look is captured by value because the array is local and gone by the time a builder runs.
  for (const BoltLook& look : bolts) Register(look.name, [look](World& w) { return BuildBolt(w, look); });
  Register(kPlayerMissile, [](World& w) { return BuildMissile(w, true); });
  Register(kEnemyMissile, [](World& w) { return BuildMissile(w, false); });
  Register(kMuzzleRed, [](World& w) { return BuildMuzzle(w, BoltColor::Red); });
  Register(kMuzzleBlue, [](World& w) { return BuildMuzzle(w, BoltColor::Blue); });
  Register(kMuzzleGreen, [](World& w) { return BuildMuzzle(w, BoltColor::Green); });
  Register(kHitSpark, [](World& w) { return BuildHitSpark(w); });
  Register(kExplosion, [](World& w) { return BuildExplosion(w, {1.0f, 6, kit::SoundId::ExplosionSmall, 300, 25}); });
  Register(kExplosionSmall,
           [](World& w) { return BuildExplosion(w, {0.55f, 0, kit::SoundId::ExplosionSmall, 200, 15}); });
  Register(kExplosionLarge,
           [](World& w) { return BuildExplosion(w, {2.2f, 12, kit::SoundId::ExplosionLarge, 800, 60}); });
  Register(kDebris, [](World& w) { return BuildDebris(w); });
}

}  // namespace content::flight

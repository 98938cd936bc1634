/*
 * Assembles complete fighters as world objects: a root carrying body, flight, damage and control
 * components, with children for meshes, nozzles, fire points, launchers and cameras. The player
 * builder picks its model from campaign and fighter index, while the computer-flown builder reads
 * an AiCraftSpec row. Both share the same part helpers, which take positions from the CraftModel
 * and multiply them by a scale, since the root itself is left unscaled. RegisterCraftTemplates
 * turns the spec rows into named builders that run later, when a world asks for one. Tags carry
 * the sides: "User" is the player's craft, "Player" an allied computer craft and "Enemy" a hostile
 * one.
 */
#include "content/flight/craft_templates.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cockpit/player_controller.h"
#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "content/flight/effects.h"
#include "content/flight/template_names.h"
#include "content/kit/canvas.h"
#include "content/kit/palette.h"
#include "content/kit/sounds.h"
#include "content/kit/sprites.h"
#include "content/kit/sprites_draw.h"
#include "craft/ai_controller.h"
#include "content/kit/skin.h"
#include "piloting/camera_shake.h"
#include "piloting/flight_system.h"
#include "piloting/player_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/scene/world.h"
#include "targeting/indicator.h"
#include "targeting/radar_system.h"

namespace content::flight {

using platform::Color;
using platform::GameObject;
using platform::ParticleEmitter;
using platform::Quat;
using platform::Ref;
using platform::Transform;
using platform::Vec3;
using platform::World;
using sortie::PlayerController;

namespace {

// [SECTION] shared parts

/// The model's renderers as children of root: hull, window and engine glow.
void AddModel(World& w, GameObject* root, const CraftModel& m, float scale) {
  // Scale goes on the mesh children and not on the root, so sibling parts such as nozzles and fire
  // points don't inherit it and have to multiply their own positions by it.
  GameObject* hull = w.CreateGameObject("Hull", root->transform());
  hull->transform()->SetLocalScale({scale, scale, scale});
  hull->AddComponent<platform::MeshRenderer>(m.hull, kit::HullMaterial());
  // A model may lack a canopy or a glow mesh; the matching child is then not created at all.
  if (m.canopy) {
    GameObject* window = w.CreateGameObject("Window", root->transform());
    window->transform()->SetLocalScale({scale, scale, scale});
    window->AddComponent<platform::MeshRenderer>(m.canopy, kit::CanopyMaterial());
  }
  if (m.glowMesh) {
    GameObject* glow = w.CreateGameObject("EngineGlow", root->transform());
    glow->transform()->SetLocalScale({scale, scale, scale});
    glow->AddComponent<platform::MeshRenderer>(m.glowMesh, kit::EngineGlowMaterial(m.glow));
  }
}

/// A solid box around the hull, a little inside its extremes so wingtips graze rather than stop.
void AddBody(GameObject* root, const CraftModel& m, float scale) {
  auto* body = root->AddComponent<platform::Rigidbody>();
  // Weight and collision spin are kept away from the craft, which leaves its attitude to the
  // flight code.
  body->SetUseGravity(false);
  body->freezeRotation = true;
  auto* box = root->AddComponent<platform::BoxCollider>();
  // The collider sits on the unscaled root, so scale enters here by hand. With hull x from -6 to 6
  // and scale 1.6, the centre is 0 and the width 12 * 0.85 * 1.6 = 16.32, leaving 7.5% of the span
  // uncovered at each end.
  box->center = (m.boundsMin + m.boundsMax) * (0.5f * scale);
  box->size = (m.boundsMax - m.boundsMin) * (0.85f * scale);
}

/// One exhaust flame per nozzle, blowing backwards and left behind in the world.
std::vector<ParticleEmitter*> AddJets(World& w, GameObject* root, const CraftModel& m, float scale, float size,
                                      float lifetime) {
  // The result keeps the order of m.engines; BuildPlayerCraft relies on that when it pairs
  // emitters with the control fields by index.
  std::vector<ParticleEmitter*> out;
  const Color glow = kit::GlowColor(m.glow);
  for (size_t i = 0; i < m.engines.size(); ++i) {
    GameObject* jet = w.CreateGameObject("Jet" + std::to_string(i), root->transform());
    jet->transform()->SetLocalPosition(m.engines[i] * scale);
    // The model's nose is +Z, so a half turn about Y points the cone out behind the craft.
    jet->transform()->SetLocalRotation(Quat::Euler(0.0f, 180.0f, 0.0f));
    auto* e = jet->AddComponent<ParticleEmitter>();
    e->shape = platform::EmitterShape::Cone;
    e->shapeAngle = 3.0f;
    // Both sizes follow the nozzle: with engineRadius 0.4, size 1 and scale 1, the cone starts
    // 0.18 wide in radius and particles start at 0.88. The overlap is what closes the gaps between
    // them.
    e->shapeRadius = m.engineRadius * 0.45f * scale;
    e->startSize = size * m.engineRadius * 2.2f * scale;
    e->endSizeFactor = 0.35f;
    e->startLifetime = lifetime;
    e->startSpeed = 12.0f;
    // Dense enough that the flame reads as one plume at cruise speed.
    e->emissionRate = 260.0f;
    // A cap with headroom: 260 per second living 0.1 s keeps about 26 alive, and 0.12 s about 31.
    // A lifetime beyond roughly 0.35 s would reach the cap and thin the flame.
    e->maxParticles = 90;
    // The core is a lightened glow colour, clamped per channel: 0.5 becomes 0.55 + 0.25 = 0.8,
    // while 0.7 would give 1.02 and stops at 1.
    e->startColor = {std::min(1.0f, glow.r * 1.1f + 0.25f), std::min(1.0f, glow.g * 1.1f + 0.25f),
                     std::min(1.0f, glow.b * 1.1f + 0.25f), 0.95f};
    // Ends on the plain glow colour at zero alpha, so particles fade out instead of popping when
    // they expire.
    e->endColor = kit::WithAlpha(glow, 0.0f);
    out.push_back(e);
  }
  return out;
}

/// Bolts fly along the craft's nose from wherever they leave, so guns far out on the wings
/// would straddle a fighter ahead: their fire points are drawn in toward the axis.
constexpr float kGunSpread = 2.2f;

// Clamps x to ±2.2 and y to ±1.1 and leaves z alone, so a gun keeps its distance along the nose:
// (5, -0.5, 3) becomes (2.2, -0.5, 3). Points already inside the limits don't move.
Vec3 Converged(Vec3 p) {
  return {platform::Clamp(p.x, -kGunSpread, kGunSpread), platform::Clamp(p.y, -kGunSpread * 0.5f, kGunSpread * 0.5f),
          p.z};
}

/// Fire points as children of root, in the model's order.
std::vector<Ref<Transform>> AddPoints(World& w, GameObject* root, const std::vector<Vec3>& at, const char* prefix,
                                      float scale) {
  std::vector<Ref<Transform>> out;
  for (size_t i = 0; i < at.size(); ++i) {
    GameObject* p = w.CreateGameObject(prefix + std::to_string(i), root->transform());
    // The clamp works in model units and scaling comes after it, so a craft at scale 1.6 may have
    // fire points up to 3.52 from its axis. Rails pass through here as well as guns.
    p->transform()->SetLocalPosition(Converged(at[i]) * scale);
    out.emplace_back(p->transform());
  }
  return out;
}

/// A smoke plume that the hit points start below half strength.
ParticleEmitter* AddDamageSmoke(World& w, GameObject* root, float scale) {
  GameObject* o = w.CreateGameObject("DamageSmoke", root->transform());
  // A quarter turn about X sends the smoke along the craft's vertical instead of along its nose.
  o->transform()->SetLocalRotation(Quat::Euler(-90.0f, 0.0f, 0.0f));
  auto* e = o->AddComponent<ParticleEmitter>();
  // Stays silent after creation; the builders hand the returned emitter to DamageManager as
  // OnFireParticle, which decides when it plays.
  e->playOnAwake = false;
  e->startSize = 1.6f * scale;
  e->endSizeFactor = 3.0f;
  e->startLifetime = 1.2f;
  e->startSpeed = 4.0f;
  e->shapeAngle = 25.0f;
  e->shapeRadius = 1.0f * scale;
  e->emissionRate = 30.0f;
  // Above the steady count of 30 * 1.2 = 36 particles, so the cap doesn't cut the plume short.
  e->maxParticles = 50;
  e->startColor = {0.3f, 0.28f, 0.27f, 0.6f};
  e->endColor = {0.15f, 0.15f, 0.15f, 0.0f};
  // Additive blending can only brighten what is behind, so dark grey smoke needs ordinary alpha
  // blending to show.
  e->additive = false;
  e->texture = kit::Sprite(kit::SpriteId::Smoke);
  return e;
}

// Settings for one launcher, with defaults that a builder overrides. An empty muzzle means no
// flash, and the default target list suits the player's side, so craft flown for the enemy must
// replace it.
struct LauncherSpec {
  std::string missile, muzzle;
  std::vector<Ref<Transform>> points;
  float fireRate = 0.1f;
  int ammo = 10;
  bool infinite = false;
  float reload = 1.0f;
  float spread = 1.0f;
  bool seeker = false;
  std::vector<std::string> targets{"Enemy"};
  platform::TextureRef icon;
  kit::SoundId sound = kit::SoundId::LaserNew;
  float spatial = 1.0f;
  float volume = 0.6f;
};

sortie::WeaponLauncher* AddLauncher(World& w, GameObject* root, const char* name, const LauncherSpec& s) {
  GameObject* o = w.CreateGameObject(name, root->transform());
  // Each launcher gets its own source on its own child, so lasers and missiles can differ in
  // volume and spatial blend without disturbing each other or the engine hum on the root.
  auto* source = o->AddComponent<platform::AudioSource>();
  source->spatialBlend = s.spatial;
  source->volume = s.volume;
  source->maxDistance = 900.0f;
  auto* l = o->AddComponent<sortie::WeaponLauncher>();
  l->Missile = s.missile;
  // Muzzle and its lifetime are touched only when a flash is named; otherwise the launcher keeps
  // its own defaults.
  if (!s.muzzle.empty()) {
    l->Muzzle = s.muzzle;
    l->MuzzleLifeTime = 0.06f;
  }
  l->MissileOuter = s.points;
  l->FireRate = s.fireRate;
  // Both are set together so that the launcher starts with a full magazine.
  l->Ammo = l->AmmoMax = s.ammo;
  l->InfinityAmmo = s.infinite;
  l->ReloadTime = s.reload;
  l->Spread = s.spread;
  l->Seeker = s.seeker;
  l->TargetTag = s.targets;
  l->Icon = s.icon;
  l->SoundGun = {kit::Sound(s.sound)};
  l->audio1 = source;
  return l;
}

/// A radar dot: the radar draws a marker at its size divided by the map scale, so these are
/// painted large and come out a few pixels across.
platform::TextureRef RadarDot(const char* name, Color c) {
  // The picture is cached under its name, so a dot in another colour needs a name of its own.
  // Painting order matters: the soft glow reaches the 24-pixel edge, the coloured disc covers its
  // middle, and the white core goes on last.
  return kit::draw::Cached(name, 48, 48, [&](kit::Canvas& canvas) {
    canvas.Glow({24.0f, 24.0f}, 24.0f, kit::WithAlpha(c, 0.9f), 1.6f);
    canvas.FillCircle({24.0f, 24.0f}, 11.0f, c);
    canvas.FillCircle({24.0f, 24.0f}, 5.0f, {1.0f, 1.0f, 1.0f, 0.9f});
  });
}

// [SECTION] the player's craft

using JetField = PlayerController::Emitter PlayerController::*;

/// The player controls' exhaust fields of a fighter, in the model's nozzle order.
std::vector<JetField> JetFields(CraftKind kind) {
  using P = PlayerController;
  // Entries pair with CraftModel::engines by index, so reordering the nozzles of a model means
  // reordering its row here. Rows hold two, three, four or six fields. Kinds the player doesn't
  // fly yield an empty list, which wires nothing.
  switch (kind) {
    case CraftKind::Korvane: return {&P::JetEffectL, &P::JetEffectR, &P::JetEffectLU, &P::JetEffectRU};
    case CraftKind::Dashel: return {&P::JetEffectYL, &P::JetEffectYR};
    case CraftKind::Pelorin: return {&P::JetEffectAL, &P::JetEffectAR};
    case CraftKind::Gethrin: return {&P::JetEffectBL, &P::JetEffectBR, &P::JetEffectBLU, &P::JetEffectBRU};
    case CraftKind::Zephran:
      return {&P::JetEffectF1, &P::JetEffectF2, &P::JetEffectF3, &P::JetEffectF4, &P::JetEffectF5, &P::JetEffectF6};
    case CraftKind::Tolvan: return {&P::JetEffectUL, &P::JetEffectUR, &P::JetEffectULU, &P::JetEffectURU};
    case CraftKind::Orvel: return {&P::JetEffectEL, &P::JetEffectER};
    case CraftKind::Nyra: return {&P::JetEffectNL, &P::JetEffectNR};
    case CraftKind::Tarvosk: return {&P::JetEffectTRVL, &P::JetEffectTRVR};
    case CraftKind::RepY: return {&P::JetEffectREPYL, &P::JetEffectREPYR};
    case CraftKind::Solvar: return {&P::JetEffectSOLVARL, &P::JetEffectSOLVARR};
    case CraftKind::Vesk: return {&P::JetEffectVesk1, &P::JetEffectVesk2, &P::JetEffectVesk3};
    default: return {};
  }
}

}  // namespace

GameObject* BuildPlayerCraft(World& w, int campaign, int fighter) {
  const CraftKind kind = PlayerKind(campaign, fighter);
  const CraftModel& m = Model(kind, NativeSide(kind));
  const bool republic = campaign == 1;
  // The root has this name whichever fighter is built, so the object's name doesn't reveal the
  // kind being flown.
  GameObject* root = w.CreateGameObject("Korvane");
  // The human's craft is "User"; "Player" is the tag BuildAiCraft gives to allied craft, and the
  // target lists depend on that distinction.
  root->SetTag("User");
  AddModel(w, root, m, 1.0f);
  AddBody(root, m, 1.0f);

  // Exhaust at normal thrust until the controls set the flown fighter's flame.
  std::vector<ParticleEmitter*> jets = AddJets(w, root, m, 1.0f, 1.0f, 0.1f);

  LauncherSpec lasers;
  lasers.missile = republic ? kPlayerLaserBlue : kPlayerLaserRed;
  lasers.muzzle = republic ? kMuzzleBlue : kMuzzleRed;
  lasers.points = AddPoints(w, root, m.guns, "Gun", 1.0f);
  // A smaller value means faster fire, so the freighter shoots quicker than the other fighters and
  // also holds more rounds.
  lasers.fireRate = kind == CraftKind::Zephran ? 0.05f : 0.08f;
  lasers.ammo = kind == CraftKind::Zephran ? 60 : 40;
  lasers.reload = 1.5f;
  lasers.spread = 0.5f;
  lasers.icon = kit::Sprite(kit::SpriteId::IconLaser);
  lasers.sound = kit::SoundId::LaserNew;
  // Zero spatial blend plays the shot flat, so the pilot's own guns don't fade or pan as the view
  // changes between cameras. Computer-flown craft keep the default of 1 and are heard from where
  // they are.
  lasers.spatial = 0.0f;
  lasers.volume = 0.45f;
  AddLauncher(w, root, "Lasers", lasers);

  // A fresh spec and not a copy of the lasers, so muzzle stays empty and missiles leave without a
  // flash.
  LauncherSpec missiles;
  missiles.missile = kPlayerMissile;
  missiles.points = AddPoints(w, root, m.rails, "Rail", 1.0f);
  missiles.fireRate = 0.3f;
  missiles.ammo = kind == CraftKind::Zephran ? 8 : 4;
  missiles.reload = 6.0f;
  missiles.spread = 0.0f;
  missiles.seeker = true;
  missiles.icon = kit::Sprite(kit::SpriteId::IconMissile);
  missiles.sound = kit::SoundId::MissileLaunch;
  missiles.spatial = 0.0f;
  missiles.volume = 0.7f;
  sortie::WeaponLauncher* seeker = AddLauncher(w, root, "Missiles", missiles);
  // Lock-on settings have no place in LauncherSpec, so they are set on the returned launcher; of
  // all the launchers built here, this one alone is a seeker.
  seeker->DistanceLock = 600.0f;
  seeker->TimeToLock = 1.0f;
  seeker->AimDirection = 0.9f;
  seeker->TargetLockOnTexture = kit::Sprite(kit::SpriteId::LockOn);
  seeker->TargetLockedTexture = kit::Sprite(kit::SpriteId::Locked);
  seeker->SoundReloaded = kit::Sound(kit::SoundId::LockBeep);
  root->AddComponent<sortie::WeaponController>();

  auto* flight = root->AddComponent<sortie::FlightSystem>();
  flight->iskorvane = true;
  // Wings roll back level whenever the nose is not being pulled, so a desktop pilot without a
  // roll axis keeps the horizon.
  flight->FixedZ = true;

  auto* hp = root->AddComponent<sortie::DamageManager>();
  hp->korvane = true;
  hp->Effect = kExplosionLarge;
  hp->HitSound = {kit::Sound(kit::SoundId::Hit)};
  // The freighter's model is built at scale 1 like the others, but its smoke is tripled: particles
  // start at 4.8 instead of 1.6.
  hp->OnFireParticle = AddDamageSmoke(w, root, kind == CraftKind::Zephran ? 3.0f : 1.0f);
  root->AddComponent<sortie::PlayerDead>();
  root->AddComponent<sortie::FlightOnHit>()->SoundOnHit = {kit::Sound(kit::SoundId::Hit)};
  root->AddComponent<sortie::HitWillDead>();

  auto* controls = root->AddComponent<PlayerController>();
  controls->SimpleControl = true;
  controls->cancel = kit::Sprite(kit::SpriteId::IconCancel);
  const std::vector<JetField> fields = JetFields(kind);
  // Stops at the shorter list, so a mismatch never reads past the end. A nozzle beyond the fields
  // still burns but is not handed to the controls, and a field beyond the nozzles keeps its
  // default.
  for (size_t i = 0; i < fields.size() && i < jets.size(); ++i) (controls->*fields[i]) = jets[i];
  root->AddComponent<sortie::PlayerManager>();

  auto* hum = root->AddComponent<platform::AudioSource>();
  hum->clip = kit::Sound(kit::SoundId::EngineLoop);
  hum->loop = true;
  hum->playOnAwake = true;
  hum->volume = 0.3f;

  // The cockpit views the camera set cycles through after the chase camera: the pilot's seat,
  // the freighter's top turret, and a mount riding behind the tail.
  auto mount = [&](const char* name, Vec3 at, Vec3 lookAt) {
    GameObject* eye = w.CreateGameObject(name, root->transform());
    eye->transform()->SetLocalPosition(at);
    // Only the direction from at to lookAt counts, so the two points must differ.
    eye->transform()->SetLocalRotation(Quat::LookRotation(lookAt - at));
    auto* cam = eye->AddComponent<platform::Camera>();
    cam->fieldOfView = 68.0f;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 40000.0f;
    // Created switched off, so building the craft doesn't put extra views on screen; CameraShake
    // receives the mounts further down.
    cam->SetEnabled(false);
    return Ref<Transform>(eye->transform());
  };
  const float length = m.boundsMax.z - m.boundsMin.z;
  const float height = m.boundsMax.y - m.boundsMin.y;
  // The pilot's eye sits forward over the nose, so the view ahead is open under the cockpit frame.
  const Vec3 eye{m.cockpit.x, m.cockpit.y, std::max(m.cockpit.z, m.boundsMax.z - 0.2f)};
  // Looks straight along +Z; the 10 units only give a direction. The eye takes the larger z of
  // cockpit and nose less 0.2, so a cockpit at z 1 behind a nose at 6 puts the camera at 5.8.
  Ref<Transform> front = mount("CockpitCamera", eye, eye + Vec3{0.0f, 0.0f, 10.0f});
  Ref<Transform> turret;
  if (kind == CraftKind::Zephran) turret = mount("TurretCamera", {0.0f, 3.2f, -1.0f}, {0.0f, 3.0f, 20.0f});
  // Placed relative to the hull's size, so long craft get a more distant view. For a hull with y
  // from -1.5 to 1.5 and z from -6 to 6, the mount is at y 3.9, z -16.8 and looks at y 0.75, z 30.
  const Vec3 tail{0.0f, m.boundsMax.y + height * 0.8f, m.boundsMin.z - length * 0.9f};
  Ref<Transform> back = mount("TailCamera", tail, {0.0f, m.boundsMax.y * 0.5f, m.boundsMax.z + length * 2.0f});

  auto* shake = root->AddComponent<sortie::CameraShake>();
  // MountsOf yields pointers to the CameraShake fields belonging to this campaign and fighter.
  // Front and back are written without a check and must exist for each playable pair; f2 may be
  // null. The turret reference stays empty for craft other than the freighter.
  const sortie::CameraShake::Mounts mounts = shake->MountsOf(campaign, fighter);
  *mounts.f = front;
  if (mounts.f2) *mounts.f2 = turret;
  *mounts.b = back;

  auto* indicator = root->AddComponent<sortie::ModernIndicator>();
  // Tags and NavTexture run in parallel: the first marker is for "Enemy", the second for allied
  // "Player" craft. Change one list and the other has to follow.
  indicator->TargetTag = {"Enemy", "Player"};
  indicator->NavTexture = {kit::TargetMarker(kit::MarkKind::Enemy), kit::TargetMarker(kit::MarkKind::Ally)};
  indicator->Crosshair = kit::Sprite(kit::SpriteId::Crosshair);
  indicator->Crosshair_in = kit::Sprite(kit::SpriteId::CockpitFrame);
  indicator->ZephranTargetTexture = kit::Sprite(kit::SpriteId::ReticleWide);
  indicator->KorvaneTargetTexture = kit::Sprite(kit::SpriteId::Reticle);
  indicator->gui_but = kit::Sprite(kit::SpriteId::SpeedFrame);
  indicator->gui_speed = kit::Sprite(kit::SpriteId::SpeedFill);
  indicator->skin = kit::GameSkin();
  indicator->MaxSpeed = 220;
  indicator->DistanceSee = 1200.0f;

  auto* radar = root->AddComponent<sortie::RadarSystem>();
  // The same tag order as the indicator, again matched by the two dots on the next line.
  radar->EnemyTag = {"Enemy", "Player"};
  radar->Navtexture = {RadarDot("radar_dot_enemy", kit::colors::kHudRed), RadarDot("radar_dot_ally", kit::colors::kHudGreen)};
  radar->NavCompass = kit::Sprite(kit::SpriteId::RadarCompass);
  radar->NavBG = kit::Sprite(kit::SpriteId::RadarDisc);
  radar->Size = 170.0f;
  radar->Scale = 6.0f;
  radar->Distance = 100.0f;
  radar->Alpha = 0.8f;
  radar->PositionAlignment = sortie::Alignment::RightTop;
  radar->PositionOffset = {-12.0f, 12.0f};
  return root;
}

// [SECTION] computer-flown craft

GameObject* BuildAiCraft(World& w, const AiCraftSpec& s) {
  // The side comes from the spec and not from NativeSide, so a row can paint a kind in another
  // side's colours.
  const CraftModel& m = Model(s.kind, s.side);
  GameObject* root = w.CreateGameObject(s.name);
  root->SetTag(s.enemy ? "Enemy" : "Player");
  AddModel(w, root, m, s.scale);
  AddBody(root, m, s.scale);
  // The returned emitters are dropped, so these flames keep their initial settings; the player's
  // are passed on to the controls.
  AddJets(w, root, m, s.scale, 1.0f, 0.12f);

  LauncherSpec lasers;
  lasers.missile = s.bolt;
  lasers.muzzle = s.muzzle;
  lasers.points = AddPoints(w, root, m.guns, "Gun", s.scale);
  lasers.fireRate = s.fireRate;
  // With infinite ammunition, the default magazine of 10 doesn't limit a computer pilot.
  lasers.infinite = true;
  lasers.spread = 1.2f;
  // Must agree with the pilot's TargetTag below: the pilot picks whom to chase, while this list
  // tells the launcher whom its shots are meant for.
  lasers.targets = s.enemy ? std::vector<std::string>{"User", "Player"} : std::vector<std::string>{"Enemy"};
  lasers.sound = s.enemy ? kit::SoundId::LaserEnemy : kit::SoundId::LaserOld;
  lasers.volume = 0.35f;
  AddLauncher(w, root, "Lasers", lasers);
  // Takes both the flag in the spec and rails on the model; a craft without rails flies with
  // lasers alone.
  if (s.missiles && !m.rails.empty()) {
    // Copied from the lasers to keep targets, infinite ammunition and volume. The flash must then
    // be cleared and the points replaced, or missiles would leave the guns with a laser flash.
    LauncherSpec missiles = lasers;
    missiles.missile = kEnemyMissile;
    missiles.muzzle.clear();
    missiles.points = AddPoints(w, root, m.rails, "Rail", s.scale);
    missiles.fireRate = 2.5f;
    missiles.spread = 0.0f;
    missiles.sound = kit::SoundId::MissileLaunch;
    AddLauncher(w, root, "Missiles", missiles);
  }
  root->AddComponent<sortie::WeaponController>();

  auto* flight = root->AddComponent<sortie::FlightSystem>();
  flight->Speed = s.speed;
  flight->SpeedMax = s.speedMax;
  flight->RotationSpeed = s.rotation;
  flight->Change_SpeedByDiffcult = s.enemy;

  auto* hp = root->AddComponent<sortie::DamageManager>();
  hp->HP = hp->HPmax = s.hp;
  // Only hostile craft change strength with difficulty; allies keep the hit points of their row.
  if (s.enemy) {
    hp->change_hp = true;
    // Integer arithmetic, so the multiplication has to come first: 7 / 10 alone would be 0. For 90
    // hit points this gives 63 for easy, 2430 / 20 = 121 for hard with the half dropped, and 180
    // for super.
    hp->HPChangeEasy = s.hp * 7 / 10;
    hp->HPChangeHard = s.hp * 27 / 20;
    hp->HPChangeSuper = s.hp * 2;
  }
  // Among the rows below, only ZephranFriend at scale 1.6 passes this threshold.
  hp->Effect = s.scale > 1.5f ? kExplosionLarge : kExplosion;
  hp->HitSound = {kit::Sound(kit::SoundId::Hit)};
  hp->OnFireParticle = AddDamageSmoke(w, root, s.scale);
  // Allies get this component too, despite its name; their rows carry a score of 250.
  auto* dead = root->AddComponent<sortie::EnemyDead>();
  dead->ScoreAdd = s.score;

  auto* pilot = root->AddComponent<sortie::AIController>();
  pilot->TargetTag = s.enemy ? std::vector<std::string>{"User", "Player"} : std::vector<std::string>{"Enemy"};
  pilot->AttackDirection = 0.85f;
  pilot->DistanceAttack = 320.0f;
  return root;
}

const std::vector<AiCraftSpec>& AiCraftSpecs() {
  using K = CraftKind;
  using S = kit::Side;
  // Filled once on the first call and not changed afterwards, which keeps the pointers handed out
  // by FindAiCraftSpec valid.
  static const std::vector<AiCraftSpec> specs = [] {
    std::vector<AiCraftSpec> v;
    auto enemy = [&](const char* name, K kind, S side, float speed, float speedMax, float rot, int hp, int score,
                     const char* bolt, const char* muzzle, float rate, bool missiles) {
      // Positional initialisation: the values must follow the member order of AiCraftSpec. Several
      // neighbours share a type, so a swap could compile unnoticed. Hostile craft are fixed at
      // scale 1.
      v.push_back({name, kind, side, true, speed, speedMax, rot, hp, score, bolt, muzzle, rate, missiles, 1.0f});
    };
    auto ally = [&](const char* name, K kind, S side, float speed, float speedMax, float rot, int hp, const char* bolt,
                    const char* muzzle, float scale = 1.0f, float rate = 0.3f) {
      // Allies get a fixed score of 250 and no missiles, even where their model has rails.
      v.push_back({name, kind, side, false, speed, speedMax, rot, hp, 250, bolt, muzzle, rate, false, scale});
    };
    // The first string is the key for both FindAiCraftSpec and the template registry, so it must
    // be unique and callers must spell it exactly as written here.
    enemy("Drekk Fighter", K::DrekkFighter, S::Drekk, 42, 75, 55, 90, 250, kEnemyLaserGreen, kMuzzleGreen, 0.3f, false);
    enemy("Drekk Interceptor", K::DrekkInterceptor, S::Drekk, 50, 90, 70, 60, 300, kEnemyLaserGreen, kMuzzleGreen, 0.25f,
          false);
    enemy("Drekk Bomber", K::DrekkBomber, S::Drekk, 32, 55, 35, 220, 400, kEnemyLaserGreen, kMuzzleGreen, 0.45f, true);
    enemy("Drekk Ace", K::DrekkAce, S::Drekk, 52, 95, 75, 300, 1000, kEnemyLaserGreen, kMuzzleGreen, 0.2f, true);
    enemy("Automek Fighter", K::AutomekFighter, S::Drekk, 44, 80, 60, 80, 250, kEnemyLaserGreen, kMuzzleGreen, 0.3f,
          false);
    enemy("Hundra I", K::Hundra, S::Union, 45, 85, 60, 260, 1000, kEnemyLaserRed, kMuzzleRed, 0.25f, true);
    enemy("Kadrex Fighter", K::KadrexFighter, S::Union, 48, 85, 65, 110, 300, kEnemyLaserRed, kMuzzleRed, 0.28f, false);
    ally("Korvane Flighter", K::Korvane, S::Rebellion, 45, 80, 55, 150, kAllyLaserRed, kMuzzleRed);
    ally("Dashel Flighter", K::Dashel, S::Rebellion, 48, 85, 65, 120, kAllyLaserRed, kMuzzleRed);
    ally("Pelorin Flighter", K::Pelorin, S::Rebellion, 40, 70, 45, 200, kAllyLaserRed, kMuzzleRed);
    ally("Gethrin Flighter", K::Gethrin, S::Rebellion, 42, 75, 50, 170, kAllyLaserRed, kMuzzleRed);
    ally("Orvel Flighter", K::Orvel, S::Republic, 44, 78, 55, 150, kAllyLaserBlue, kMuzzleBlue);
    ally("Nyra Flighter", K::Nyra, S::Republic, 46, 82, 60, 130, kAllyLaserBlue, kMuzzleBlue);
    ally("RepY Flighter", K::RepY, S::Republic, 42, 76, 50, 170, kAllyLaserBlue, kMuzzleBlue);
    // Same model and flight values as "Nyra Flighter", but 300 hit points instead of 130, so this
    // named wingman lasts longer.
    ally("FriendNyra", K::Nyra, S::Republic, 46, 82, 60, 300, kAllyLaserBlue, kMuzzleBlue);
    // The escort pair of the later REPUBLIC missions: a nimble three-engined wingman and a
    // heavy, slower one with a slower but longer-lived gun line.
    ally("FriendVesk", K::Vesk, S::Republic, 50, 88, 66, 280, kAllyLaserBlue, kMuzzleBlue, 1.0f, 0.24f);
    ally("FriendRY", K::RepY, S::Republic, 42, 76, 50, 360, kAllyLaserBlue, kMuzzleBlue, 1.0f, 0.36f);
    // Slow, large and with 3000 hit points. Its kind makes RegisterCraftTemplates set the zephran
    // flag, and its scale selects the large explosion.
    ally("ZephranFriend", K::Zephran, S::Rebellion, 26, 40, 25, 3000, kAllyLaserRed, kMuzzleRed, 1.6f);
    return v;
  }();
  return specs;
}

// Linear search by exact, case-sensitive name. An unknown name gives nullptr, so callers must
// check before use; a found pointer refers to the shared table and must not be deleted.
const AiCraftSpec* FindAiCraftSpec(const std::string& name) {
  for (const AiCraftSpec& s : AiCraftSpecs())
    if (s.name == name) return &s;
  return nullptr;
}

void RegisterCraftTemplates() {
  using platform::templates::Register;
  for (const AiCraftSpec& spec : AiCraftSpecs()) {
    // The spec is captured by value, so the builder has its own copy and can run long after this
    // loop has ended.
    Register(spec.name, [spec](World& w) {
      GameObject* o = BuildAiCraft(w, spec);
      // The allied freighter is the escorted ship of the missions that protect it.
      if (spec.kind == CraftKind::Zephran)
        if (auto* hp = o->GetComponent<sortie::DamageManager>()) hp->zephran = true;
      return o;
    });
  }
  // This template has no model or body of its own. It carries just a CraftGroup that names the
  // first entry of kRebellionEnemies and a count of three.
  Register("PresetDrekk", [](World& w) {
    GameObject* o = w.CreateGameObject("PresetDrekk");
    auto* group = o->AddComponent<CraftGroup>();
    group->craft = kRebellionEnemies[0];
    group->count = 3;
    return o;
  });
}

}  // namespace content::flight

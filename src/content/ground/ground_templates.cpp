/*
 * Assembles the objects of the ground missions and registers them by name as templates: craft and
 * weapons, the surfaces with their floors, exit volumes, defences and scripts, the tunnel shaft,
 * and the planets and stations that lead down to them. Small helpers add one concern at a time,
 * such as a mesh, a trigger, hit points, a score or guns, and the builder functions combine them.
 * Registration stores the builders without running them; templates refer to one another by name,
 * so those strings must stay in step. PrepareSurfaceFor is the separate loading step that builds
 * meshes ahead of time.
 */
#include "content/ground/ground_content.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/damage.h"
#include "combat/damage_manager.h"
#include "combat/death_reactions.h"
#include "combat/mover_bullet.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "content/capital/capital_parts.h"
#include "content/ground/ground_models.h"
#include "content/kit/palette.h"
#include "content/kit/sounds.h"
#include "platform/audio/audio_clip.h"
#include "craft/ai_controller.h"
#include "craft/ai_look.h"
#include "missions/game_manager.h"
#include "piloting/flight_system.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/templates.h"
#include "platform/scene/world.h"
#include "stages/ground_movers.h"
#include "stages/ship_move.h"
#include "stages/shuttle_move.h"
#include "stages/surface_scripts.h"
#include "stages/vmii_tunnel.h"

namespace content::ground {

using platform::BoxCollider;
using platform::Color;
using platform::GameObject;
using platform::MaterialRef;
using platform::MeshRef;
using platform::Quat;
using platform::SphereCollider;
using platform::Transform;
using platform::Vec3;
using platform::World;

namespace {

// [SECTION] skies

platform::SkyMaterialRef MakeSky(const char* name, Color zenith, Color horizon, Color nadir, Vec3 sun, Color sunColor) {
  auto s = std::make_shared<platform::SkyMaterial>();
  s->name = name;
  s->zenith = zenith;
  s->horizon = horizon;
  s->nadir = nadir;
  // These are daylight skies seen from a surface, so no stars are drawn.
  s->starDensity = 0.0f;
  s->sunDirection = sun;
  s->sunColor = sunColor;
  return s;
}

/// Fills the director's zone skies the scene left empty, so a zone brings its own sky along.
class ZoneSkyBinder : public platform::Component {
 public:
  // Runs when a planet or station wakes. It fills just the fields that are still null, so a sky
  // set by the scene wins, and several planets in one scene can do this without harm. With no
  // GameManager in the world it does nothing.
  void Awake() override {
    auto* gm = world()->FindObjectOfType<sortie::GameManager>();
    if (!gm) return;
    if (!gm->default_skybox) gm->default_skybox = DefaultSkybox();
    if (!gm->cloudcity_skybox) gm->cloudcity_skybox = CloudCitySkybox();
    if (!gm->ossaly_skybox) gm->ossaly_skybox = OssalySkybox();
  }
};

// [SECTION] sounds

// The walker's stride: one heavy footfall per leg start (a step every 6.2 s / 4 legs), looping.
platform::AudioClipRef WalkerSteps() {
  // The static is filled by the lambda on the first call and returned afterwards, so the samples
  // are computed once and shared by all walkers.
  static const platform::AudioClipRef clip = [] {
    constexpr int kRate = 44100;
    constexpr float kLength = 1.55f;
    std::vector<float> samples(static_cast<size_t>(kLength * kRate));
    uint32_t noise = 12345u;
    for (size_t i = 0; i < samples.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      // A small linear congruential generator; the unsigned multiply wraps by design. The fixed
      // start value makes the sound the same on every run.
      noise = noise * 1664525u + 1013904223u;
      // Dropping the low 8 bits leaves 24, so the division by 2^23 gives 0 to just under 2, and
      // subtracting 1 centres the noise on zero.
      const float n = static_cast<float>(noise >> 8) / 8388608.0f - 1.0f;
      // The pitch term starts at 68 Hz and sinks towards 38 while the loudness decays, which gives
      // a heavy thump. The metallic noise added next dies away over four times as fast.
      const float thud = std::sin(2.0f * 3.14159265f * (38.0f + 30.0f * std::exp(-t * 20.0f)) * t) * std::exp(-t * 9.0f);
      const float clank = n * std::exp(-t * 40.0f) * 0.35f;
      // Fade the tail to silence so the loop meets its start cleanly.
      const float tail = std::min(1.0f, (kLength - t) * 20.0f);
      // The tail factor drops from 1 to 0 over the last 0.05 seconds. The other factor rises from
      // 0 to 1 in the first 2.5 milliseconds, so the noise does not start with a click.
      samples[i] = 0.8f * (thud + clank) * tail * std::min(1.0f, t * 400.0f);
    }
    return std::make_shared<platform::AudioClip>("walker_steps", kRate, std::move(samples));
  }();
  return clip;
}

// [SECTION] building blocks

GameObject* Child(World& w, const std::string& name, GameObject* parent, Vec3 local, Vec3 euler = {}) {
  // Position and angles are relative to the parent, so a scaled or turned parent carries its
  // children along. A null parent gives an object at the top level.
  GameObject* o = w.CreateGameObject(name, parent ? parent->transform() : nullptr);
  o->transform()->SetLocalPosition(local);
  o->transform()->SetLocalEulerAngles(euler);
  return o;
}

void Draw(GameObject* o, MeshRef mesh, MaterialRef material = kit::HullMaterial()) {
  o->AddComponent<platform::MeshRenderer>(std::move(mesh), std::move(material));
}

// A trigger box: it reports overlap but does not stop a craft. The tag is what identifies the zone
// or exit, and the size is in the parent's units, which matters on the scaled Ossaly surface.
GameObject* Volume(World& w, GameObject* parent, const std::string& tag, Vec3 local, Vec3 size) {
  GameObject* v = Child(w, tag + "Volume", parent, local);
  v->SetTag(tag);
  auto* box = v->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = true;
  return v;
}

GameObject* SphereVolume(World& w, GameObject* parent, const std::string& tag, float radius) {
  GameObject* v = Child(w, tag + "Volume", parent, {});
  v->SetTag(tag);
  auto* s = v->AddComponent<SphereCollider>();
  s->radius = radius;
  s->isTrigger = true;
  return v;
}

// Solid ground under a surface: the damage rules treat "Scene" contacts as crashes.
void Floor(World& w, GameObject* parent, Vec3 local, Vec3 size) {
  // This flat box is the surface's solid part. Ground() just draws its mesh, so the relief seen on
  // screen and the height at which a craft crashes are set separately.
  GameObject* f = Child(w, "Floor", parent, local);
  f->SetTag("Scene");
  f->AddComponent<BoxCollider>()->size = size;
}

sortie::DamageManager* Hp(GameObject* o, int hp) {
  auto* d = o->AddComponent<sortie::DamageManager>();
  // Both values are set together so the object starts at full health.
  d->HP = hp;
  d->HPmax = hp;
  return d;
}

// A target a mission counts: only the player's fire takes it down, so allies cannot leave a
// mission short of what it needs.
sortie::DamageManager* CountedHp(GameObject* o, int hp) {
  sortie::DamageManager* d = Hp(o, hp);
  d->onlyplayercankill = true;
  return d;
}

sortie::EnemyDead* Scores(GameObject* o, int score) {
  auto* e = o->AddComponent<sortie::EnemyDead>();
  e->ScoreAdd = score;
  return e;
}

// A weapon set of one launcher firing ground bolts from the given points in turn.
sortie::WeaponController* Guns(World& w, GameObject* holder, GameObject* owner, const std::vector<Transform*>& points,
                               float fireRate) {
  // The launcher goes on a child of the holder and the controller on the holder itself. Holder and
  // owner differ for turrets: the holder is the part that aims, the owner is the whole craft or
  // building that the shots belong to.
  GameObject* l = Child(w, "Launcher", holder, {});
  auto* launcher = l->AddComponent<sortie::WeaponLauncher>();
  // A template name, so it must match the one RegisterGroundContent uses for Bolt.
  launcher->Missile = "GroundBolt";
  launcher->FireRate = fireRate;
  launcher->InfinityAmmo = true;
  launcher->ShowHUD = false;
  launcher->Spread = 0.5f;
  launcher->Owner = owner;
  // The guns look for the player's tags and nothing else, so ground enemies built with this helper
  // do not pick allies as targets.
  launcher->TargetTag = {"User", "Player"};
  for (Transform* t : points) launcher->MissileOuter.emplace_back(t);
  return holder->AddComponent<sortie::WeaponController>();
}

GameObject* Bolt(World& w) {
  GameObject* o = w.CreateGameObject("GroundBolt");
  o->SetTag("Bullet");
  auto* body = o->AddComponent<platform::Rigidbody>();
  body->SetUseGravity(false);
  o->AddComponent<SphereCollider>()->isTrigger = true;
  auto* mover = o->AddComponent<sortie::MoverBullet>();
  // Three seconds at a steady 400 gives a bolt a reach of about 1200 units. Firing distances set
  // on the craft below should be read against that.
  mover->Lifetime = 3;
  mover->Speed = 400.0f;
  mover->SpeedMax = 400.0f;
  auto* damage = o->AddComponent<sortie::Damage>();
  // The qualifier is needed: inside the class Damage the plain name Damage means the class itself
  // and hides the base class's field.
  damage->DamageBase::Damage = 10;
  Draw(o, GroundBolt(), kit::BoltMaterial(kit::BoltColor::Green));
  return o;
}

// [SECTION] walker

GameObject* Walker(World& w) {
  // Builds the walker as a chain of joints: root, body, then hinge, thigh and shin for each leg,
  // with the head and its guns also under the body. QuadroxMove on the root is handed these
  // transforms to animate, so a joint left out here would leave one of its fields unset.
  GameObject* root = w.CreateGameObject("Quadrox");
  auto* move = root->AddComponent<sortie::QuadroxMove>();
  auto* walk = root->AddComponent<platform::AudioSource>();
  walk->clip = WalkerSteps();
  walk->loop = true;
  walk->playOnAwake = true;
  walk->spatialBlend = 1.0f;
  walk->maxDistance = 2500.0f;
  GameObject* body = Child(w, "Quadrox_Body", root, {});
  body->SetTag("Enemy");
  Draw(body, WalkerBody());
  // The body has a collider and the Enemy tag but gets no hit points here; those sit on the front
  // shins.
  auto* hull = body->AddComponent<BoxCollider>();
  hull->size = {56, 40, 110};
  hull->center = {0, 120, 0};
  move->Quadrox_Obj = body;

  struct Leg {
    const char* name;
    Vec3 hip;
    bool front;
  };
  // The hips are at y 106 in the body's frame, 34 out to either side and 40 ahead of or behind the
  // middle. The names must keep these four spellings, since the assignments at the end of the loop
  // compare against them.
  for (const Leg& leg : {Leg{"FL", {-34, 106, 40}, true}, Leg{"FR", {34, 106, 40}, true},
                         Leg{"BL", {-34, 106, -40}, false}, Leg{"BR", {34, 106, -40}, false}}) {
    const std::string n = leg.name;
    GameObject* hinge = Child(w, n + "_Hinge", body, leg.hip);
    Draw(hinge, WalkerHip());
    // The quarter turn about Y lays the thigh's own Z axis along the body's X, so turning about
    // that Z swings the leg fore and aft. The shin is a child and inherits the turn.
    GameObject* thigh = Child(w, n + "_Thigh", hinge, {}, {0, 90, 0});
    Draw(thigh, WalkerThigh());
    GameObject* shin = Child(w, n + "_Shin", thigh, {0, -48, 0});
    Draw(shin, WalkerShin());
    if (leg.front) {
      // The front shins are the walker's weak points.
      shin->SetTag("Enemy");
      auto* box = shin->AddComponent<BoxCollider>();
      box->size = {14, 60, 14};
      box->center = {0, -30, 0};
      // Each front shin has its own 160 hit points, so damage to one does not wear down the other.
      CountedHp(shin, 160);
    }
    Transform* h = hinge->transform();
    Transform* t = thigh->transform();
    Transform* s = shin->transform();
    if (n == "FL") move->FL_Hinge = h, move->FL_Thigh = t, move->FL_Shin = s;
    if (n == "FR") move->FR_Hinge = h, move->FR_Thigh = t, move->FR_Shin = s;
    if (n == "BL") move->BL_Hinge = h, move->BL_Thigh = t, move->BL_Shin = s;
    if (n == "BR") move->BR_Hinge = h, move->BR_Thigh = t, move->BR_Shin = s;
  }

  GameObject* head = Child(w, "Quadrox_Head", body, {0, 118, 58});
  Draw(head, WalkerHead());
  std::vector<Transform*> muzzles;
  for (int i = 0; i < 2; ++i) {
    GameObject* gun = Child(w, i == 0 ? "Gun1" : "Gun2", head, {i == 0 ? -7.0f : 7.0f, -8, 22});
    Draw(gun, WalkerGun());
    // One unit beyond the barrel's end ring, so bolts start outside the gun's mesh.
    GameObject* tip = Child(w, "Muzzle", gun, {0, 0, 32});
    muzzles.push_back(tip->transform());
    (i == 0 ? move->Gun1 : move->Gun2) = gun->transform();
  }
  // The guns are held by the head, which QuadroxLook steers, while the owner is the walker's root.
  Guns(w, head, root, muzzles, 0.4f);
  auto* look = head->AddComponent<sortie::QuadroxLook>();
  // Well inside the bolt's reach of 1200, so shots fired at this distance can arrive.
  look->shootDistance = 900;
  return root;
}

// [SECTION] tanks, landing craft and the cloud city's craft

GameObject* Tank(World& w) {
  GameObject* root = w.CreateGameObject("Battle Tank");
  root->SetTag("Enemy");
  Draw(root, TankHull());
  auto* box = root->AddComponent<BoxCollider>();
  box->size = {30, 14, 42};
  // Raised by half its height, so the box stands on y 0 like the tracks.
  box->center = {0, 7, 0};
  CountedHp(root, 140);
  Scores(root, 250);
  root->AddComponent<sortie::TankMove>();
  auto* engine = root->AddComponent<platform::AudioSource>();
  engine->clip = kit::Sound(kit::SoundId::EngineLoop);
  engine->loop = true;
  engine->playOnAwake = true;
  engine->spatialBlend = 1.0f;
  engine->volume = 0.5f;
  // The turret is its own object so that AILook can turn it, with its launcher and muzzle, without
  // turning the hull that TankMove drives.
  GameObject* turret = Child(w, "Turret", root, {0, 12, 2});
  Draw(turret, TankTurret());
  GameObject* muzzle = Child(w, "Muzzle", turret, {0, 3, 27});
  Guns(w, turret, root, {muzzle->transform()}, 1.2f);
  // Equal to the farthest a bolt flies: 3 seconds at 400 units a second.
  turret->AddComponent<sortie::AILook>()->shootDistance = 1200;
  return root;
}

// Shared hull, hit points, score and gun of a landing craft. ShuttleMove is added only when the
// caller asks for a craft that lands; otherwise the result has no mover of its own.
GameObject* LandingCraftBody(World& w, const std::string& name, bool lands) {
  GameObject* root = w.CreateGameObject(name);
  root->SetTag("Enemy");
  Draw(root, LandingCraftHull());
  auto* box = root->AddComponent<BoxCollider>();
  box->size = {40, 20, 60};
  CountedHp(root, 200);
  Scores(root, 250);
  GameObject* muzzle = Child(w, "Muzzle", root, {0, -10, 24});
  Guns(w, root, root, {muzzle->transform()}, 1.0f);
  if (lands) {
    auto* shuttle = root->AddComponent<sortie::ShuttleMove>();
    shuttle->donot_over = true;
    shuttle->is_landing_craft = true;
    shuttle->has_boom = true;
    shuttle->MoveSpeed = 60.0f;
  }
  return root;
}

// In space a landing craft group carries one craft that counts under its landing-craft name.
GameObject* LandingGroup(World& w) {
  GameObject* root = w.CreateGameObject("LandingCraft");
  // Mind the space: this asks for the "Landing Craft" template, while the group itself is
  // registered as "LandingCraft". Mixing the two up would make the group try to build itself.
  GameObject* craft = w.Instantiate("Landing Craft", {}, Quat::Identity(), root->transform());
  // If the template cannot be instantiated the group is returned empty.
  if (craft) {
    // There is nothing to land on in space, so the landing script is switched off and AILook aims
    // the craft instead.
    if (auto* shuttle = craft->GetComponent<sortie::ShuttleMove>()) shuttle->SetEnabled(false);
    craft->AddComponent<sortie::AILook>()->shootDistance = 600;
  }
  return root;
}

GameObject* Ace(World& w) {
  GameObject* root = w.CreateGameObject("EnemyAce");
  root->SetTag("Enemy");
  Draw(root, AceFighter());
  auto* body = root->AddComponent<platform::Rigidbody>();
  // The flight code moves the craft, so gravity must not pull it down as well.
  body->SetUseGravity(false);
  root->AddComponent<SphereCollider>()->radius = 8.0f;
  auto* flight = root->AddComponent<sortie::FlightSystem>();
  flight->Speed = 70.0f;
  flight->SpeedMax = 95.0f;
  GameObject* muzzle = Child(w, "Muzzle", root, {0, 0, 10});
  Guns(w, root, root, {muzzle->transform()}, 0.25f);
  auto* ai = root->AddComponent<sortie::AIController>();
  // It hunts the player and comes back when it strays: flying off for good, or dropped for
  // straying, it would leave the cloud city without its ace while holding a place under the cap.
  ai->TargetTag = {"User", "Player"};
  ai->donotDeadtoofar = true;
  ai->DistanceAttack = 500.0f;
  // Uses Hp, not CountedHp, so the rule that only the player can destroy it is not set for the
  // ace.
  Hp(root, 600);
  Scores(root, 500);
  return root;
}

GameObject* EscapingFreighter(World& w) {
  // The freighter gets no collider and no hit points, so it flies through the scene as something
  // to watch and cannot be shot down.
  GameObject* root = w.CreateGameObject("ZephranEscape");
  Draw(root, Freighter());
  auto* mover = root->AddComponent<sortie::ship_move>();
  mover->dir = 2;
  mover->speed = 40.0f;
  return root;
}

GameObject* LastTransport(World& w) {
  // The root is left unturned here; whoever places the transport supplies the rotation that stands
  // it on its tail. It has a collider but no hit points.
  GameObject* root = w.CreateGameObject("TransLast");
  Draw(root, Transport());
  root->AddComponent<BoxCollider>()->size = {26, 20, 90};
  // Turned to stand on its tail, it lifts off along its own forward axis.
  auto* mover = root->AddComponent<sortie::ship_move>();
  mover->dir = 2;
  mover->speed = 6.0f;
  return root;
}

// [SECTION] surface furniture

GameObject* Tower(World& w, GameObject* parent, Vec3 local) {
  // Named as the mission counts it.
  GameObject* t = Child(w, "Laser_Tower(Clone)", parent, local);
  t->SetTag("Enemy");
  Draw(t, LaserTower());
  auto* box = t->AddComponent<BoxCollider>();
  // The box runs from y 0 to 72, just enough to take in the lamp on the cab, whose top is at 71.5.
  box->size = {26, 72, 26};
  box->center = {0, 36, 0};
  CountedHp(t, 200);
  Scores(t, 250);
  // An empty pivot above the cab. AILook turns it towards the target while the tower's mesh stays
  // still, and the muzzle 14 units out lies beyond the cab's half width of 13.
  GameObject* gun = Child(w, "TowerGun", t, {0, 70, 0});
  GameObject* muzzle = Child(w, "Muzzle", gun, {0, 0, 14});
  Guns(w, gun, t, {muzzle->transform()}, 0.8f);
  gun->AddComponent<sortie::AILook>()->shootDistance = 1500;
  return t;
}

// Draws the base and tags it, without a collider. The scale multiplies with that of the parent, so
// a surface that is itself scaled has to pass a reduced value.
GameObject* Base(World& w, GameObject* parent, Vec3 local, float scale = 1.0f) {
  GameObject* b = Child(w, "Base", parent, local);
  b->SetTag("Base");
  b->transform()->SetLocalScale({scale, scale, scale});
  Draw(b, RebelBase());
  return b;
}

GameObject* Ground(World& w, GameObject* parent, Vec3 local, MeshRef mesh, kit::GroundKind kind) {
  GameObject* g = Child(w, "Ground", parent, local);
  Draw(g, std::move(mesh), kit::GroundMaterial(kind));
  return g;
}

// [SECTION] surfaces

GameObject* FrimmalSurfaceRoot(World& w) {
  GameObject* root = w.CreateGameObject("FrimmalSurface");
  Ground(w, root, {5800, -318, 1000}, IceGround(), kit::GroundKind::Snow);
  // A box 20 thick centred at -330 has its top at -320, two units under the origin of the ice
  // mesh.
  Floor(w, root, {5800, -330, 1000}, {8000, 20, 8000});
  // The box is 7000 wide over a ground of 8000, so a craft passes out of it before it reaches the
  // edge of the mesh.
  Volume(w, root, "ExitFrimmal", {5800, 300, 800}, {7000, 1800, 7000});
  Base(w, root, {6100, -318, 3500});
  auto* script = root->AddComponent<sortie::FrimmalEnemies>();
  script->FrimmalSurface = root;
  // These are template names, not objects, so they must stay equal to the names registered at the
  // end.
  script->EnemyQuadrox = "Quadrox";
  script->TransLast = "TransLast";
  return root;
}

GameObject* TaviskSurfaceRoot(World& w) {
  GameObject* root = w.CreateGameObject("TaviskSurface");
  // The forest mesh is shifted by 250 in X, which moves its treeless clearing to x -200 to 1200 on
  // this surface. The generator at z 1100 lies beyond the clearing's end at 900.
  Ground(w, root, {250, 60, 0}, ForestGround(), kit::GroundKind::Rock);
  Floor(w, root, {250, 48, 0}, {6000, 20, 6000});
  Volume(w, root, "ExitTavisk", {250, 600, 0}, {5600, 1500, 5600});
  Base(w, root, {300, 60, -1700});

  GameObject* bunker = Child(w, "Bunker", root, {-500, 60, 1100});
  bunker->SetTag("Enemy");
  Draw(bunker, Bunker());
  auto* bbox = bunker->AddComponent<BoxCollider>();
  bbox->size = {120, 40, 80};
  bbox->center = {0, 20, 0};
  CountedHp(bunker, 400);
  // The bunker's death component is given the surface root, the same object that holds the
  // TaviskEnemies script and its links to bunker, generator and dome.
  auto* bunkerDead = Scores(bunker, 500);
  bunkerDead->isBunker = true;
  bunkerDead->Tavisk_Obj = root;

  GameObject* shieldG = Child(w, "ShieldG(Clone)", root, {800, 60, 1100});
  shieldG->SetTag("Enemy");
  Draw(shieldG, ShieldGenerator());
  auto* sbox = shieldG->AddComponent<BoxCollider>();
  sbox->size = {80, 80, 80};
  sbox->center = {0, 40, 0};
  CountedHp(shieldG, 400);
  Scores(shieldG, 500);
  // The dome keeps bolts off the generator until the bunker that powers it falls.
  GameObject* dome = Child(w, "ShieldSphere", shieldG, {0, 20, 0});
  // Scales the unit sphere to a radius of 130. From its centre the farthest corner of the
  // generator's box is about 82 away, so the dome encloses it fully.
  dome->transform()->SetLocalScale({130, 130, 130});
  Draw(dome, ShieldDome(), kit::ShieldMaterial(kit::Glow::Blue));
  // Radius 1 before scaling, so the collider matches the drawn dome. It is solid, not a trigger,
  // and the dome has no hit points, so shooting at it does not wear it down.
  dome->AddComponent<SphereCollider>()->radius = 1.0f;

  auto* script = root->AddComponent<sortie::TaviskEnemies>();
  script->TaviskSurface = root;
  script->EnemyQuadrox = "Quadrox";
  script->Bunker = bunker;
  script->ShieldG = shieldG;
  script->ShieldSphere = dome;
  return root;
}

GameObject* CloudySurfaceRoot(World& w) {
  GameObject* root = w.CreateGameObject("CloudySurface");
  Ground(w, root, {0, -700, 0}, CloudSea(), kit::GroundKind::Sand);
  Floor(w, root, {0, -690, 0}, {9000, 20, 9000});
  Volume(w, root, "ExitCloudy", {0, 0, 0}, {7000, 2200, 7000});
  // Platform origins. Turrets are placed from this list too, so moving a platform takes its
  // turrets along; the rebel base is not tied to it and must be moved by hand.
  const Vec3 cities[] = {Vec3{0, -200, 600}, Vec3{900, -120, 900}, Vec3{-800, -260, 300}, Vec3{400, -320, -900},
                         Vec3{-1400, -180, 1500}};
  for (Vec3 p : cities) {
    GameObject* city = Child(w, "CloudCity", root, p);
    Draw(city, CloudPlatform());
    auto* box = city->AddComponent<BoxCollider>();
    // The solid slab reaches 50 above and below the platform's origin. The towers that rise higher
    // are drawn but do not collide.
    box->size = {440, 100, 440};
    city->SetTag("Scene");
  }
  // The city's guns: the turrets the attack on the cloud city counts.
  for (size_t i = 0; i < kCloudTurrets; ++i) {
    // The remainder walks round the five platforms. Turrets 0 to 4 take one platform each, and
    // turret 5 returns to the first.
    const Vec3 p = cities[i % std::size(cities)];
    // The second round uses the opposite corner, so the sixth turret does not land on the first.
    // At 150 by 150 a turret is about 212 from the centre, still on the deck of radius 220.
    const float corner = i < std::size(cities) ? 150.0f : -150.0f;
    GameObject* gun = capital::Turret(w, root, "Pyrelance(Clone)", p + Vec3{corner, 50, corner}, 150, 900,
                                      kit::Family(kit::Side::Drekk));
    // The turret comes from the capital ship parts with its own DamageManager, so the rule that
    // CountedHp would set is added afterwards.
    gun->GetComponent<sortie::DamageManager>()->onlyplayercankill = true;
  }
  // The first platform's origin is at y -200 and its deck is 12 high, so -186 puts the base just
  // above the deck.
  Base(w, root, {0, -186, 600}, 0.6f);
  auto* script = root->AddComponent<sortie::CloudyEnemies>();
  script->CloudySurface = root;
  script->EnemyAce = "EnemyAce";
  script->ZephranEscape = "ZephranEscape";
  return root;
}

GameObject* OssalySurfaceRoot(World& w) {
  GameObject* root = w.CreateGameObject("OssalySurface");
  // Laid out in the surface's small local units; the scale makes it a valley 17000 across.
  // The ground lies where the tanks are placed and where the landing craft set down.
  Ground(w, root, {8, kOssalyGround, -6}, OssalyGround(), kit::GroundKind::Sand);
  // Half the thickness of 0.05 is taken off the height, so the top of the floor lies exactly at
  // kOssalyGround. Scaled by 400 the box is 20 units thick.
  Floor(w, root, {8, kOssalyGround - 0.025f, -6}, {44, 0.05f, 44});
  Volume(w, root, "ExitOssaly", {8, 1, -6}, {40, 6, 40});
  // The factor undoes the surface's scale and doubles the base: 2 / 400 = 0.005, which times 400
  // gives a base of twice its normal size.
  Base(w, root, {8, kOssalyGround, 4}, 1.0f / kOssalyScale * 2.0f);
  // The children were placed in local coordinates, so setting the scale last still stretches the
  // whole layout, colliders included. The exit box of 40 by 6 by 40 becomes 16000 by 2400 by
  // 16000.
  root->transform()->SetLocalScale({kOssalyScale, kOssalyScale, kOssalyScale});
  auto* script = root->AddComponent<sortie::Ossalynemies>();
  script->OssalySurface = root;
  script->EnemyLanding = "Landing Craft";
  script->EnemyTank = "Battle Tank";
  return root;
}

// One builder for both stations. They differ in plating, deck height, the tag of the exit volume
// and the number of towers, and the second alone has the tunnel mouth.
GameObject* StationSurface(World& w, const std::string& name, bool second) {
  GameObject* root = w.CreateGameObject(name);
  if (!second) {
    Ground(w, root, {5177, -320, 800}, StationPlating(1), kit::GroundKind::Deck);
    Floor(w, root, {5177, -322, 800}, {7000, 4, 7000});
    Volume(w, root, "Exit", {5177, 300, 800}, {7000, 1600, 7000});
    // The deck lies at -320 and the towers at -312, on top of the 8 high panels. The second
    // station's deck is at 0, so its towers stand at 8.
    for (Vec3 p : {Vec3{4600, -312, 600}, Vec3{5600, -312, 400}, Vec3{5000, -312, 1500}, Vec3{6000, -312, 1800},
                   Vec3{4200, -312, 2200}})
      Tower(w, root, p);
  } else {
    Ground(w, root, {925, 0, 4500}, StationPlating(2), kit::GroundKind::Deck);
    Floor(w, root, {925, -2, 4500}, {7000, 4, 7000});
    Volume(w, root, "ExitVoidmoonII", {925, 500, 4500}, {7000, 1600, 7000});
    for (Vec3 p : {Vec3{400, 8, 4200}, Vec3{1400, 8, 4100}, Vec3{700, 8, 3400}, Vec3{1700, 8, 3000},
                   Vec3{200, 8, 2800}, Vec3{1200, 8, 2300}, Vec3{-300, 8, 3600}, Vec3{2100, 8, 3800}})
      Tower(w, root, p);
    // The tunnel mouth: a dark pit in the plating with its volume inside.
    // Ahead of the start point, so a craft dives in heading the way the shaft runs from where the
    // entry puts it: toward the reactor and the way out.
    GameObject* mouth = Child(w, "TunnelMouth", root, kTunnelMouth + Vec3{0, 2, 0});
    Draw(mouth, TunnelDoor(), kit::FlatMaterial());
    mouth->transform()->SetLocalEulerAngles({90, 0, 0});
    // Doubling the 120 door plate gives 240, the same footprint as the tunnel volume below.
    mouth->transform()->SetLocalScale({2, 2, 2});
    // The volume reaches from 10 below the deck to 70 above it, so a diving craft enters the
    // trigger before it strikes the solid floor at y 0.
    Volume(w, root, "VMII_Tunnel", kTunnelMouth + Vec3{0, 30, 0}, {240, 80, 240});
  }
  return root;
}

GameObject* Shaft(World& w) {
  GameObject* root = w.CreateGameObject("VMII_Shaft");
  Draw(root, TunnelShaft());
  // Four solid walls with the centres and sizes of the TunnelShaft mesh. Both ends are left open,
  // and the Scene tag makes touching a wall count as a crash.
  for (auto [center, size] : {std::pair{Vec3{0, -65, -400}, Vec3{140, 10, 4000}}, std::pair{Vec3{0, 65, -400}, Vec3{140, 10, 4000}},
                              std::pair{Vec3{-65, 0, -400}, Vec3{10, 120, 4000}}, std::pair{Vec3{65, 0, -400}, Vec3{10, 120, 4000}}}) {
    GameObject* wall = Child(w, "Wall", root, center);
    wall->SetTag("Scene");
    wall->AddComponent<BoxCollider>()->size = size;
  }
  auto* tunnel = root->AddComponent<sortie::VMII_Tunnel>();
  std::vector<GameObject*> doors;
  // Only the last door, before the way out, is shut; the others stand open in the walls.
  for (int i = 0; i < 5; ++i) {
    const bool shut = i == 0;
    // Door1 is the shut one and stands farthest along the shaft, at z 1100. The others follow at
    // -1100, -500, 100 and 700, so door numbers do not run in the order of flight.
    const float z = shut ? 1100.0f : -1700.0f + 600.0f * static_cast<float>(i);
    // An open door is raised by 100 and spans y 40 to 160. Its lower 20 units still show under the
    // ceiling at 60, but it has no collider, so it does not block the way.
    GameObject* door = Child(w, "Door" + std::to_string(i + 1), root, {0, shut ? 0.0f : 100.0f, z});
    Draw(door, TunnelDoor());
    if (shut) {
      door->SetTag("Scene");
      door->AddComponent<BoxCollider>()->size = {120, 120, 6};
    }
    doors.push_back(door);
  }
  tunnel->Door1 = doors[0];
  tunnel->Door2 = doors[1];
  tunnel->Door3 = doors[2];
  tunnel->Door4 = doors[3];
  tunnel->Door5 = doors[4];
  // With radius 22 at height 36 the reactor fills y 14 to 58, close under the ceiling. That leaves
  // 74 units of free height below it to fly through.
  GameObject* reactor = Child(w, "Reactor", root, {0, 36, -1300});
  reactor->SetTag("Enemy");
  Draw(reactor, Reactor(), kit::HullMaterial());
  reactor->AddComponent<SphereCollider>()->radius = 22.0f;
  CountedHp(reactor, 300);
  auto* dead = Scores(reactor, 500);
  // An empty marker object at the reactor's centre, passed on to the death component below.
  GameObject* core = Child(w, "ReactorCore", reactor, {});
  dead->VMIIReactor = true;
  dead->VMII_Reactor = core;
  // Fills the bore from z 1470 to 1530, behind the shut door and ahead of the open end at 1600, so
  // a craft cannot leave that way without crossing it.
  GameObject* exit = Volume(w, root, "ExitVMII_Tunnel", {0, 0, 1500}, {120, 120, 60});
  tunnel->ExitObj = exit;
  tunnel->Tunnel_Main = root;
  return root;
}

// [SECTION] seen from space

GameObject* Planet(World& w, const std::string& name, kit::PlanetKind kind, float radius, unsigned seed,
                   const std::string& zoneTag, float volume) {
  // The globe and air are drawn without colliders; the zone volume is the one thing a craft can
  // meet. Its radius must exceed the globe's, as with 1700 around a globe of 1400.
  GameObject* root = w.CreateGameObject(name);
  root->AddComponent<ZoneSkyBinder>();
  GameObject* globe = Child(w, "Globe", root, {});
  Draw(globe, PlanetMesh(static_cast<int>(kind), radius, seed), kit::PlanetMaterial(kind));
  GameObject* air = Child(w, "Atmosphere", root, {});
  Draw(air, AtmosphereMesh(radius), kit::AtmosphereMaterial(kind));
  // Wider than the globe, so a craft flying at the planet meets the volume before the ground.
  SphereVolume(w, root, zoneTag, volume);
  return root;
}

GameObject* Station(World& w, const std::string& name, bool second, bool shielded) {
  GameObject* root = w.CreateGameObject(name);
  root->AddComponent<ZoneSkyBinder>();
  const float radius = second ? 1300.0f : 1200.0f;
  GameObject* hull = Child(w, "Hull", root, {});
  Draw(hull, BattleStation(radius, second));
  // A shielded station gets a solid sphere in place of the entry volume, so there is no way down
  // to its surface. For the second station the shield's radius is 1300 * 1.25 = 1625.
  if (shielded) {
    GameObject* shield = Child(w, "StationShield", root, {});
    Draw(shield, StationShield(radius * 1.25f), kit::ShieldMaterial(kit::Glow::Green));
    shield->AddComponent<SphereCollider>()->radius = radius * 1.25f;
  } else {
    SphereVolume(w, root, second ? "VoidmoonII" : "Voidmoon", second ? kVoidmoonIIVolume : kVoidmoonVolume);
  }
  return root;
}

GameObject* StationPlane(World& w) {
  GameObject* root = w.CreateGameObject("VoidmoonPlane");
  Draw(root, StationScenery());
  // A slight roll so the slab does not look level. It has no collider and no script and serves as
  // a backdrop.
  root->transform()->SetLocalEulerAngles({0, 0, 12});
  return root;
}

}  // namespace

// [SECTION] public

platform::SkyMaterialRef DefaultSkybox() {
  // Made on the first call and kept, so later calls return the same material. The other two skies
  // work the same way.
  static const auto sky = MakeSky("default_skybox", {0.36f, 0.58f, 0.86f, 1}, {0.86f, 0.92f, 0.98f, 1},
                                  {0.80f, 0.86f, 0.92f, 1}, {0.4f, 0.5f, 0.8f}, {1.0f, 0.98f, 0.92f, 1});
  return sky;
}

platform::SkyMaterialRef CloudCitySkybox() {
  static const auto sky = MakeSky("cloudcity_skybox", {0.55f, 0.42f, 0.68f, 1}, {1.0f, 0.70f, 0.46f, 1},
                                  {0.96f, 0.62f, 0.50f, 1}, {-0.5f, 0.15f, 0.8f}, {1.0f, 0.80f, 0.50f, 1});
  return sky;
}

platform::SkyMaterialRef OssalySkybox() {
  static const auto sky = MakeSky("ossaly_skybox", {0.12f, 0.30f, 0.28f, 1}, {0.56f, 0.70f, 0.52f, 1},
                                  {0.30f, 0.36f, 0.24f, 1}, {0.2f, 0.6f, -0.7f}, {0.95f, 1.0f, 0.80f, 1});
  return sky;
}

void PrepareSurfaceFor(std::string_view placed) {
  auto walkers = [] {
    // The returned meshes are dropped on purpose: the calls are made so that the named meshes
    // exist before a walker is spawned.
    for (auto part : {WalkerBody, WalkerHead, WalkerGun, WalkerHip, WalkerThigh, WalkerShin}) part();
    GroundBolt();
  };
  // The names are those of the planets and stations seen from space, not of the surfaces. When a
  // surface gains a new mesh, add it to its branch here, with the same arguments that the surface
  // builder uses.
  if (placed == "planetFrimmal") {
    IceGround();
    RebelBase();
    walkers();
    Transport();
  } else if (placed == "Tavisk") {
    ForestGround();
    RebelBase();
    Bunker();
    ShieldGenerator();
    ShieldDome();
    walkers();
  } else if (placed == "planetCloudy") {
    CloudSea();
    CloudPlatform();
    capital::TurretMesh(kit::Family(kit::Side::Drekk));
    RebelBase();
    AceFighter();
    Freighter();
  } else if (placed == "PlaneOssaly") {
    OssalyGround();
    RebelBase();
    TankHull();
    TankTurret();
    LandingCraftHull();
  } else if (placed == "Voidmoon") {
    StationPlating(1);
    LaserTower();
  } else if (placed == "Voidmoon2" || placed == "Voidmoon2_NoShield") {
    StationPlating(2);
    LaserTower();
    TunnelDoor();
    TunnelShaft();
    Reactor();
  }
}

// Stores builders under their names and creates no objects, so the order of the calls does not
// matter even where one template instantiates another.
void RegisterGroundContent() {
  using platform::templates::Register;
  Register("GroundBolt", Bolt);
  Register("Quadrox", Walker);
  Register("Battle Tank", Tank);
  Register("Landing Craft", [](World& w) { return LandingCraftBody(w, "Landing Craft", true); });
  Register("LandingCraft", LandingGroup);
  Register("EnemyAce", Ace);
  Register("ZephranEscape", EscapingFreighter);
  Register("TransLast", LastTransport);

  Register("FrimmalSurface", FrimmalSurfaceRoot);
  Register("TaviskSurface", TaviskSurfaceRoot);
  Register("CloudySurface", CloudySurfaceRoot);
  Register("OssalySurface", OssalySurfaceRoot);
  // The lambdas here and below fix the extra arguments, because a registered builder takes the
  // world and nothing else.
  Register("VoidmoonSurface", [](World& w) { return StationSurface(w, "VoidmoonSurface", false); });
  Register("VoidmoonIISurface", [](World& w) { return StationSurface(w, "VoidmoonIISurface", true); });
  Register("VMII_Shaft", Shaft);

  // The name is written twice, once as the template and once as the object's own name. It must
  // also match the string PrepareSurfaceFor tests for.
  Register("planetFrimmal", [](World& w) {
    return Planet(w, "planetFrimmal", kit::PlanetKind::Ice, 1400.0f, 7, "Frimmal", kFrimmalVolume);
  });
  Register("planetCloudy", [](World& w) {
    return Planet(w, "planetCloudy", kit::PlanetKind::Gas, 1400.0f, 9, "Cloudy", kCloudyVolume);
  });
  Register("Tavisk", [](World& w) {
    return Planet(w, "Tavisk", kit::PlanetKind::Forest, 900.0f, 13, "Tavisk", kTaviskVolume);
  });
  Register("PlaneOssaly", [](World& w) {
    return Planet(w, "PlaneOssaly", kit::PlanetKind::Desert, 1500.0f, 17, "Ossaly", kOssalyVolume);
  });
  Register("Voidmoon", [](World& w) { return Station(w, "Voidmoon", false, false); });
  // The shielded and the open form of the second station are separate templates, so changing from
  // one to the other means placing a different object.
  Register("Voidmoon2", [](World& w) { return Station(w, "Voidmoon2", true, true); });
  Register("Voidmoon2_NoShield", [](World& w) { return Station(w, "Voidmoon2_NoShield", true, false); });
  Register("VoidmoonPlane", StationPlane);
}

}  // namespace content::ground

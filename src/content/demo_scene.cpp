/*
 * Registers two scenes that share one set of meshes, materials and synthesised sounds, baked by
 * the first call to Assets. The builders create game objects and hang behaviours on them; from
 * then on the components' Update, LateUpdate and OnGUI run the scene. Ships move in Update and
 * spawn bolts, which fly until their life runs out or wrap around an arena, while the camera and
 * the planet's rim adjust in LateUpdate. The world's time scale carries the pause: motion follows
 * deltaTime, but the chase camera and the frame counter use unscaledDeltaTime.
 */
#include "content/demo_scene.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "content/demo_meshes.h"
#include "platform/audio/audio_source.h"
#include "platform/gui/ui_elements.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"

namespace content {

using namespace platform;

namespace {

// [SECTION] shared assets of the demo

struct DemoAssets {
  // One copy of each mesh serves the whole scene; the 300 ships of the bench draw from two hulls
  // and one nozzle mesh. The colours of a side are baked into its hull mesh, which is why both
  // hulls can share one white material.
  MeshRef playerHull, enemyHull, nozzles, bolt, planet, halo, sunHalo, asteroid;
  MaterialRef hull, nozzleWarm, boltRed, boltGreen, planetSurface, atmosphere, sunGlow, rock;
  AudioClipRef laser, hum, click;
};

// Samples f at t = i / rate, so t starts at 0 and stays below the full length: one second at 44100
// Hz gives 44100 samples, the last at 44099/44100 s. f is a plain function pointer, so a lambda
// passed here must not capture anything.
std::vector<float> Synth(float seconds, int rate, float (*f)(float t, float len)) {
  std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < s.size(); ++i) s[i] = f(static_cast<float>(i) / static_cast<float>(rate), seconds);
  return s;
}

// Each call makes a new Material. Settings without a parameter keep their defaults, so Assets sets
// doubleSided on the result itself.
MaterialRef MakeMaterial(const char* name, Color base, Color emissive, BlendMode blend, bool unlit) {
  auto m = std::make_shared<Material>();
  m->name = name;
  m->baseColor = base;
  m->emissive = emissive;
  m->blend = blend;
  m->unlit = unlit;
  return m;
}

const DemoAssets& Assets() {
  // Built by the first caller; the language makes a second thread wait here until the lambda has
  // returned. The result is const and lives until the program ends, so references to it can be
  // kept.
  static const DemoAssets a = [] {
    DemoAssets d;
    d.playerHull = demo::Fighter(demo::PlayerLivery());
    d.enemyHull = demo::Fighter(demo::EnemyLivery());
    d.nozzles = demo::FighterNozzles();
    d.bolt = demo::Bolt();
    d.planet = demo::Planet(3, 7);
    // The middle radius is exactly 1 because FaceCamera scales the ring to the planet's outline,
    // which puts the brightest circle on that outline. With 0.75 lopsided the dark side keeps a
    // quarter of the brightness.
    d.halo = demo::HaloRing(0.93f, 1.0f, 1.16f, {0.38f, 0.66f, 1.0f, 1.0f}, 96, 0.75f);
    d.sunHalo = demo::HaloRing(0.0f, 0.12f, 1.0f, {1.0f, 0.82f, 0.55f, 1.0f}, 48, 0.0f);
    d.asteroid = demo::Asteroid(3);
    d.hull = MakeMaterial("demo_hull", Color::White(), Color::Clear(), BlendMode::Opaque, false);
    d.nozzleWarm = MakeMaterial("demo_nozzle", {1.0f, 0.55f, 0.25f, 1}, {1.0f, 0.45f, 0.2f, 0.8f}, BlendMode::Opaque, true);
    d.boltRed = MakeMaterial("demo_bolt_red", {1.0f, 0.35f, 0.2f, 1}, {1.0f, 0.3f, 0.15f, 3.0f}, BlendMode::Additive, true);
    d.boltGreen = MakeMaterial("demo_bolt_green", {0.4f, 1.0f, 0.3f, 1}, {0.3f, 1.0f, 0.2f, 3.0f}, BlendMode::Additive, true);
    d.planetSurface = MakeMaterial("demo_planet", Color::White(), Color::Clear(), BlendMode::Opaque, false);
    d.atmosphere = MakeMaterial("demo_atmosphere", Color::White(), Color::Clear(), BlendMode::Additive, true);
    d.atmosphere->doubleSided = true;
    d.sunGlow = MakeMaterial("demo_sun", {1.6f, 1.4f, 1.1f, 1}, Color::Clear(), BlendMode::Additive, true);
    d.sunGlow->doubleSided = true;
    d.rock = MakeMaterial("demo_rock", Color::White(), Color::Clear(), BlendMode::Opaque, false);

    constexpr int kRate = 44100;
    d.laser = std::make_shared<AudioClip>("demo_laser", kRate, Synth(0.18f, kRate, [](float t, float len) {
      // f starts at 1700 + 260 = 1960 and has dropped to about 397 by 0.18 s, which gives the
      // falling chirp.
      float f = 1700.0f * std::exp(-t * 14.0f) + 260.0f;
      // The linear factor reaches zero at t = len, so the sound ends without a step that the
      // exponential alone would leave.
      float env = std::exp(-t * 18.0f) * (1.0f - t / len);
      return 0.45f * env * std::sin(2.0f * kPi * f * t + 2.0f * std::sin(2.0f * kPi * 90.0f * t));
    }));
    // One second holds whole periods of 55 Hz and 82.5 Hz, so the hum loops without a click.
    d.hum = std::make_shared<AudioClip>("demo_hum", kRate, Synth(1.0f, kRate, [](float t, float) {
      // The bracket runs from -0.5 up to 0.5 in each period, so saw covers -1 to 1 at 55 Hz.
      float saw = 2.0f * (t * 55.0f - std::floor(t * 55.0f + 0.5f));
      // The 4 Hz term swings the saw's level between 0.4 and 1.0. The two parts together stay
      // within 0.18 + 0.08 = 0.26.
      return 0.18f * saw * (0.7f + 0.3f * std::sin(2.0f * kPi * 4.0f * t)) + 0.08f * std::sin(2.0f * kPi * 82.5f * t);
    }));
    d.click = std::make_shared<AudioClip>("demo_click", kRate, Synth(0.04f, kRate, [](float t, float) {
      // The decay is down to about 0.004 at 0.04 s, so cutting the clip there is not heard as a
      // second click.
      return 0.5f * std::exp(-t * 120.0f) * std::sin(2.0f * kPi * 2200.0f * t);
    }));
    return d;
  }();
  return a;
}

// [SECTION] behaviours

/// A bolt flying straight; in the bench it wraps around the arena instead of dying.
class DemoBolt final : public Component {
 public:
  float speed = 220.0f;
  // Seconds left, counted down only when wrap is off. A player bolt at 260 units per second covers
  // about 364 units in 1.4 s.
  float life = 1.4f;
  bool wrap = false;
  Vec3 arenaCenter;
  float arenaRadius = 700.0f;
  void Update() override {
    Transform* t = transform();
    t->Translate(Vec3::Forward() * (speed * time().deltaTime));
    if (wrap) {
      Vec3 d = t->position() - arenaCenter;
      if (d.SqrMagnitude() > arenaRadius * arenaRadius) {
        // Mirrors the bolt through the centre and keeps its heading, so it crosses the arena
        // again. The 0.98 puts it back inside: 625 units out with a radius of 620 becomes 612.5 on
        // the far side, so the test does not fire again at once.
        t->SetPosition(arenaCenter - d * 0.98f);
        // Without this the trail would draw a streak right across the arena, from the old place to
        // the new one.
        if (auto* trail = GetComponent<TrailRenderer>()) trail->Clear();
      }
      return;
    }
    life -= time().deltaTime;
    if (life <= 0.0f) world()->Destroy(gameObject());
  }
};

// Adds the DemoBolt with its default life and no wrapping; a caller that wants other behaviour
// changes the component on the returned object, as BuildBench does.
GameObject* SpawnBolt(World& w, Vec3 pos, Quat rot, bool player, float speed, bool withTrail = true) {
  const DemoAssets& a = Assets();
  GameObject* o = w.CreateGameObject("Bolt");
  o->transform()->SetPosition(pos);
  o->transform()->SetRotation(rot);
  // The mesh is 1 long and 0.1 wide, so a bolt shows as 6 by 0.3 units.
  o->transform()->SetLocalScale({3.0f, 3.0f, 6.0f});
  o->AddComponent<MeshRenderer>(a.bolt, player ? a.boltRed : a.boltGreen);
  if (withTrail) {
    auto* tr = o->AddComponent<TrailRenderer>();
    // At 260 units per second a tail of 0.09 s is about 23 units long.
    tr->trailTime = 0.09f;
    tr->startWidth = 0.8f;
    tr->endWidth = 0.0f;
    tr->minVertexDistance = 6.0f;
    tr->startColor = player ? Color{1.0f, 0.45f, 0.25f, 0.9f} : Color{0.4f, 1.0f, 0.35f, 0.9f};
    tr->endColor = player ? Color{1.0f, 0.2f, 0.1f, 0.0f} : Color{0.2f, 1.0f, 0.2f, 0.0f};
  }
  auto* b = o->AddComponent<DemoBolt>();
  b->speed = speed;
  return o;
}

/// A fighter: steered by the player (keys, stick, mouse drag) or circling on its own.
class DemoShip final : public Component {
 public:
  bool player = false;
  float speed = 40.0f;
  float turnRate = 22.0f;   // autopilot yaw, degrees per second
  // Runs the autopilot's slow pitching, one swing in about 9 s. Different start values keep ships
  // from nodding in step.
  float phase = 0.0f;
  float fireInterval = 0.0f;  // autopilot shots; 0 never fires
  void Update() override {
    float dt = time().deltaTime;
    // While the game is paused the time step is zero, so steering, cooldown and shots all stand
    // still.
    if (dt <= 0.0f) return;
    Transform* t = transform();
    if (player) Steer(dt);
    else {
      phase += dt;
      t->Rotate(Vec3{std::sin(phase * 0.7f) * 6.0f * dt, turnRate * dt, 0.0f}, Space::World);
      // Eases toward a lean into the turn: a turn rate of 20 aims for -18 degrees of roll.
      bank_ = Lerp(bank_, -turnRate * 0.9f, dt * 2.0f);
    }
    // The visible roll lives on the child hull so steering stays in the flight frame.
    if (t->childCount() > 0) t->GetChild(0)->SetLocalEulerAngles({0, 0, bank_});
    t->Translate(Vec3::Forward() * (speed * dt));
    // The player's ship leaves fireInterval at 0, since Steer runs down the same cooldown_; with
    // both active it would count twice per frame.
    if (fireInterval > 0.0f) {
      cooldown_ -= dt;
      if (cooldown_ <= 0.0f) {
        cooldown_ = fireInterval;
        Fire();
      }
    }
  }
  void Fire() {
    const DemoAssets& a = Assets();
    Transform* t = transform();
    for (float side : {-1.0f, 1.0f}) {
      // Uses the flight frame, not the banked hull, so the muzzles stay level with the steering
      // while the visible ship rolls.
      Vec3 muzzle = t->TransformPoint({side * 3.2f, -0.1f, 1.0f});
      // The ship's own speed is added so that bolts leave it at 220 units per second however fast
      // it flies.
      SpawnBolt(*world(), muzzle, t->rotation(), player, speed + 220.0f);
    }
    world()->audio.PlayClipAtPoint(a.laser, t->position(), player ? 0.6f : 0.35f);
  }

 private:
  void Steer(float dt) {
    Input& in = input();
    float h = in.GetAxis("Horizontal"), v = in.GetAxis("Vertical");
    // Dragging the mouse (finger 0) steers like a stick, from where the press began.
    for (const Touch& touch : in.touches()) {
      if (touch.fingerId != 0) continue;
      // The first frame of a press just records the start and adds no deflection. Later frames
      // measure from there, and 120 units of drag are full stick: 60 to the right adds 0.5 to h.
      if (touch.phase == TouchPhase::Began) dragStart_ = touch.position;
      else if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) {
        Vec2 d = (touch.position - dragStart_) / 120.0f;
        h = Clamp(h + d.x, -1.0f, 1.0f);
        v = Clamp(v + d.y, -1.0f, 1.0f);
      }
    }
    Transform* t = transform();
    // Turning about the ship's own axes lets pitch and yaw build on the current attitude, so a
    // full loop is possible. The sign on v makes positive input raise the nose.
    t->Rotate(Vec3{-v * 55.0f * dt, h * 70.0f * dt, 0.0f}, Space::Self);
    bank_ = Lerp(bank_, -h * 35.0f, dt * 4.0f);
    // Faster wins when both keys are held. From the cruising 40 it takes about 0.83 s to reach 90,
    // and letting go drifts back to 40 at half that rate.
    if (in.GetKey(Key::Z) || in.GetButton("XBox_LB")) speed = MoveTowards(speed, 90.0f, 60.0f * dt);
    else if (in.GetKey(Key::X) || in.GetButton("XBox_RB")) speed = MoveTowards(speed, 15.0f, 60.0f * dt);
    else speed = MoveTowards(speed, 40.0f, 30.0f * dt);
    bool firing = in.GetButton("Fire") || in.GetButton("XBox_A");
    // Until the player touches anything the ship shows off with a burst now and then.
    if (firing || h != 0.0f || v != 0.0f || in.touchCount() > 0) attract_ = false;
    // Keeps falling below zero while no shot is fired, so the next press fires at once instead of
    // waiting out an interval.
    cooldown_ -= dt;
    if ((firing || attract_) && cooldown_ <= 0.0f) {
      cooldown_ = attract_ ? 0.45f : 0.14f;
      Fire();
    }
  }
  float bank_ = 0.0f;
  float cooldown_ = 0.3f;
  // Cleared by the first input and not set again, so the bursts end for the rest of this ship's
  // life.
  bool attract_ = true;
  Vec2 dragStart_;
};

/// Follows a target from behind and above; C (or the pad's X) switches to a wide side view.
class ChaseCamera final : public Component {
 public:
  Ref<GameObject> target;
  void LateUpdate() override {
    GameObject* tg = target.Get();
    // With no target left the camera stays where it is.
    if (!tg) return;
    if (input().GetKeyDown(Key::C) || input().GetButtonDown("XBox_X")) wide_ = !wide_;
    Transform* tt = tg->transform();
    Vec3 offset = wide_ ? Vec3{-22.0f, 6.0f, 8.0f} : Vec3{0.0f, 4.2f, -13.5f};
    Vec3 want = tt->TransformPoint(offset);
    Transform* t = transform();
    // Closes this share of the gap each frame, a tenth at 60 frames per second. Unscaled time lets
    // the camera settle, and switch views, during a pause.
    float k = Clamp01(time().unscaledDeltaTime * 6.0f);
    if (!placed_) {
      // The first frame jumps straight to the wanted place, so the scene does not open with a
      // glide from the spawn point.
      k = 1.0f;
      placed_ = true;
    }
    t->SetPosition(Vec3::Lerp(t->position(), want, k));
    Vec3 look = tt->TransformPoint({0.0f, 1.5f, wide_ ? 4.0f : 12.0f});
    // Needs the position set above, as the view direction is measured from the new place. The
    // target's up vector tilts the horizon with the flight frame but leaves out the visual bank,
    // which sits on the child hull.
    t->SetRotation(Quat::Slerp(t->rotation(), Quat::LookRotation(look - t->position(), tt->up()), k));
  }

 private:
  bool wide_ = false;
  bool placed_ = false;
};

/// Keeps a flat halo turned to the main camera and sized to a sphere's silhouette: an atmosphere rim.
class FaceCamera final : public Component {
 public:
  Ref<GameObject> sphere;
  // World radius of the sphere; it is not read from the object, so it has to match that object's
  // scale.
  float radius = 1.0f;
  void LateUpdate() override {
    Camera* cam = Camera::Main(*world());
    GameObject* s = sphere.Get();
    if (!cam || !s) return;
    Vec3 c = s->transform()->position(), eye = cam->transform()->position();
    Vec3 d = c - eye;
    float dist = d.Magnitude();
    // Closer in, the square root below would near zero and the ring's plane would reach the eye.
    // The ring then keeps its last pose.
    if (dist <= radius * 1.05f) return;
    Vec3 dir = d / dist;
    // In front of the sphere, scaled down so it still frames the silhouette.
    float front = radius * 1.02f;
    // A sphere's outline is wider than its radius when seen from nearby. With radius 900 and dist
    // 1500 the root is 1200 and silhouette is 1125; the ring stands 918 in front of the centre, so
    // scale is 1125 * 582 / 1500 = 436.5.
    float silhouette = radius * dist / std::sqrt(dist * dist - radius * radius);
    float scale = silhouette * (dist - front) / dist;
    // The ring's bright side (local +Y) turns toward the sun as seen from the camera.
    Vec3 up = cam->transform()->up();
    // Looked up once and kept; while no light exists the search repeats each frame.
    if (!sun_) sun_ = world()->FindObjectOfType<Light>();
    if (Light* sun = sun_.Get()) {
      Vec3 toSun = -sun->transform()->forward();
      // Removes the part of toSun that lies along the view, leaving the direction within the
      // ring's plane. If the sun is almost straight ahead or behind, nothing usable remains and
      // the camera's up is kept.
      Vec3 across = toSun - dir * Vec3::Dot(toSun, dir);
      if (across.SqrMagnitude() > 1e-6f) up = across.Normalized();
    }
    Transform* t = transform();
    t->SetPosition(c - dir * front);
    t->SetRotation(Quat::LookRotation(dir, up));
    t->SetLocalScale({scale, scale, scale});
  }

 private:
  Ref<Light> sun_;
};

class Spinner final : public Component {
 public:
  Vec3 degreesPerSecond;
  void Update() override { transform()->Rotate(degreesPerSecond * time().deltaTime, Space::Self); }
};

/// The demo's interface: title, frame rate, help line, a pause button and a volume slider.
class DemoHud final : public Component {
 public:
  std::string title = "SORTIE DEMO";
  void Update() override {
    float dt = time().unscaledDeltaTime;
    // The first sample is taken as it is; later ones move the figure by a twentieth, so one frame
    // at 30 takes 60 to 58.5. Unscaled time keeps the count right while paused.
    if (dt > 0.0f) fps_ = fps_ <= 0.0f ? 1.0f / dt : fps_ + (1.0f / dt - fps_) * 0.05f;
    if (input().GetKeyDown(Key::Escape)) TogglePause();
  }
  void OnGUI() override {
    Gui& g = world()->gui;
    Vec2 s = g.screenSize();
    // Sizes are laid out for a height of 720: at 1080 u is 1.5 and the title's 34 becomes 51.
    float u = s.y / 720.0f;
    // The style is a copy, so these changes do not leak into the skin that other elements use.
    GuiStyle titleStyle = g.CurrentSkin().label;
    titleStyle.fontSize = static_cast<int>(34 * u);
    titleStyle.fontStyle = FontStyle::Bold;
    titleStyle.normal.textColor = {1.0f, 0.78f, 0.32f, 1.0f};
    titleStyle.wordWrap = false;
    g.Label({24 * u, 18 * u, 420 * u, 48 * u}, title, &titleStyle);

    GuiStyle small = g.CurrentSkin().label;
    small.fontSize = static_cast<int>(17 * u);
    small.normal.textColor = {0.75f, 0.88f, 1.0f, 0.95f};
    small.alignment = TextAnchor::UpperRight;
    small.wordWrap = false;
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%.0f FPS  |  %zu objects", static_cast<double>(fps_), world()->objectCount());
    g.Label({s.x - 424 * u, 24 * u, 400 * u, 30 * u}, buf, &small);

    small.alignment = TextAnchor::LowerLeft;
    small.normal.textColor = {0.75f, 0.88f, 1.0f, 0.8f};
    g.Label({24 * u, s.y - 54 * u, s.x * 0.7f, 30 * u},
            "Arrows/WASD or drag: steer   Space: fire   Z/X: speed   C: camera   F11: fullscreen", &small);

    GuiStyle button = g.CurrentSkin().button;
    button.fontSize = static_cast<int>(18 * u);
    if (g.Button({s.x - 164 * u, s.y - 74 * u, 140 * u, 46 * u}, paused_ ? "Resume" : "Pause", &button)) TogglePause();
  }
  // Reached from Escape and from the button. It writes 0 or 1 outright, so any other time scale
  // set elsewhere is lost on resume.
  void TogglePause() {
    paused_ = !paused_;
    world()->time.timeScale = paused_ ? 0.0f : 1.0f;
    world()->audio.PlayFlat(Assets().click, 0.7f);
  }

 private:
  float fps_ = 0.0f;
  bool paused_ = false;
};

// [SECTION] building

GameObject* BuildShip(World& w, const std::string& name, bool player, Vec3 pos, Quat rot, bool engineParticles) {
  const DemoAssets& a = Assets();
  GameObject* ship = w.CreateGameObject(name);
  ship->SetTag(player ? "Player" : "Enemy");
  ship->transform()->SetPosition(pos);
  ship->transform()->SetRotation(rot);
  // Must be the ship's first child, because DemoShip rolls child 0. The nozzles hang below it and
  // roll along; the exhaust hangs on the ship itself and does not.
  GameObject* hull = w.CreateGameObject("Hull", ship->transform());
  hull->AddComponent<MeshRenderer>(player ? a.playerHull : a.enemyHull, a.hull);
  GameObject* noz = w.CreateGameObject("Nozzles", hull->transform());
  noz->AddComponent<MeshRenderer>(a.nozzles, a.nozzleWarm);
  if (engineParticles) {
    GameObject* ex = w.CreateGameObject("Exhaust", ship->transform());
    ex->transform()->SetLocalPosition({0.0f, 0.15f, -3.3f});
    // Half a turn makes the emitter blow backward. At 90 particles per second living 0.18 s, about
    // 16 are alive per ship.
    ex->transform()->SetLocalRotation(Quat::Euler(0, 180, 0));
    auto* e = ex->AddComponent<ParticleEmitter>();
    e->startSize = 0.9f;
    e->endSizeFactor = 2.2f;
    e->startLifetime = 0.18f;
    e->startSpeed = 10.0f;
    e->emissionRate = 90.0f;
    e->shapeAngle = 4.0f;
    e->shapeRadius = 0.3f;
    e->startColor = player ? Color{1.0f, 0.6f, 0.3f, 0.22f} : Color{0.55f, 1.0f, 0.5f, 0.22f};
    e->endColor = player ? Color{1.0f, 0.25f, 0.05f, 0.0f} : Color{0.1f, 0.7f, 0.3f, 0.0f};
  }
  auto* s = ship->AddComponent<DemoShip>();
  s->player = player;
  return ship;
}

void BuildBackdrop(World& w) {
  const DemoAssets& a = Assets();
  w.renderSettings.skybox = nullptr;  // the deep-space starfield
  w.renderSettings.ambientLight = {0.24f, 0.26f, 0.34f, 1.0f};

  GameObject* sun = w.CreateGameObject("Sun");
  auto* light = sun->AddComponent<Light>();
  light->color = {1.0f, 0.94f, 0.84f, 1.0f};
  light->intensity = 1.15f;
  Vec3 toSun = Vec3{0.62f, 0.42f, 0.66f}.Normalized();
  // The light shines along its forward axis, so it looks away from the sun; FaceCamera negates
  // that axis to find the sun again.
  sun->transform()->SetRotation(Quat::LookRotation(-toSun));
  GameObject* glow = w.CreateGameObject("SunGlow");
  glow->transform()->SetPosition(toSun * 16000.0f);
  // The disc's visible face is its -Z side, so pointing +Z outward shows it to the scene around
  // the origin.
  glow->transform()->SetRotation(Quat::LookRotation(toSun));
  glow->transform()->SetLocalScale({1500, 1500, 1500});
  glow->AddComponent<MeshRenderer>(a.sunHalo, a.sunGlow);

  GameObject* planet = w.CreateGameObject("Planet");
  // Used for both the planet's scale and the rim's radius, which must agree. The rim is not a
  // child of the planet, so spin and scale do not reach it.
  const float radius = 900.0f;
  planet->transform()->SetPosition({-1500.0f, -500.0f, 4200.0f});
  planet->transform()->SetLocalScale({radius, radius, radius});
  planet->transform()->SetLocalRotation(Quat::Euler(18, 0, 12));
  planet->AddComponent<MeshRenderer>(a.planet, a.planetSurface);
  planet->AddComponent<Spinner>()->degreesPerSecond = {0, 1.2f, 0};
  GameObject* rim = w.CreateGameObject("Atmosphere");
  rim->AddComponent<MeshRenderer>(a.halo, a.atmosphere);
  auto* face = rim->AddComponent<FaceCamera>();
  face->sphere = planet;
  face->radius = radius;
}

GameObject* BuildCamera(World& w, GameObject* target, Vec3 pos) {
  GameObject* camObj = w.CreateGameObject("Main Camera");
  camObj->SetTag("MainCamera");
  camObj->transform()->SetPosition(pos);
  auto* cam = camObj->AddComponent<Camera>();
  cam->fieldOfView = 60.0f;
  cam->nearClipPlane = 0.5f;
  // Has to reach past the sun's glow, which stands 16000 units from the origin.
  cam->farClipPlane = 30000.0f;
  // Without a target the camera is fixed and the caller has to aim it.
  if (target) camObj->AddComponent<ChaseCamera>()->target = target;
  return camObj;
}

void BuildDemo(World& w) {
  const DemoAssets& a = Assets();
  BuildBackdrop(w);
  GameObject* player = BuildShip(w, "Korvane", true, {0, 0, 0}, Quat::Identity(), true);
  player->GetComponent<DemoShip>()->speed = 40.0f;
  auto* hum = player->AddComponent<AudioSource>();
  hum->clip = a.hum;
  hum->loop = true;
  hum->volume = 0.35f;
  hum->playOnAwake = true;

  struct Placement {
    Vec3 pos;
    float yaw;
    float turn;
  };
  // Position, heading and turn rate. At speed 32 a turn of 20 degrees per second flies a circle of
  // about 92 units radius; a negative turn goes the other way.
  const Placement others[] = {{{-26, 6, 70}, 60, 20}, {{30, -8, 110}, -40, -18}, {{8, 14, 160}, 120, 24},
                              {{-60, -14, 210}, 20, 16}, {{70, 20, 260}, -100, -22}};
  int i = 0;
  for (const Placement& p : others) {
    GameObject* e = BuildShip(w, "Enemy" + std::to_string(i), false, p.pos, Quat::Euler(0, p.yaw, 0), true);
    auto* s = e->GetComponent<DemoShip>();
    s->turnRate = p.turn;
    s->phase = static_cast<float>(i);
    s->speed = 32.0f;
    // Gives intervals from 0.9 to 1.82 s, so the volleys do not fall together.
    s->fireInterval = 0.9f + 0.23f * static_cast<float>(i);
    ++i;
  }
  // A few rocks for depth cues.
  Random rng(5);
  for (int k = 0; k < 14; ++k) {
    GameObject* r = w.CreateGameObject("Asteroid");
    // The seed is fixed and braces evaluate left to right, so the rocks land in the same places on
    // each run. Adding or moving a draw shifts all later ones.
    r->transform()->SetPosition({rng.Range(-400.0f, 400.0f), rng.Range(-150.0f, 150.0f), rng.Range(150.0f, 1400.0f)});
    float sc = rng.Range(4.0f, 22.0f);
    r->transform()->SetLocalScale({sc, sc, sc});
    r->transform()->SetRotation(rng.Rotation());
    r->AddComponent<MeshRenderer>(a.asteroid, a.rock);
    r->AddComponent<Spinner>()->degreesPerSecond = {rng.Range(-10.0f, 10.0f), rng.Range(-10.0f, 10.0f), 0};
  }
  BuildCamera(w, player, {0, 5, -18});

  GameObject* hud = w.CreateGameObject("Hud");
  hud->AddComponent<DemoHud>();
  GameObject* volume = w.CreateGameObject("Volume");
  auto* slider = volume->AddComponent<UiSlider>();
  slider->anchor = {{1, 1}, {1, 1}, {-420, -64}, {-190, -38}};
  slider->value = 1.0f;
  // Holds the world by reference, so the callback must not outlive it; the slider belongs to that
  // same world.
  slider->onValueChanged = [&w](float v) { w.audio.masterVolume = v; };
  GameObject* label = w.CreateGameObject("VolumeLabel");
  auto* text = label->AddComponent<UiText>();
  text->anchor = {{1, 1}, {1, 1}, {-420, -90}, {-190, -64}};
  text->text = "Volume";
  text->fontSize = 16;
  text->color = {0.75f, 0.88f, 1.0f, 0.8f};
  text->alignment = TextAnchor::LowerLeft;
}

void BuildBench(World& w) {
  const DemoAssets& a = Assets();
  BuildBackdrop(w);
  Random rng(42);
  const Vec3 center{0, 0, 420};
  for (int i = 0; i < 300; ++i) {
    Vec3 pos = center + Vec3{rng.Range(-450.0f, 450.0f), rng.Range(-180.0f, 180.0f), rng.Range(-300.0f, 400.0f)};
    // Engines on one ship in twelve give about 500 live particles.
    GameObject* s = BuildShip(w, "Ship", i % 2 == 0, pos, Quat::Euler(0, rng.Range(0.0f, 360.0f), 0), i % 12 == 0);
    auto* ship = s->GetComponent<DemoShip>();
    // Set before the first Update, otherwise half of the ships would answer the keyboard together.
    // Their fireInterval stays 0, so no new bolts join the load.
    ship->player = false;
    ship->turnRate = rng.Range(-25.0f, 25.0f);
    ship->phase = rng.Range(0.0f, 6.0f);
  }
  for (int i = 0; i < 2000; ++i) {
    Vec3 pos = center + rng.InsideUnitSphere() * 600.0f;
    GameObject* b = SpawnBolt(w, pos, rng.Rotation(), i % 2 == 0, 200.0f);
    auto* bolt = b->GetComponent<DemoBolt>();
    // Wrapping bolts do not expire, which keeps their number at 2000. They start within 600 units
    // of the centre, inside the 620 limit.
    bolt->wrap = true;
    bolt->arenaCenter = center;
    bolt->arenaRadius = 620.0f;
  }
  GameObject* cam = BuildCamera(w, nullptr, {0, 40, -180});
  cam->transform()->LookAt(center);
  w.CreateGameObject("Hud")->AddComponent<DemoHud>()->title = "SORTIE BENCH";
  (void)a;
}

}  // namespace

void RegisterDemoScene() {
  // Preparation bakes the shared meshes and sounds, so a background load spreads the work.
  platform::scenes::Register("demo", {{[] { Assets(); }}, [](World& w) { BuildDemo(w); }});
  platform::scenes::Register("demo_bench", {{[] { Assets(); }}, [](World& w) { BuildBench(w); }});
}

}  // namespace content

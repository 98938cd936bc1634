/*
 * Drives the combat components through a simulated world and checks what they do frame by frame:
 * weapon sets and launchers, lock-on and its screen markers, bolts and missiles, hits, and laser
 * looks. The Weapons fixture registers projectile templates under fixed names, and a launcher's
 * shot instantiates one, so the tests find results by counting live objects by name. Time moves
 * only as frames are run, which is why many checks sit a little before and a little after an
 * expected moment. Difficulty, fighter, upgrade and scan-width settings are process-wide statics,
 * so the fixtures put them back around each test. The in-flight tests first probe whether bodies
 * move at all and skip themselves if they do not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "combat/damage.h"
#include "combat/damage_manager.h"
#include "combat/laser_choice.h"
#include "combat/mover_bullet.h"
#include "combat/mover_missile.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "piloting/flight_system.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"
#include "support/world_fixture.h"

using namespace platform;
using namespace sortie;

namespace {

// One frame, about 0.0167 s. The fixture also uses it as the physics step, and timing bounds below
// allow one frame of slack because events can only land on a frame.
constexpr float kDt = 1.0f / 60.0f;
// These names are the keys templates are registered under. An instance is named after its key plus
// "(Clone)", which is what Count looks for.
const char* const kBolt = "WeaponsTestBolt";
const char* const kPhysicsBolt = "WeaponsTestPhysicsBolt";
const char* const kMissile = "WeaponsTestMissile";
const char* const kFlash = "WeaponsTestFlash";
const char* const kShell = "WeaponsTestShell";

// Builds a weightless bolt with a trigger collider, so contacts are reported without pushing
// anything. With physics false the mover sets the velocity itself; with true it leaves the
// velocity to the body and only turns the bolt along it.
GameObject* Projectile(World& w, bool physics) {
  GameObject* o = w.CreateGameObject("projectile");
  o->SetTag("Bullet");
  auto* body = o->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  o->AddComponent<SphereCollider>()->isTrigger = true;
  auto* mover = o->AddComponent<MoverBullet>();
  // Three seconds outlast the tests that add up bolts over 120 frames (2 s), so none expires
  // before it is counted.
  mover->Lifetime = 3;
  mover->RigidbodyProjectile = physics;
  o->AddComponent<Damage>();
  return o;
}

// The fixture constructor calls this for every test, but the registry outlives a test, so the
// static flag lets the registration run once per process.
void RegisterTemplates() {
  static bool done = false;
  if (done) return;
  done = true;
  templates::Register(kBolt, [](World& w) { return Projectile(w, false); });
  templates::Register(kPhysicsBolt, [](World& w) { return Projectile(w, true); });
  templates::Register(kMissile, [](World& w) {
    GameObject* o = w.CreateGameObject("missile");
    o->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* m = o->AddComponent<MoverMissile>();
    // No jitter by default, so missile paths and velocities can be checked closely; the jitter
    // test sets its own noise.
    m->Noise = {};
    o->AddComponent<Damage>();
    return o;
  });
  templates::Register(kFlash, [](World& w) { return w.CreateGameObject("flash"); });
  templates::Register(kShell, [](World& w) {
    GameObject* o = w.CreateGameObject("shell");
    o->AddComponent<Rigidbody>();
    return o;
  });
}

// Common ground for the combat tests. Derived fixtures add their own helpers, and their tests
// start from the same templates, clean global records and fixed step.
class Weapons : public testing_support::WorldTest {
 protected:
  // The records are reset before the test as well as after it, so a test does not depend on what
  // ran earlier in the process.
  Weapons() {
    RegisterTemplates();
    MenuStartRecord::ResetToInitial();
    GameManagerState::ResetToInitial();
    world->time.fixedDeltaTime = kDt;
  }
  ~Weapons() override {
    MenuStartRecord::ResetToInitial();
    GameManagerState::ResetToInitial();
  }

  // A craft root with a weapon set and one launcher on a child object, built as a template is.
  WeaponLauncher* Launcher(const char* missile = kBolt, Vec3 pos = {}, Quat rot = {}) {
    // Components are added and filled in while the scope is open, and the weapon set goes on last,
    // when the launcher is already in the hierarchy for it to find.
    World::BuildScope scope(*world);
    craft = Make("Korvane");
    craft->transform()->SetPosition(pos);
    craft->transform()->SetRotation(rot);
    GameObject* gun = world->CreateGameObject("gun", craft->transform());
    auto* l = gun->AddComponent<WeaponLauncher>();
    l->Missile = missile;
    set = craft->AddComponent<WeaponController>();
    return l;
  }
  // Objects whose destruction has been requested are left out even if the world still lists them,
  // so a projectile that has just gone off no longer counts.
  std::vector<GameObject*> Live(const std::string& name) const {
    std::vector<GameObject*> out;
    for (GameObject* o : world->objects())
      if (o->name() == name && !o->destroyRequested()) out.push_back(o);
    return out;
  }
  // Takes a template key and counts its instances; Named matches the full name exactly and is for
  // objects made by hand, such as "shot".
  int Count(const std::string& templ) const { return Named(templ + "(Clone)"); }
  int Named(const std::string& name) const { return static_cast<int>(Live(name).size()); }
  // The name mimics a template instance, so the marker test can see the "(Clone)" part cut from
  // the label.
  GameObject* Enemy(Vec3 pos, const std::string& tag = "Enemy") {
    GameObject* o = Make("Enemy(Clone)");
    o->SetTag(tag);
    o->transform()->SetPosition(pos);
    return o;
  }
  // Frames until game time passes t.
  void RunUntilTime(float t) {
    while (world->time.time < t) host->RunFrame();
  }

  // Both are set by Launcher() and overwritten by its next call, so a test that loops over cases
  // must destroy the old craft before asking for a new one.
  GameObject* craft = nullptr;
  WeaponController* set = nullptr;
};

// [SECTION] weapon set

TEST_F(Weapons, SetCollectsLaunchersInHierarchyOrder) {
  WeaponLauncher* own;
  WeaponLauncher *a, *b, *deep;
  {
    World::BuildScope scope(*world);
    craft = Make("Korvane");
    own = craft->AddComponent<WeaponLauncher>();
    GameObject* left = world->CreateGameObject("left", craft->transform());
    a = left->AddComponent<WeaponLauncher>();
    deep = world->CreateGameObject("pod", left->transform())->AddComponent<WeaponLauncher>();
    b = world->CreateGameObject("right", craft->transform())->AddComponent<WeaponLauncher>();
    set = craft->AddComponent<WeaponController>();
  }
  ASSERT_EQ(set->WeaponLists.size(), 4u);
  EXPECT_EQ(set->WeaponLists[0].Get(), own);
  EXPECT_EQ(set->WeaponLists[1].Get(), a);
  EXPECT_EQ(set->WeaponLists[2].Get(), deep);
  EXPECT_EQ(set->WeaponLists[3].Get(), b);
}

// The turret has no launcher in its own hierarchy, so the list written by hand inside the build
// scope must survive the set's search.
TEST_F(Weapons, SetWithoutLaunchersKeepsItsAuthoredList) {
  GameObject* turret = Make("turret");
  auto* elsewhere = Make("gun")->AddComponent<WeaponLauncher>();
  WeaponController* s;
  {
    World::BuildScope scope(*world);
    s = turret->AddComponent<WeaponController>();
    s->WeaponLists = {elsewhere};
  }
  ASSERT_EQ(s->WeaponLists.size(), 1u);
  EXPECT_EQ(s->WeaponLists[0].Get(), elsewhere);
}

TEST_F(Weapons, SelectionByIndexSwitchingAndMissingEntries) {
  WeaponLauncher* first = Launcher();
  // Added after the set was built, so the list is written by hand on the next lines instead of
  // relying on the set's own search.
  auto* second = world->CreateGameObject("gun2", craft->transform())->AddComponent<WeaponLauncher>();
  second->Missile = kBolt;
  set->WeaponLists = {first, second};
  // A launcher holds its fire for the first moments of game time, so the clock has to run before a
  // single shot can be expected to leave.
  RunUntilTime(0.5f);

  set->LaunchWeapon(1);
  EXPECT_EQ(set->CurrentWeapon, 1);
  EXPECT_EQ(second->Ammo, 9);
  EXPECT_EQ(first->Ammo, 10);

  // Out of range: selected anyway, nothing fires.
  set->LaunchWeapon(5);
  EXPECT_EQ(set->CurrentWeapon, 5);
  set->LaunchWeapon(-1);
  set->LaunchWeapon();
  // Ten rounds each and one spent by the second launcher: 10 + 9 = 19, so none of the three calls
  // fired. The call without an index uses the selected entry, which names no launcher by then.
  EXPECT_EQ(first->Ammo + second->Ammo, 19);

  set->CurrentWeapon = 0;
  // Switching steps to the next entry and wraps at the end: with two launchers, 0 goes to 1 and 1
  // back to 0.
  set->SwitchWeapon();
  EXPECT_EQ(set->CurrentWeapon, 1);
  set->SwitchWeapon();
  EXPECT_EQ(set->CurrentWeapon, 0);

  // A destroyed launcher is an empty entry.
  world->Destroy(first->gameObject());
  Frames(1);
  set->LaunchWeapon(0);
  // The one bolt is the earlier shot of the second launcher, still inside its three seconds; the
  // empty entry added nothing.
  EXPECT_EQ(Count(kBolt), 1);
}

TEST_F(Weapons, FlightModelFindsTheWeaponSetAndHitPoints) {
  WeaponLauncher* l = Launcher();
  l->Icon = std::make_shared<Texture>("icon", 4, 4);
  auto* hp = craft->AddComponent<DamageManager>();
  auto* flight = craft->AddComponent<FlightSystem>();
  // One frame lets the flight system start and look up its neighbours on the same craft. The icon
  // is then read through the set, which passes on the one of its selected launcher.
  Frames(1);
  EXPECT_EQ(flight->WeaponControl.Get(), set);
  EXPECT_EQ(flight->DamageManage.Get(), hp);
  EXPECT_EQ(flight->WeaponControl->CurrentIcon(), l->Icon);
}

// [SECTION] firing

TEST_F(Weapons, HeldTriggerFiresStrictlyMoreThanTwiceTheRateApart) {
  WeaponLauncher* l = Launcher();
  l->InfinityAmmo = true;
  std::vector<float> shots;
  for (int i = 0; i < 180; ++i) {
    host->RunFrame();
    // Counted on both sides of the pull within one frame, so bolts that expire between frames
    // cannot hide a shot.
    const int before = Count(kBolt);
    set->LaunchWeapon();
    if (Count(kBolt) > before) shots.push_back(world->time.time);
  }
  ASSERT_GE(shots.size(), 10u);
  EXPECT_GT(shots.front(), 0.1f);
  for (size_t i = 1; i < shots.size(); ++i) {
    const float gap = shots[i] - shots[i - 1];
    // The step must be strictly exceeded, so a held trigger fires on the first frame past 0.2 s.
    // The gap therefore lies between 0.2 and 0.2 + 1/60, about 0.217 s, with 1e-4 for rounding.
    EXPECT_GT(gap, 0.2f);
    EXPECT_LT(gap, 0.2f + kDt + 1e-4f);
  }
}

TEST_F(Weapons, MagazineEmptiesThenReloadsByTheTimer) {
  WeaponLauncher* l = Launcher();
  l->Ammo = l->AmmoMax = 3;
  l->ReloadTime = 1.0f;
  // Two separate clips, because the sound history is compared by pointer: that tells the start of
  // the reload from its end.
  l->SoundReloading = std::make_shared<AudioClip>("reloading", 100, std::vector<float>(10));
  l->SoundReloaded = std::make_shared<AudioClip>("reloaded", 100, std::vector<float>(10));
  int shots = 0;
  float emptyAt = 0;
  // Runs until the reload shows, with 120 frames as a cap so a launcher that never reloads fails
  // the checks instead of hanging the test.
  for (int i = 0; i < 120 && !l->Reloading; ++i) {
    host->RunFrame();
    const int before = Count(kBolt);
    set->LaunchWeapon();
    shots += Count(kBolt) - before;
    if (l->Ammo == 0 && emptyAt == 0) emptyAt = world->time.time;
  }
  EXPECT_EQ(shots, 3);
  // The reload starts in the frame after the last round left.
  host->RunFrame();
  ASSERT_TRUE(l->Reloading);
  // reloadTimeTemp holds the moment the reload began, not when it will end: one frame after the
  // round that emptied the magazine.
  EXPECT_NEAR(l->reloadTimeTemp, emptyAt + kDt, 1e-4f);
  // An ASSERT, because back() on an empty history would be undefined behaviour.
  ASSERT_FALSE(world->audio.history.empty());
  EXPECT_EQ(world->audio.history.back().clip, l->SoundReloading);

  // Trigger pulls during the reload fire nothing.
  set->LaunchWeapon();
  EXPECT_EQ(Count(kBolt), 3);
  RunUntilTime(l->reloadTimeTemp + 0.5f);
  // ReloadingProcess is the share of the reload still to go and counts down. Half a second into a
  // one-second reload it reads about 0.5, less whatever the last frame overshot.
  EXPECT_NEAR(l->ReloadingProcess, (l->reloadTimeTemp + 1.0f - world->time.time) / 1.0f, 1e-5f);
  EXPECT_GT(l->ReloadingProcess, 0.4f);
  EXPECT_LT(l->ReloadingProcess, 0.55f);
  EXPECT_EQ(l->Ammo, 0);

  RunUntilTime(l->reloadTimeTemp + 1.0f);
  // One frame more, so the check does not hang on whether the launcher finishes exactly at the
  // boundary or just after it.
  host->RunFrame();
  EXPECT_FALSE(l->Reloading);
  EXPECT_EQ(l->Ammo, 3);
  EXPECT_EQ(world->audio.history.back().clip, l->SoundReloaded);
}

TEST_F(Weapons, EndlessMagazineReadsOneAndNeverReloads) {
  WeaponLauncher* l = Launcher();
  l->InfinityAmmo = true;
  // An empty magazine would normally start a reload. Here the count must read 1 in every frame
  // instead, so there is always a round to fire.
  l->Ammo = 0;
  for (int i = 0; i < 120; ++i) {
    host->RunFrame();
    set->LaunchWeapon();
    EXPECT_EQ(l->Ammo, 1);
    EXPECT_FALSE(l->Reloading);
  }
  // Two seconds at about 0.217 s a shot give roughly nine bolts, and none of them has reached its
  // three-second lifetime.
  EXPECT_GE(Count(kBolt), 8);
}

// The launcher under test is entry 0 while entry 1 is selected, so whatever happens to it comes
// from its own update and not from the trigger.
TEST_F(Weapons, UnselectedLauncherReloadsAndDropsItsLock) {
  WeaponLauncher* l = Launcher();
  auto* other = world->CreateGameObject("gun2", craft->transform())->AddComponent<WeaponLauncher>();
  set->WeaponLists = {l, other};
  set->CurrentWeapon = 1;
  l->Ammo = 0;
  // Straight ahead and well in range, so the lock is not lost to the cone or the distance.
  l->target = Enemy({0, 0, 50});
  RunUntilTime(0.3f);
  EXPECT_TRUE(l->Reloading);
  EXPECT_FALSE(l->target);
  // The wait for the next lock is stamped with the same time as the start of the reload, which
  // shows both happened in one frame.
  EXPECT_NEAR(l->timetolockcount, l->reloadTimeTemp, 1e-6f);
}

TEST_F(Weapons, FirePointsTakeTurnsAndFlashesHangOnTheNextOutlet) {
  WeaponLauncher* l = Launcher();
  l->Muzzle = kFlash;
  l->InfinityAmmo = true;
  // Without spread a bolt leaves exactly from its outlet, so its position tells which outlet
  // fired.
  l->Spread = 0;
  std::vector<Transform*> outlets;
  for (int i = 0; i < 3; ++i) {
    GameObject* o = world->CreateGameObject("outlet" + std::to_string(i), l->transform());
    // The outlets stand at x -10, 0 and 10, so a match within 1e-4 can only mean one of them.
    o->transform()->SetLocalPosition({static_cast<float>(i) * 10.0f - 10.0f, 0, 5});
    outlets.push_back(o->transform());
    l->MissileOuter.push_back(o->transform());
  }
  std::vector<int> fired;
  std::vector<Transform*> flashParents;
  // Five shots need little more than a second; the cap of 400 frames only ends the loop if the
  // launcher stops firing.
  for (int i = 0; i < 400 && fired.size() < 5; ++i) {
    host->RunFrame();
    const auto before = Live(std::string(kBolt) + "(Clone)");
    const auto flashesBefore = Live(std::string(kFlash) + "(Clone)");
    l->Shoot();
    // A new bolt is one that was not in the list taken before the shot. It is matched to an outlet
    // in the frame it appears, before it can fly off.
    for (GameObject* b : Live(std::string(kBolt) + "(Clone)")) {
      if (std::find(before.begin(), before.end(), b) != before.end()) continue;
      for (int k = 0; k < 3; ++k)
        if (Vec3::Distance(b->transform()->position(), outlets[static_cast<size_t>(k)]->position()) < 1e-4f)
          fired.push_back(k);
    }
    for (GameObject* f : Live(std::string(kFlash) + "(Clone)"))
      if (std::find(flashesBefore.begin(), flashesBefore.end(), f) == flashesBefore.end()) {
        flashParents.push_back(f->transform()->parent());
        // Attaching keeps the world position of the fire point.
        EXPECT_LT(Vec3::Distance(f->transform()->position(), outlets[static_cast<size_t>(fired.back())]->position()), 1e-4f);
      }
  }
  EXPECT_EQ(fired, (std::vector<int>{0, 1, 2, 0, 1}));
  ASSERT_EQ(flashParents.size(), 5u);
  // A flash appears at the outlet that fired but is attached to the one whose turn comes next:
  // shots from outlets 0, 1 and 2 leave flashes under 1, 2 and 0.
  EXPECT_EQ(flashParents[0], outlets[1]);
  EXPECT_EQ(flashParents[1], outlets[2]);
  EXPECT_EQ(flashParents[2], outlets[0]);
}

TEST_F(Weapons, FlashesLiveTheirLifetimeAndHangOnTheLauncherWithoutOutlets) {
  WeaponLauncher* l = Launcher();
  l->Muzzle = kFlash;
  l->MuzzleLifeTime = 0.5f;
  // The shot falls between 0.2 and about 0.217 s, so a half-second flash ends between 0.7 and
  // 0.717 s. The checks at 0.65 and 0.75 s stay clear of that window even with a frame of
  // overshoot.
  RunUntilTime(0.2f);
  l->Shoot();
  auto flashes = Live(std::string(kFlash) + "(Clone)");
  ASSERT_EQ(flashes.size(), 1u);
  EXPECT_EQ(flashes[0]->transform()->parent(), l->transform());
  RunUntilTime(0.2f + 0.45f);
  EXPECT_EQ(Count(kFlash), 1);
  RunUntilTime(0.2f + 0.55f);
  EXPECT_EQ(Count(kFlash), 0);
}

TEST_F(Weapons, ProjectileTakesTheLaunchersForwardOwnerAndTarget) {
  // Yaw 90 turns the launcher's forward from +z to +x, and the outlet adds another 45 degrees. Had
  // the bolt taken the outlet's heading, the dot product below would be about 0.71 instead of 1.
  WeaponLauncher* l = Launcher(kBolt, {5, 0, 0}, Quat::Euler(0, 90, 0));
  l->Spread = 0;
  GameObject* outlet = world->CreateGameObject("outlet", l->transform());
  outlet->transform()->SetLocalRotation(Quat::Euler(0, 45, 0));
  outlet->transform()->SetLocalPosition({0, 1, 2});
  l->MissileOuter = {outlet->transform()};
  GameObject* aim = Enemy({100, 0, 0});
  RunUntilTime(0.2f);
  l->target = aim;
  l->Shoot();
  auto bolts = Live(std::string(kBolt) + "(Clone)");
  // An ASSERT, since the next line indexes the list.
  ASSERT_EQ(bolts.size(), 1u);
  GameObject* b = bolts[0];
  EXPECT_LT(Vec3::Distance(b->transform()->position(), outlet->transform()->position()), 1e-4f);
  // The launcher's forward, not the outlet's.
  EXPECT_GT(Vec3::Dot(b->transform()->forward(), l->transform()->forward()), 0.99999f);
  auto* mover = b->GetComponent<MoverBullet>();
  // The owner is the craft at the root and not the gun object that carries the launcher. Mover and
  // damage each hold their own copy of it.
  EXPECT_EQ(mover->Owner.Get(), craft);
  EXPECT_EQ(mover->Target.Get(), aim);
  EXPECT_EQ(b->GetComponent<DamageBase>()->Owner.Get(), craft);
}

TEST_F(Weapons, SpreadDeviatesEachAxisByAtMostItsHundredths) {
  WeaponLauncher* l = Launcher();
  l->Spread = 5;
  // Forty bullets from one pull give enough samples to test the bounds of the spread in a single
  // frame.
  l->NumBullet = 40;
  RunUntilTime(0.2f);
  l->Shoot();
  auto bolts = Live(std::string(kBolt) + "(Clone)");
  ASSERT_EQ(bolts.size(), 40u);
  float widest = 0;
  for (GameObject* b : bolts) {
    const Vec3 f = b->transform()->forward();
    // d = (r1, r2, 1 + r3) / 100 deviations; the sideways slope is r / (1 + r3).
    EXPECT_LE(std::fabs(f.x / f.z), 0.05f / 0.95f + 1e-5f);
    EXPECT_LE(std::fabs(f.y / f.z), 0.05f / 0.95f + 1e-5f);
    widest = std::max(widest, std::fabs(f.x));
  }
  // The bounds above would also pass with no spread at all; this shows that the bullets really
  // scatter.
  EXPECT_GT(widest, 0.01f);
  // A round is spent per pull, not per bullet: 10 goes to 9 although forty bolts left.
  EXPECT_EQ(l->Ammo, 9);
}

TEST_F(Weapons, PhysicsProjectileStartsWithTheOwnersVelocity) {
  WeaponLauncher* l = Launcher(kPhysicsBolt);
  l->RigidbodyProjectile = true;
  auto* craftBody = craft->AddComponent<Rigidbody>();
  craftBody->SetUseGravity(false);
  RunUntilTime(0.2f);
  // Set just before the shot, so the bolt has to read the craft's velocity at the moment of
  // firing. The result is checked in the same frame, before another step can change it.
  craftBody->SetVelocity({0, 0, 40});
  l->Shoot();
  auto bolts = Live(std::string(kPhysicsBolt) + "(Clone)");
  ASSERT_EQ(bolts.size(), 1u);
  EXPECT_EQ(bolts[0]->GetComponent<Rigidbody>()->velocity(), (Vec3{0, 0, 40}));
}

// Flash, casing, beam and the cost of a round hang on the shot itself and not on a projectile
// having been made.
TEST_F(Weapons, LauncherWithoutProjectileStillSpendsTheShot) {
  WeaponLauncher* l = Launcher("");
  l->Muzzle = kFlash;
  l->Shell = kShell;
  l->beam_laser = true;
  GameObject* beam = world->CreateGameObject("beam", l->transform());
  // Starts hidden, so seeing it active after the shot proves that the shot turned it on.
  beam->SetActive(false);
  l->beam_out = beam;
  RunUntilTime(0.2f);
  l->Shoot();
  EXPECT_EQ(l->Ammo, 9);
  EXPECT_EQ(Count(kFlash), 1);
  EXPECT_EQ(Count(kShell), 1);
  EXPECT_TRUE(beam->activeSelf());
  const float shotAt = world->time.time;
  l->Shoot();
  EXPECT_EQ(l->Ammo, 9);  // the rate step holds for it too

  // The beam shows for one second after the shot.
  RunUntilTime(shotAt + 0.95f);
  EXPECT_TRUE(beam->activeSelf());
  RunUntilTime(shotAt + 1.05f);
  EXPECT_FALSE(beam->activeSelf());
}

TEST_F(Weapons, CasingsLeaveFromTheEjectPointAndExpire) {
  WeaponLauncher* l = Launcher();
  l->Shell = kShell;
  l->ShellLifeTime = 0.5f;
  GameObject* port = world->CreateGameObject("port", l->transform());
  port->transform()->SetLocalPosition({1, 2, 3});
  l->ShellOuter = {port->transform()};
  GameObject* outlet = world->CreateGameObject("outlet", l->transform());
  // The same outlet twice, so the turn index goes up to 1 while there is only one eject point at
  // index 0.
  l->MissileOuter = {outlet->transform(), outlet->transform()};
  RunUntilTime(0.2f);
  l->Shoot();
  auto shells = Live(std::string(kShell) + "(Clone)");
  ASSERT_EQ(shells.size(), 1u);
  EXPECT_LT(Vec3::Distance(shells[0]->transform()->position(), {1, 2, 3}), 1e-4f);
  // One eject point for two outlets: the turn index wraps instead of running off the end.
  RunUntilTime(0.5f);
  l->Shoot();
  EXPECT_EQ(Count(kShell), 2);
  // The first casing leaves at about 0.2 s and is gone by about 0.72 s; the second leaves at 0.5 s
  // and lasts until about 1.0 s. At 0.8 s only the second remains.
  RunUntilTime(0.8f);
  EXPECT_EQ(Count(kShell), 1);
}

TEST_F(Weapons, MissingTemplateIsLoggedOnceAndSkipped) {
  // The engine logs a name once per process: a fresh name keeps repeated runs honest.
  static int run = 0;
  const std::string missing = "WeaponsTestNoSuchBolt" + std::to_string(run++);
  WeaponLauncher* l = Launcher(missing.c_str());
  l->InfinityAmmo = true;
  // One second of firing gives several attempts at the template, so a single log entry means the
  // repeats stayed silent.
  for (int i = 0; i < 60; ++i) {
    host->RunFrame();
    l->Shoot();
  }
  EXPECT_EQ(logs.Count("Missing template: " + missing), 1);
  EXPECT_EQ(Count(missing), 0);
}

TEST_F(Weapons, GunSoundsAreSpacedByTheAudioRate) {
  WeaponLauncher* l = Launcher();
  l->InfinityAmmo = true;
  // Shots are then due after more than 0.02 s, which is every second frame: just under thirty in
  // the 60 frames. Sounds wait 0.2 s, so only four or five of those shots are heard.
  l->FireRate = 0.01f;
  l->GunAudioRate = 0.2f;
  auto clip = std::make_shared<AudioClip>("gun", 100, std::vector<float>(10));
  // Both entries are the same clip, so the count below holds whichever of the two is picked.
  l->SoundGun = {clip, clip};
  int shots = 0;
  for (int i = 0; i < 60; ++i) {
    host->RunFrame();
    const int before = Count(kBolt);
    l->Shoot();
    shots += Count(kBolt) - before;
  }
  int sounds = 0;
  for (const OneShot& s : world->audio.history) sounds += s.clip == clip;
  EXPECT_GT(shots, 20);
  EXPECT_GE(sounds, 4);
  EXPECT_LE(sounds, 5);
  // The launcher made its own source at start.
  EXPECT_NE(l->GetComponent<AudioSource>(), nullptr);
}

TEST_F(Weapons, BarrelSpinsAfterEachShotAndSlowsDown) {
  WeaponLauncher* l = Launcher();
  GameObject* barrel = world->CreateGameObject("barrel", l->transform());
  l->TorqueObject = barrel;
  l->TorqueSpeedAxis = {0, 0, 600};
  RunUntilTime(0.2f);
  l->Shoot();
  // The shot only sets the spin speed; the barrel itself turns in the frames that follow.
  EXPECT_EQ(l->torqueTemp, (Vec3{0, 0, 600}));
  host->RunFrame();
  // 600 degrees per second over 1/60 s is 10 degrees. The tolerance of 0.05 also shows that the
  // turn uses the speed before it decays, as the slowed speed would give only 9.83.
  EXPECT_NEAR(Quat::Angle(barrel->transform()->localRotation(), Quat::Identity()), 600 * kDt, 0.05f);
  EXPECT_NEAR(l->torqueTemp.z, 600 * (1 - kDt), 0.01f);
  // Each frame keeps 59/60 of the speed. After 800 frames about 0.0009 of the 600 is left, well
  // under the limit below.
  Frames(800);
  EXPECT_LT(l->torqueTemp.z, 0.01f);
}

// [SECTION] lock-on

class Lock : public Weapons {
 protected:
  // WideScan is static, so a test that ends on the narrow scan would otherwise leave it set for
  // the tests after it.
  ~Lock() override { WeaponLauncher::WideScan = true; }
  WeaponLauncher* Seeker() {
    WeaponLauncher* l = Launcher();
    l->Seeker = true;
    // No waiting time, so a lock can be taken in the first frames. Tests about the wait set their
    // own value.
    l->TimeToLock = 0;
    return l;
  }
};

// The cone is given as a cosine of 0.8 and the range is 200. The scan needs a distance strictly
// below the range, so an enemy at exactly 200 is not taken.
TEST_F(Lock, AcquiresInsideConeAndRangeOnly) {
  struct Case {
    Vec3 pos;
    bool locks;
  };
  // Works out to 0.6 / 0.8 = 0.75. At z 100 the cone's edge lies at x 75: 67.5 is inside and 82.5
  // outside, while both are within 130 units, so only the cone can decide.
  const float edge = std::sqrt(1 - 0.8f * 0.8f) / 0.8f;  // tan of the cone's half angle
  for (const Case& c : {Case{{0, 0, 150}, true}, Case{{0, 0, 200}, false}, Case{{0, 0, 250}, false},
                        Case{{0, 0, -50}, false}, Case{{100 * edge * 0.9f, 0, 100}, true},
                        Case{{100 * edge * 1.1f, 0, 100}, false}, Case{{0, 100 * edge * 1.1f, 100}, false}}) {
    WeaponLauncher* l = Seeker();
    GameObject* e = Enemy(c.pos);
    Frames(2);
    EXPECT_EQ(l->target.Get() == e, c.locks) << c.pos.x << "," << c.pos.y << "," << c.pos.z;
    // Craft and enemy go before the next case, and the extra frame lets the removal take effect,
    // or an old enemy could be locked in a later case.
    world->Destroy(craft);
    world->Destroy(e);
    Frames(1);
  }
}

// The wait also applies from the start of the game, as if an unlock had happened at time 0, so the
// first lock comes only after two seconds.
TEST_F(Lock, WaitsTimeToLockAfterAnUnlock) {
  WeaponLauncher* l = Seeker();
  l->TimeToLock = 2.0f;
  GameObject* e = Enemy({0, 0, 100});
  RunUntilTime(1.9f);
  EXPECT_FALSE(l->target);
  RunUntilTime(2.05f);
  EXPECT_EQ(l->target.Get(), e);
  // The enemy never leaves the cone, so the missing lock afterwards can only come from the wait
  // being started again.
  l->Unlock();
  const float unlockedAt = world->time.time;
  RunUntilTime(unlockedAt + 1.9f);
  EXPECT_FALSE(l->target);
  RunUntilTime(unlockedAt + 2.05f);
  EXPECT_EQ(l->target.Get(), e);
}

TEST_F(Lock, KeepsUntilTheTargetLeavesRangeOrCone) {
  WeaponLauncher* l = Seeker();
  l->Seeker = false;  // upkeep only
  GameObject* e = Enemy({0, 0, 150});
  Frames(1);
  l->target = e;
  // Keeping a lock is looser on distance than taking one: 200 is kept here, though the scan would
  // not pick an enemy at that distance.
  e->transform()->SetPosition({0, 0, 200});
  Frames(1);
  EXPECT_EQ(l->target.Get(), e) << "exactly at DistanceLock stays locked";
  e->transform()->SetPosition({0, 0, 200.5f});
  Frames(1);
  EXPECT_FALSE(l->target);
  // Losing the target stamps the time just as Unlock does, so the wait for the next lock starts
  // from here.
  EXPECT_NEAR(l->timetolockcount, world->time.time, 1e-6f);

  l->target = e;
  e->transform()->SetPosition({0.75f * 100, 0, 100});  // cosine 0.8: on the edge is outside for upkeep
  Frames(1);
  EXPECT_FALSE(l->target);
}

// Tags are gone through in order and a later one with a qualifier replaces the earlier pick, so a
// boss at 120 beats an enemy at 30.
TEST_F(Lock, LockMovesToTheNearestQualifierOfTheLastTagThatHasOne) {
  WeaponLauncher* l = Seeker();
  l->TargetTag = {"Enemy", "Boss"};
  Enemy({0, 0, 30});
  GameObject* farBoss = Enemy({0, 0, 180}, "Boss");
  GameObject* nearBoss = Enemy({0, 0, 120}, "Boss");
  Frames(1);
  EXPECT_EQ(l->target.Get(), nearBoss);
  world->Destroy(nearBoss);
  Frames(2);
  EXPECT_EQ(l->target.Get(), farBoss);
  // The boss is still in range and in the cone. Only its tag has changed, so this shows that the
  // scan goes on while a lock is held and moves it.
  farBoss->SetTag("Ally");
  Frames(1);
  EXPECT_EQ(l->target->transform()->position(), (Vec3{0, 0, 30}));
}

// The scan takes the nearest object inside the cone and range; an object nearer but outside the
// cone neither wins nor hides a farther one, and of two at the same distance the first listed wins.
TEST_F(Lock, ScanPicksTheNearestInTheConeAndTheFirstOfEqualDistances) {
  struct Case {
    // At least two per case, because the failure message prints the first two.
    std::vector<Vec3> enemies;  // created in this order
    int picked;                 // -1 for none
  };
  // About 82 units away, nearer than the 150 it competes with, but its cosine is only 20 / 82.5 =
  // 0.24 against the 0.8 needed.
  const Vec3 outsideCone{80, 0, 20};
  // n enemies beyond the range but for those placed.
  auto beyond = [](size_t n, std::vector<std::pair<size_t, Vec3>> placed) {
    // The filler stands straight ahead, so only its distance of 900 rules it out. It takes up
    // places in the list, which puts the enemies that matter in chosen lanes and groups.
    std::vector<Vec3> out(n, Vec3{0, 0, 900});
    for (const auto& [i, p] : placed) out[i] = p;
    return out;
  };
  // Points mirrored in x, such as 10 and -10 at z 100, are exactly equally far away, so the first
  // one created must win whichever side it is on.
  for (const Case& c : {Case{{{10, 0, 100}, {-10, 0, 100}}, 0}, Case{{{-10, 0, 100}, {10, 0, 100}}, 0},
                        Case{{outsideCone, {0, 0, 150}}, 1}, Case{{{0, 0, 150}, outsideCone}, 0},
                        Case{{{0, 0, 60}, {0, 0, 120}}, 0}, Case{{{0, 0, 120}, {0, 0, 60}}, 1},
                        Case{{{0, 0, 199.9f}, {0, 0, 200}, {0, 0, 210}}, 0},
                        // Equals four apart in the list: one lane sees both.
                        Case{{{10, 0, 100}, {-5, 0, 150}, {0, 0, 150}, {5, 0, 150}, {-10, 0, 100}}, 0},
                        // More than four: the scan goes four at a time.
                        Case{{{0, 0, 500}, {0, 0, 400}, {300, 0, 0}, {0, 0, -300}, {0, 0, 250}, {0, 0, 150}}, 5},
                        Case{{{0, 0, 190}, {0, 0, 180}, {0, 0, 170}, {0, 0, 160}, {0, 0, 150}, {0, 0, 140},
                              {0, 0, 130}, {0, 0, 120}},
                             7},
                        Case{{{0, 0, 190}, {0, 0, 180}, {0, 0, 170}, {0, 0, 160}, {0, 0, 150}, {0, 0, 140},
                              {0, 0, 130}, {0, 0, 120}, {0, 0, 110}},
                             8},
                        // Equals eight apart, and the later one in the last, padded eight.
                        Case{beyond(9, {{0, {0, 0, 100}}, {8, {0, 0, 100}}}), 0},
                        Case{beyond(14, {{0, {0, 0, 190}}, {13, {0, 0, 50}}}), 13},
                        // Equals with the first listed in a higher lane than the later ones.
                        Case{beyond(10, {{3, {10, 0, 100}}, {6, {-10, 0, 100}}, {9, {0, 10, 100}}}), 3},
                        // Several groups worth the exact rule: the nearest in a later one, and its
                        // equal in the same lane of a group after that.
                        Case{beyond(20, {{2, {0, 0, 150}}, {10, {0, 0, 120}}, {18, {0, 0, 120}}}), 10},
                        // A group let through on the range's margin, with nothing that qualifies.
                        Case{beyond(12, {{9, {0, 0, 200}}}), -1}, Case{beyond(20, {}), -1},
                        // Hundreds listed: the first of equals far apart, then the nearest far down.
                        Case{beyond(530, {{3, {0, 0, 150}}, {515, {0, 0, 150}}}), 3},
                        Case{beyond(530, {{3, {0, 0, 150}}, {520, {0, 0, 140}}}), 520}}) {
    // Each case runs with the four-wide and the eight-wide scan, which must agree on the pick,
    // ties included.
    for (const bool wide : {false, true}) {
      WeaponLauncher::WideScan = wide;
      WeaponLauncher* l = Seeker();
      std::vector<GameObject*> made;
      for (Vec3 p : c.enemies) made.push_back(Enemy(p));
      Frames(2);
      EXPECT_EQ(l->target.Get(), c.picked < 0 ? nullptr : made[static_cast<size_t>(c.picked)])
          << c.enemies.size() << " enemies, " << c.enemies[0].x << "," << c.enemies[0].z << " then "
          << c.enemies[1].x << "," << c.enemies[1].z << (wide ? ", eight wide" : ", four wide");
      world->Destroy(craft);
      for (GameObject* o : made) world->Destroy(o);
      Frames(1);
    }
  }
}

// The upkeep's cone is strict where the scan's is not: an object exactly on the edge is taken and
// dropped in the same frame, which starts the hold-off; one just outside is never taken.
TEST_F(Lock, ExactlyOnTheConeEdgeIsTakenThenDroppedAtOnce) {
  for (const bool onEdge : {true, false}) {
    WeaponLauncher* l = Seeker();
    GameObject* e = Enemy({onEdge ? 75.0f : 75.01f, 0, 100});  // cosine 100 / 125 = 0.8 exactly
    Frames(1);
    // The target is empty either way. Only the time stamp tells an enemy taken and dropped in this
    // frame from one that was never taken, which leaves the stamp at 0.
    EXPECT_FALSE(l->target);
    if (onEdge)
      EXPECT_EQ(l->timetolockcount, world->time.time);
    else
      EXPECT_EQ(l->timetolockcount, 0.0f);
    world->Destroy(craft);
    world->Destroy(e);
    Frames(1);
  }
}

// Scenes of every kind against a one-by-one scan by Sight's rule in listing order (the nearest
// qualifier, the first of equals, the last tag with one), then the upkeep: wide and narrow cones,
// candidates on the cone's edge, at the range, on top of the launcher, mirrored to equal distances.
TEST_F(Lock, ScanAgreesWithOneByOneSightingsOnRandomScenes) {
  // A fixed seed, so a failing trial number can be run again with the same scene.
  std::mt19937 rng(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  const std::vector<std::string> tags{"Enemy", "Boss"};
  int picks = 0;
  // The trial number picks the settings: 0 and 1 scan eight wide, 2 and 3 four wide, while odd
  // trials use both tags and even ones only the first. Both widths thus meet both tag lists.
  for (int trial = 0; trial < 600; ++trial) {
    // Four and eight candidates an instruction in turn, apart from the other choices' cycles.
    WeaponLauncher::WideScan = trial / 2 % 2 == 0;
    const bool level = trial % 3 == 0;  // mirrored pairs are then at exactly equal distances
    // Far from the origin too, where offsets round coarsely.
    const float away = trial % 7 == 0 ? 300000.0f : 0.0f;
    const Vec3 at{away + uniform(-50, 50), uniform(-50, 50), uniform(-50, 50) - away};
    const Quat turn = level ? Quat::Identity() : Quat::Euler(uniform(-180, 180), uniform(-180, 180), uniform(-180, 180));
    WeaponLauncher* l = Launcher(kBolt, at, turn);
    l->Seeker = true;
    l->TimeToLock = 0;
    l->TargetTag = trial % 2 ? tags : std::vector<std::string>{"Enemy"};
    l->DistanceLock = uniform(20, 250);
    // Every fifth trial takes a very wide cone. A negative cosine reaches past 90 degrees, so even
    // candidates behind the launcher can qualify.
    l->AimDirection = trial % 5 == 0 ? uniform(-0.9f, 0.2f) : uniform(0.3f, 0.999f);
    const Vec3 here = l->transform()->position(), forward = l->transform()->forward();
    // Sine and cosine place candidates right on the cone's edge. The max keeps rounding from
    // putting a negative number under the root.
    const float cosine = l->AimDirection, sine = std::sqrt(std::max(0.0f, 1 - cosine * cosine));
    std::vector<GameObject*> made;
    // The fraction is cut off, giving 0 to 22 candidates: empty scenes, part-filled groups and
    // several groups all occur.
    const int n = static_cast<int>(uniform(0, 23));
    for (int i = 0; i < n; ++i) {
      Vec3 p;
      const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
      // Six kinds of placement. The last copies the previous candidate's position, which makes
      // exact ties at the same spot.
      switch (static_cast<int>(uniform(0, 6))) {
        case 0: p = here + Vec3{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)}.Normalized() * uniform(0, 300); break;
        case 1:  // on the cone's edge
          p = here + (forward * cosine + l->transform()->right() * sine) * uniform(1, l->DistanceLock * 1.1f);
          break;
        // Within a thousandth of the range on either side, where a rounding difference between the
        // scan and the one-by-one rule would show.
        case 2: p = here + forward * (l->DistanceLock + uniform(-0.001f, 0.001f)); break;
        // At or almost at zero distance, where the direction to the candidate is barely defined;
        // the scan must still decide as Sight does.
        case 3: p = i % 2 ? here : here + forward * 0.000001f; break;
        // Comparisons with NaN are false, so such a candidate must not be picked. The others are
        // infinite, or so far away that the square of the distance no longer fits a float.
        case 4: p = i % 3 == 0 ? Vec3{nan, here.y, here.z} : (i % 3 == 1 ? Vec3{here.x, inf, here.z} : here + forward * 1e30f); break;
        default: p = made.empty() ? here + forward : made.back()->transform()->position(); break;
      }
      // In the unturned trials every fourth candidate is reflected in x about the launcher.
      // Following a copy of its neighbour, it makes a pair at equal distance on opposite sides.
      if (level && i % 4 == 3) p = {2 * here.x - p.x, p.y, p.z};
      GameObject* e = Enemy(p, tags[static_cast<size_t>(uniform(0, 2))]);
      made.push_back(e);
    }
    Frames(1);

    GameObject* expected = nullptr;
    for (const std::string& tag : l->TargetTag) {
      // The search starts from the scan's own limit, so the reference cannot accept a candidate
      // farther than the scan would ever consider.
      float best = kScanStartDistance;
      GameObject* pick = nullptr;
      for (GameObject* e : made) {
        if (e->tag() != tag) continue;
        const Sighting s = Sight(here, forward, e->transform()->position());
        // The strict comparison keeps the first of equally distant candidates, while the cone's
        // edge itself still counts as inside.
        if (s.distance < best && s.distance < l->DistanceLock && s.alignment >= l->AimDirection) {
          best = s.distance;
          pick = e;
        }
      }
      if (pick) expected = pick;
    }
    if (expected) {
      const Sighting s = Sight(here, forward, expected->transform()->position());
      // Mirrors the upkeep that follows in the same frame. Distance may equal the range, but the
      // cone is strict here, and the negated form also drops an alignment that is NaN.
      if (s.distance > l->DistanceLock || !(s.alignment > l->AimDirection)) expected = nullptr;
    }
    picks += expected != nullptr;
    EXPECT_EQ(l->target.Get(), expected) << "trial " << trial << (WeaponLauncher::WideScan ? ", eight wide" : ", four wide");
    world->Destroy(craft);
    for (GameObject* e : made) world->Destroy(e);
    Frames(1);
  }
  // Guards the test itself: if most scenes had no valid target, comparing null with null would
  // pass without testing the scan.
  EXPECT_GT(picks, 180);
}

TEST_F(Lock, DestroyedTargetReadsMissing) {
  WeaponLauncher* l = Seeker();
  GameObject* e = Enemy({0, 0, 100});
  Frames(1);
  ASSERT_EQ(l->target.Get(), e);
  world->Destroy(e);
  Frames(2);
  EXPECT_FALSE(l->target);
}

void ExpectRect(Rect got, Rect want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// The camera stands at the origin looking along +z, as the craft does, so an enemy straight ahead
// lands in the middle of the 1024 by 600 screen, at 512, 300.
class Markers : public Lock {
 protected:
  Markers() {
    GameObject* cam = Make("cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
  }
  // The pointers lead into the world's current draw list, so they must be fetched again after each
  // interface pass.
  std::vector<const DrawCommand*> Drawn(DrawCommand::Kind kind) const {
    std::vector<const DrawCommand*> out;
    for (const DrawCommand& c : world->gui.drawList().commands)
      if (c.kind == kind) out.push_back(&c);
    return out;
  }
  WeaponLauncher* MarkedSeeker() {
    WeaponLauncher* l = Seeker();
    // Odd sizes on purpose: half of 33 by 17 is 16 by 8 after rounding down, which an even texture
    // would not reveal.
    l->TargetLockedTexture = std::make_shared<Texture>("locked", 33, 17);
    l->TargetLockOnTexture = std::make_shared<Texture>("lockon", 20, 20);
    return l;
  }
};

TEST_F(Markers, LockedTargetGetsBothMarkersAndItsTemplateName) {
  WeaponLauncher* l = MarkedSeeker();
  Enemy({0, 0, 100});
  Frames(2);
  auto textures = Drawn(DrawCommand::Kind::Texture);
  ASSERT_EQ(textures.size(), 2u);
  EXPECT_EQ(textures[0]->texture, l->TargetLockedTexture);
  // Centred on the screen point, with the half sizes rounded down.
  ExpectRect(textures[0]->rect, {512 - 16, 300 - 8, 33, 17});
  EXPECT_EQ(textures[1]->texture, l->TargetLockOnTexture);
  ExpectRect(textures[1]->rect, {502, 290, 20, 20});
  auto labels = Drawn(DrawCommand::Kind::Label);
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->text, "Enemy");
  // The label starts 5% of the screen width right of the target and spans 20% of the width and 30%
  // of the height: x 563.2, 204.8 wide and 180 high.
  ExpectRect(labels[0]->rect, {512 + 1024 * 0.05f, 300, 1024 * 0.2f, 600 * 0.3f});
  EXPECT_EQ(labels[0]->fontSize, 18);
}

// A parenthesis in first place is left alone, since cutting there would leave an empty label; a
// name without one is shown whole.
TEST_F(Markers, NameIsCutAtTheFirstParenthesisOnlyAfterTheFirstCharacter) {
  WeaponLauncher* l = MarkedSeeker();
  for (auto [name, shown] : {std::pair{"Drekk(Clone)", "Drekk"}, {"(odd)name", "(odd)name"}, {"plain", "plain"}}) {
    GameObject* e = Enemy({0, 0, 100});
    e->SetName(name);
    Frames(1);
    l->target = e;
    // Draws the interface without running a frame, so the lock just set by hand is shown as it is
    // and no scan or upkeep comes in between.
    world->RunInterface();
    auto labels = Drawn(DrawCommand::Kind::Label);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text, shown);
    world->Destroy(e);
    Frames(1);
  }
}

TEST_F(Markers, NothingIsDrawnBehindTheCameraWithoutHudOrWithoutSeeking) {
  WeaponLauncher* l = MarkedSeeker();
  GameObject* e = Enemy({0, 0, 100});
  Frames(2);
  ASSERT_EQ(Drawn(DrawCommand::Kind::Texture).size(), 2u);

  l->ShowHUD = false;
  world->RunInterface();
  EXPECT_TRUE(Drawn(DrawCommand::Kind::Texture).empty());

  l->ShowHUD = true;
  l->Seeker = false;
  world->RunInterface();
  EXPECT_TRUE(Drawn(DrawCommand::Kind::Texture).empty());

  // Launcher still sees it; the camera looks away (60 degrees off is the limit).
  l->Seeker = true;
  // Only the camera turns. The launcher's own cone still holds the enemy, so the lock must survive
  // while the markers disappear.
  world->FindWithTag("MainCamera")->transform()->SetRotation(Quat::Euler(0, 61, 0));
  world->RunInterface();
  EXPECT_TRUE(Drawn(DrawCommand::Kind::Texture).empty());
  EXPECT_TRUE(Drawn(DrawCommand::Kind::Label).empty());
  EXPECT_EQ(l->target.Get(), e);
}

// [SECTION] projectiles

TEST_F(Weapons, BoltFliesForwardSpeedsUpAndEndsWithItsLifetime) {
  GameObject* b = world->Instantiate(kBolt, {}, Quat::Euler(0, 90, 0));
  auto* mover = b->GetComponent<MoverBullet>();
  mover->Lifetime = 2;
  mover->Speed = 70;
  // A gain of 60 per second is 1 per frame. After one frame the body flies at 70 while Speed
  // already reads 71, so the velocity is set before the gain is added.
  mover->SpeedMult = 60;
  auto* body = b->GetComponent<Rigidbody>();
  Frames(1);
  EXPECT_LT(Vec3::Distance(body->velocity(), {70, 0, 0}), 1e-3f);
  EXPECT_FLOAT_EQ(mover->Speed, 71);
  Frames(20);
  // Stops gaining once at SpeedMax (the last step may pass it by one gain).
  EXPECT_GE(mover->Speed, 80.0f);
  EXPECT_LT(mover->Speed, 81.01f);
  RunUntilTime(1.95f);
  EXPECT_EQ(Count(kBolt), 1);
  // A frame or so past the two-second lifetime; the check before it, at 1.95 s, shows that the
  // bolt did not end early.
  RunUntilTime(2.02f);
  EXPECT_EQ(Count(kBolt), 0);
}

TEST_F(Weapons, PhysicsBoltTurnsAlongItsVelocity) {
  GameObject* b = world->Instantiate(kPhysicsBolt, {}, Quat::Identity());
  auto* body = b->GetComponent<Rigidbody>();
  Frames(1);
  body->SetVelocity({0, 30, 30});
  Frames(1);
  EXPECT_GT(Vec3::Dot(b->transform()->forward(), Vec3{0, 1, 1}.Normalized()), 0.999f);
  // A body at rest keeps its heading.
  body->SetVelocity({});
  Frames(1);
  EXPECT_GT(Vec3::Dot(b->transform()->forward(), Vec3{0, 1, 1}.Normalized()), 0.999f);
}

// Once its speed holds, a bolt is flown by its body's own forward drive while its mover sits out
// the physics steps. Whatever is done to it between steps, each step it flies as one that sets
// forward * Speed itself would: along its turns, at a new speed, over a velocity set meanwhile;
// with the velocity it had once its mover stops or hands it to physics; driven again once its
// mover is back on.
TEST_F(Weapons, SteadyBoltFliesAsOneThatSetsItsVelocityEachStep) {
  struct Case {
    const char* what;
    // Applied between two steps, after the bolt has settled into driven flight.
    std::function<void(GameObject*, MoverBullet*, Rigidbody*)> change;
    bool driven;  // after the change
  };
  const std::vector<Case> cases{
      {"left alone", [](GameObject*, MoverBullet*, Rigidbody*) {}, true},
      {"turned", [](GameObject* b, MoverBullet*, Rigidbody*) { b->transform()->SetRotation(Quat::Euler(10, 30, 0)); }, true},
      {"faster", [](GameObject*, MoverBullet* m, Rigidbody*) { m->SetSpeed(120); m->SetSpeedMax(120); }, true},
      {"below its top", [](GameObject*, MoverBullet* m, Rigidbody*) { m->SetSpeed(50); }, false},
      {"higher top", [](GameObject*, MoverBullet* m, Rigidbody*) { m->SetSpeedMax(100); }, false},
      {"velocity set", [](GameObject*, MoverBullet*, Rigidbody* r) { r->SetVelocity({1, 2, 3}); }, true},
      {"flown by physics", [](GameObject*, MoverBullet* m, Rigidbody*) { m->SetRigidbodyProjectile(true); }, false},
      {"mover off", [](GameObject*, MoverBullet* m, Rigidbody*) { m->SetEnabled(false); }, false},
      {"mover off and on", [](GameObject*, MoverBullet* m, Rigidbody*) { m->SetEnabled(false); m->SetEnabled(true); }, true},
      {"object hidden and shown", [](GameObject* b, MoverBullet*, Rigidbody*) { b->SetActive(false); b->SetActive(true); }, true},
      {"mover gone", [this](GameObject*, MoverBullet* m, Rigidbody*) { world->Destroy(m); }, false},
  };
  for (const Case& c : cases) {
    GameObject* b = world->Instantiate(kBolt, {}, Quat::Euler(0, 90, 0));
    auto* mover = b->GetComponent<MoverBullet>();
    mover->Speed = mover->SpeedMax = 80;
    mover->SpeedMult = 60;
    auto* body = b->GetComponent<Rigidbody>();
    // Speed equals SpeedMax from the start, so there is nothing left to gain and the body takes
    // over at once.
    Frames(2);
    EXPECT_TRUE(body->forwardDriven()) << c.what;
    EXPECT_EQ(body->velocity(), b->transform()->forward() * 80.0f) << c.what;
    // Only the physics-step hook is paused; the mover's other hooks stay on while the body drives.
    EXPECT_EQ(mover->pausedHooks(), kHookFixedUpdate) << c.what;
    // A checked reference, since one case destroys the mover and the raw pointer would then
    // dangle.
    const Ref<MoverBullet> kept = mover;
    c.change(b, mover, body);
    // Two cases are not driven and yet follow forward * Speed, because the mover is back to
    // setting the velocity itself: from 50, or toward a top of 100, it is still gaining through
    // both steps. The other undriven cases just keep the velocity they had.
    const bool moving = c.driven || std::string(c.what) == "below its top" || std::string(c.what) == "higher top";
    for (int step = 0; step < 2; ++step) {
      const Vec3 before = body->velocity();
      // Read before the step, because the step flies at the speed it starts with and gains
      // afterwards.
      const float speed = kept ? kept->Speed : 0.0f;
      Frames(1);
      EXPECT_EQ(body->velocity(), moving ? b->transform()->forward() * speed : before) << c.what << " step " << step;
      EXPECT_EQ(body->forwardDriven(), c.driven) << c.what;
      if (kept) {
        EXPECT_EQ(kept->pausedHooks() == kHookFixedUpdate, c.driven) << c.what << " step " << step;
      }
    }
    world->Destroy(b);
    Frames(1);
  }
}

TEST_F(Weapons, BoltWithoutBodyStaysPut) {
  GameObject* b = Make("bare");
  auto* mover = b->AddComponent<MoverBullet>();
  mover->Lifetime = 1;
  mover->Speed = 10;
  Frames(10);
  // Without a body the mover does not gain speed either.
  EXPECT_FLOAT_EQ(mover->Speed, 10);
}

struct MissileBonusCase {
  bool trench;
  int diffcult;
  float bonus;
};

class MissileBonus : public Weapons, public ::testing::WithParamInterface<MissileBonusCase> {};

TEST_P(MissileBonus, TrenchMissilesAreFasterByDifficulty) {
  GameManagerState::intrench = GetParam().trench;
  MenuStartRecord::diffcult = GetParam().diffcult;
  // A decoy: the bonus must follow diffcult alone. If this value were used, the row with
  // difficulty 0 would give 8000 instead of 3000.
  MenuStartRecord::diffcultw2 = 3;
  auto* m = world->Instantiate(kMissile, {}, Quat::Identity())->GetComponent<MoverMissile>();
  // No acceleration, so the speed after the first frame is the base of 80 plus the bonus and
  // nothing else.
  m->SpeedMult = 0;
  Frames(1);
  EXPECT_FLOAT_EQ(m->Speed, 80 + GetParam().bonus);
  EXPECT_FLOAT_EQ(m->SpeedMax, 80 + GetParam().bonus);
}

// Any difficulty other than 0, 1 and 2 in this table takes the highest bonus, as -2 shows, and
// outside the trench the difficulty adds nothing.
INSTANTIATE_TEST_SUITE_P(Table, MissileBonus,
                         ::testing::Values(MissileBonusCase{true, 0, 3000}, MissileBonusCase{true, 1, 4000},
                                           MissileBonusCase{true, 2, 6000}, MissileBonusCase{true, 3, 8000},
                                           MissileBonusCase{true, -2, 8000}, MissileBonusCase{false, 3, 0}));

TEST_F(Weapons, MissileFliesAtSpeedTimesStepAndDetonatesHalfASecondEarly) {
  GameObject* g = world->Instantiate(kMissile, {}, Quat::Identity());
  auto* m = g->GetComponent<MoverMissile>();
  m->LifeTime = 2;
  m->Speed = 3000;
  m->SpeedMax = 3000;
  Frames(1);
  // A missile's Speed is scaled by the step before it becomes a velocity: 3000 / 60 = 50 units per
  // second. A bolt's Speed is used as it is.
  EXPECT_LT(Vec3::Distance(g->GetComponent<Rigidbody>()->velocity(), {0, 0, 3000 * kDt}), 1e-3f);
  // LifeTime 2 less the half second puts the end at 1.5 s, between the two checks.
  RunUntilTime(1.45f);
  EXPECT_EQ(Count(kMissile), 1);
  RunUntilTime(1.52f);
  EXPECT_EQ(Count(kMissile), 0);
}

TEST_F(Weapons, MissileJittersWithinItsNoise) {
  GameObject* g = world->Instantiate(kMissile, {}, Quat::Identity());
  auto* m = g->GetComponent<MoverMissile>();
  // Noise is the largest deviation per axis: x within 5 either way, y exactly 0, and z within 1 of
  // the 600 / 60 = 10 that the speed gives.
  m->Noise = {5, 0, 1};
  m->Speed = m->SpeedMax = 600;
  float spread = 0;
  for (int i = 0; i < 30; ++i) {
    Frames(1);
    const Vec3 v = g->GetComponent<Rigidbody>()->velocity();
    EXPECT_LE(std::fabs(v.x), 5.0f);
    EXPECT_EQ(v.y, 0.0f);
    EXPECT_NEAR(v.z, 600 * kDt, 1.0f + 1e-4f);
    spread = std::max(spread, std::fabs(v.x));
  }
  // Shows that the jitter is really there, since a missile without it would pass the bounds above.
  EXPECT_GT(spread, 1.0f);
}

TEST_F(Weapons, MissileTurnsTowardItsTargetAndDropsOneOutsideItsCone) {
  // About 27 degrees off the missile's nose, inside its cone, so the target is kept while the
  // missile turns onto it.
  GameObject* ahead = Enemy({50, 0, 100});
  GameObject* g = world->Instantiate(kMissile, {}, Quat::Identity());
  auto* m = g->GetComponent<MoverMissile>();
  m->Target = ahead;
  Frames(30);
  EXPECT_EQ(m->Target.Get(), ahead);
  EXPECT_GT(Vec3::Dot(g->transform()->forward(), Vec3{50, 0, 100}.Normalized()), 0.99f);

  GameObject* g2 = world->Instantiate(kMissile, {0, 0, 500}, Quat::Identity());
  auto* m2 = g2->GetComponent<MoverMissile>();
  m2->Target = Enemy({0, 100, 500});  // straight up: outside a 60 degree cone
  Frames(1);
  EXPECT_FALSE(m2->Target);
  EXPECT_FALSE(m2->locked);
}

TEST_F(Weapons, MissileSeeksOnlyAfterItsLockDelayAndAgainAfterLosingTheTarget) {
  GameObject* near = Enemy({0, 0, 40});
  GameObject* far = Enemy({0, 0, 60});
  GameObject* g = world->Instantiate(kMissile, {}, Quat::Identity());
  auto* m = g->GetComponent<MoverMissile>();
  m->Seeker = true;
  m->DurationLock = 40;
  // The delay is counted in frames and must be exceeded before seeking begins. After 41 frames the
  // counter reads 41 with no target yet, and the next frame makes the pick.
  Frames(41);
  EXPECT_FALSE(m->Target);
  EXPECT_EQ(m->timetorock, 41);
  Frames(1);
  EXPECT_EQ(m->Target.Get(), near);
  EXPECT_TRUE(m->locked);
  world->Destroy(near);
  Frames(1);
  EXPECT_FALSE(m->locked);
  // The first frame after the loss only clears the lock and the second finds the next enemy; the
  // 40-frame delay is not served again.
  Frames(1);
  EXPECT_EQ(m->Target.Get(), far);
}

TEST_F(Weapons, MissileSeekingHonoursRangeConeAndTagOrder) {
  GameObject* g = world->Instantiate(kMissile, {}, Quat::Identity());
  auto* m = g->GetComponent<MoverMissile>();
  m->Seeker = true;
  m->DurationLock = 0;
  m->TargetTag = {"Enemy", "Boss"};
  Enemy({0, 0, 75});        // beyond DistanceLock 70
  Enemy({40, 0, -10});      // behind the cone
  Enemy({0, 0, 20});        // nearest, but the first tag
  GameObject* boss = Enemy({0, 0, 50}, "Boss");
  Frames(3);
  // As with the launcher, the later tag wins: the boss at 50 is chosen over the enemy at 20.
  EXPECT_EQ(m->Target.Get(), boss);
}

TEST_F(Weapons, LauncherHandsItsLockToTheMissile) {
  WeaponLauncher* l = Launcher(kMissile);
  l->Seeker = true;
  l->TimeToLock = 0;
  // Inside the launcher's range of 200 but beyond the missile's own 70, so the missile can only
  // have this target from the launcher.
  GameObject* e = Enemy({0, 0, 150});
  RunUntilTime(0.2f);
  ASSERT_EQ(l->target.Get(), e);
  l->Shoot();
  auto missiles = Live(std::string(kMissile) + "(Clone)");
  ASSERT_EQ(missiles.size(), 1u);
  EXPECT_EQ(missiles[0]->GetComponent<MoverMissile>()->Target.Get(), e);
}

// [SECTION] projectile hits

class Hits : public Weapons {
 protected:
  Hits() {
    templates::Register("WeaponsTestSpark", [](World& w) { return w.CreateGameObject("spark"); });
  }
  // A bare shot without a mover. It stays where it is, and the tests report contacts to it by
  // calling its handlers directly.
  Damage* Shot(const std::string& tag = "Bullet") {
    GameObject* o = Make("shot");
    o->SetTag(tag);
    o->AddComponent<SphereCollider>()->isTrigger = true;
    return o->AddComponent<Damage>();
  }
  // Returns the hit points and passes the collider back through hitBox, because a trigger contact
  // is reported with the collider that was touched.
  DamageManager* Target(const std::string& tag, Collider** hitBox) {
    GameObject* o = Make("Drekk(Clone)");
    o->SetTag(tag);
    *hitBox = o->AddComponent<BoxCollider>();
    return o->AddComponent<DamageManager>();
  }
};

TEST_F(Hits, ContactHandsTheDamageToTheHitObjectWithTheOwnerAsKiller) {
  GameObject* shooter = Make("Shooter");
  Collider* box;
  DamageManager* hp = Target("Enemy", &box);
  Damage* d = Shot();
  d->Owner = shooter;
  d->Effect = "WeaponsTestSpark";
  d->LifeTimeEffect = 0.5f;
  // Shot and target need a frame to start before the contact; the hit points are read only after
  // it.
  Frames(1);
  const int before = hp->HP;
  d->OnTriggerEnter(box);
  d->OnTriggerEnter(box);  // a second contact in the same step detonates nothing more
  EXPECT_EQ(hp->HP, before - 20);
  Frames(1);
  EXPECT_EQ(Named("shot"), 0);
  // Two contacts but one spark and one loss of 20 points: the shot goes off once.
  EXPECT_EQ(Count("WeaponsTestSpark"), 1);
  RunUntilTime(world->time.time + 0.55f);
  EXPECT_EQ(Count("WeaponsTestSpark"), 0);
}

TEST_F(Hits, ExemptTagsAndContactOffPassThrough) {
  for (const char* tag : {"Particle", "Bullet", "Exit", "ExitFrimmal", "ExitVoidmoonII", "TrenchArea", "ExitCloudy",
                          "ExitOssaly", "ExitTavisk", "Laser"}) {
    Collider* box;
    DamageManager* hp = Target(tag, &box);
    // The shot is tagged Laser so that the last entry in the list covers a target sharing the
    // shot's own tag.
    Damage* d = Shot("Laser");
    Frames(1);
    const int before = hp->HP;
    d->OnTriggerEnter(box);
    Frames(1);
    EXPECT_EQ(hp->HP, before) << tag;
    EXPECT_EQ(Named("shot"), 1) << tag;
    world->Destroy(d->gameObject());
    world->Destroy(hp->gameObject());
    Frames(1);
  }
  // Bodies: only effects, bolts and the projectile's own tag are exempt.
  Collider* box;
  DamageManager* hp = Target("Exit", &box);
  Damage* d = Shot();
  Frames(1);
  Collision c;
  c.gameObject = hp->gameObject();
  c.collider = box;
  d->OnCollisionEnter(c);
  // The same Exit tag lets a trigger contact pass but not a collision, so the default damage of 20
  // is taken here.
  EXPECT_EQ(hp->HP, hp->HPmax - 20);

  Damage* ghost = Shot();
  // Turns off both kinds of contact at once; the target keeps all its points and the shot stays in
  // the world.
  ghost->HitedActive = false;
  Collider* box2;
  DamageManager* hp2 = Target("Enemy", &box2);
  Frames(1);
  ghost->OnTriggerEnter(box2);
  c.gameObject = hp2->gameObject();
  ghost->OnCollisionEnter(c);
  Frames(1);
  EXPECT_EQ(hp2->HP, hp2->HPmax);
  EXPECT_FALSE(ghost->destroyed());
}

TEST_F(Hits, HitOnSomethingWithoutHitPointsStillDetonates) {
  // Has a collider but no DamageManager, so there is nothing to hand the damage to; the shot must
  // still be used up.
  GameObject* rock = Make("rock");
  auto* box = rock->AddComponent<BoxCollider>();
  Damage* d = Shot();
  Frames(1);
  d->OnTriggerEnter(box);
  Frames(1);
  EXPECT_EQ(Named("shot"), 0);
}

// A shot without a timer sits out the updates; one given a timer, before its start or once
// flying, goes off on time.
TEST_F(Hits, OnlyATimedShotTakesUpdates) {
  struct Case {
    const char* what;
    float before, after;  // TimeActive before the start, and armed after it (0: none)
  };
  for (const Case& c : {Case{"none", 0, 0}, Case{"set before", 0.5f, 0}, Case{"armed in flight", 0, 0.5f}}) {
    Damage* d = Shot();
    d->TimeActive = c.before;
    Frames(1);
    const bool timed = c.before > 0 || c.after > 0;
    // Update is paused while there is no timer to watch. A timer set before the start leaves all
    // hooks running, hence 0.
    EXPECT_EQ(d->pausedHooks(), c.before > 0 ? 0 : kHookUpdate) << c.what;
    // Armed after the pause has begun, so the shot must wake up its own updates to go off in time.
    if (c.after > 0) d->ArmFuse(c.after);
    RunUntilTime(d->timetemp + 0.45f);
    EXPECT_EQ(Named("shot"), 1) << c.what;
    RunUntilTime(d->timetemp + 0.52f);
    EXPECT_EQ(Named("shot"), timed ? 0 : 1) << c.what;
    // An untimed shot never leaves by itself and would be counted as "shot" in the next case.
    if (!timed) world->Destroy(d->gameObject());
    Frames(1);
  }
}

// "Active" is a shot's own message: sent or timed, it detonates the shot; a handler registered
// on the shot for that name answers instead.
TEST_F(Hits, ActiveMessageDetonatesTheShot) {
  struct Case {
    const char* what;
    std::function<void(Damage*)> ask;
    bool detonates;
  };
  const Case cases[] = {
      {"sent", [](Damage* d) { d->gameObject()->SendMessage("Active"); }, true},
      {"timed", [](Damage* d) { d->Invoke("Active", 0.05f); }, true},
      {"other name", [](Damage* d) { d->gameObject()->SendMessage("Activ"); }, false},
      {"registered handler first",
       [](Damage* d) {
         // The handler only sets a flag, so the test can see that it ran while the shot stays
         // alive.
         d->OnMessage("Active", [d] { d->Explosive = true; });
         d->gameObject()->SendMessage("Active");
         EXPECT_TRUE(d->Explosive);
       },
       false},
  };
  for (const Case& c : cases) {
    Damage* d = Shot();
    Frames(1);
    EXPECT_TRUE(d->Answers("Active")) << c.what;
    EXPECT_FALSE(d->Answers("Activ")) << c.what;
    c.ask(d);
    // Long enough for the message timed at 0.05 s to arrive.
    RunUntilTime(world->time.time + 0.1f);
    EXPECT_EQ(Named("shot"), c.detonates ? 0 : 1) << c.what;
    if (!c.detonates) world->Destroy(d->gameObject());
    Frames(1);
  }
  EXPECT_FALSE(logs.HasFragment("unknown method"));
}

TEST_F(Hits, TimerDetonatesAndRandomTimerFallsInItsUpperHalf) {
  Damage* d = Shot();
  d->TimeActive = 0.5f;
  Frames(1);
  RunUntilTime(d->timetemp + 0.45f);
  EXPECT_EQ(Named("shot"), 1);
  RunUntilTime(d->timetemp + 0.52f);
  EXPECT_EQ(Named("shot"), 0);

  for (int i = 0; i < 20; ++i) {
    Damage* r = Shot();
    r->TimeActive = 4.0f;
    r->RandomTimeActive = true;
    Frames(1);
    // A random timer is drawn between half of TimeActive and the whole: 4 becomes something from 2
    // to 4. Twenty draws make a value out of bounds likely to show.
    EXPECT_GE(r->TimeActive, 2.0f);
    EXPECT_LE(r->TimeActive, 4.0f);
    world->Destroy(r->gameObject());
  }
}

TEST_F(Hits, TrailOutlivesTheProjectileWithoutNewParticles) {
  Damage* d = Shot();
  GameObject* trail = world->CreateGameObject("trail", d->transform());
  trail->transform()->SetLocalPosition({0, 0, -2});
  auto* emitter = trail->AddComponent<ParticleEmitter>();
  d->DestroyAfterObject = trail;
  d->DestryAfterDuration = 1.0f;
  d->transform()->SetPosition({10, 0, 0});
  Frames(1);
  d->Active();
  Frames(1);
  EXPECT_EQ(Named("shot"), 0);
  ASSERT_EQ(Named("trail"), 1);
  EXPECT_EQ(trail->transform()->parent(), nullptr);
  // The trail is detached but stays where it was in the world: the shot at x 10 plus the local
  // offset of -2 in z. With its emission at 0 it only fades out until its own one-second limit.
  EXPECT_EQ(trail->transform()->position(), (Vec3{10, 0, -2}));
  EXPECT_EQ(emitter->emissionRate, 0.0f);
  RunUntilTime(world->time.time + 1.05f);
  EXPECT_EQ(Named("trail"), 0);
}

// The campaign decides which fighter record counts: fighter_type for 0, fighterW2_type for 1.
struct UpgradeCase {
  int campaign, fighter;
  bool laserShot, lightShot;
  int expected;
};

class Upgrade : public Weapons, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(Upgrade, PlayerShotsGainTheFlownFightersUpgrade) {
  const UpgradeCase c = GetParam();
  MenuStartRecord::word_select_mode = c.campaign;
  // The record of the campaign not being flown gets a different fighter, so reading the wrong one
  // picks another upgrade level.
  MenuStartRecord::fighter_type = c.campaign == 1 ? 4 : c.fighter;
  MenuStartRecord::fighterW2_type = c.campaign == 1 ? c.fighter : 2;
  // Within lasers, and within lights, the levels all differ, so the gain reveals which record was
  // read. A laser level adds 4 and a light level 2: laser2_lv 3 gives 12 and light3_lv 6 also
  // gives 12.
  MenuStartRecord::laser_lv = 1;
  MenuStartRecord::laser2_lv = 3;
  MenuStartRecord::laserw2_lv = 2;
  MenuStartRecord::laser5w2_lv = 5;
  MenuStartRecord::light_lv = 4;
  MenuStartRecord::light1_lv = 0;
  MenuStartRecord::light3_lv = 6;
  MenuStartRecord::lightw2_lv = 7;
  auto* d = Make("shot")->AddComponent<Damage>();
  d->is_userlaser = c.laserShot;
  d->is_userlight = c.lightShot;
  Frames(1);
  // Inside the class Damage the name Damage means the class itself, so the field of that name has
  // to be reached through the base.
  EXPECT_EQ(static_cast<DamageBase*>(d)->Damage, c.expected);
}

// Fighters without a record of their own fall back to the general one: fighter 9 gets laser_lv
// like fighter 0, which adds 4.
INSTANTIATE_TEST_SUITE_P(
    Table, Upgrade,
    ::testing::Values(UpgradeCase{0, 2, true, false, 20 + 12}, UpgradeCase{0, 0, true, false, 20 + 4},
                      UpgradeCase{0, 9, true, false, 20 + 4}, UpgradeCase{1, 0, true, false, 20 + 8},
                      UpgradeCase{1, 5, true, false, 20 + 20}, UpgradeCase{0, 3, false, true, 20 + 12},
                      UpgradeCase{0, 1, false, true, 20 + 0}, UpgradeCase{1, 7, false, true, 20 + 14},
                      // The laser upgrade wins when a shot is marked for both.
                      UpgradeCase{0, 2, true, true, 20 + 12}, UpgradeCase{0, 2, false, false, 20}));

// [SECTION] in flight (the physics step moves the bodies)

class InFlight : public Weapons {
 protected:
  // Until the rigid-body backend integrates motion there is nothing to fly.
  bool PhysicsMoves() {
    GameObject* probe = Make("probe");
    auto* body = probe->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    Frames(1);
    body->SetVelocity({0, 0, 10});
    Frames(2);
    // Two steps at 10 units per second cover about 0.33, clearly past the threshold if bodies move
    // at all.
    const bool moved = probe->transform()->position().z > 0.1f;
    world->Destroy(probe);
    Frames(1);
    return moved;
  }
};

TEST_F(InFlight, MissileCatchesACrossingTarget) {
  if (!PhysicsMoves()) GTEST_SKIP() << "rigid bodies do not move yet";
  GameObject* e = Enemy({0, 0, 150});
  auto* eb = e->AddComponent<Rigidbody>();
  eb->SetUseGravity(false);
  e->AddComponent<BoxCollider>()->size = {4, 4, 4};
  auto* hp = e->AddComponent<DamageManager>();
  GameObject* g = world->Instantiate(kMissile, {}, Quat::Identity());
  // The missile template has no collider, so one is added here for the impact to be noticed.
  g->AddComponent<SphereCollider>()->isTrigger = true;
  auto* m = g->GetComponent<MoverMissile>();
  m->Speed = m->SpeedMax = 6000;  // 100 units per second at this step
  m->Damping = 8.0f;  // an agile missile: the default 3 trails a crossing fighter
  m->Target = e;
  for (int i = 0; i < 240 && Count(kMissile) == 1; ++i) {
    // Set again every frame, so the target keeps crossing at a steady 25 units per second whatever
    // touches it.
    eb->SetVelocity({25.0f, 0, 0});
    host->RunFrame();
  }
  // Impact, not the lifetime: the target took the hit.
  EXPECT_EQ(Count(kMissile), 0);
  EXPECT_EQ(hp->HP, hp->HPmax - 20);
  // The hit came well into the crossing: about 1.5 s of flight at 100 units per second moves the
  // target some 37 units.
  EXPECT_GT(e->transform()->position().x, 10.0f);
}

TEST_F(InFlight, BoltHitsTheEnemyAndNeverItsOwnCraft) {
  if (!PhysicsMoves()) GTEST_SKIP() << "rigid bodies do not move yet";
  WeaponLauncher* l = Launcher(kPhysicsBolt);
  l->Spread = 0;
  auto* craftBody = craft->AddComponent<Rigidbody>();
  craftBody->SetUseGravity(false);
  craft->AddComponent<BoxCollider>()->size = {6, 2, 8};  // the bolt spawns inside it
  auto* craftHp = craft->AddComponent<DamageManager>();
  GameObject* e = Enemy({0, 0, 60});
  e->AddComponent<BoxCollider>()->size = {6, 6, 6};
  auto* enemyHp = e->AddComponent<DamageManager>();
  RunUntilTime(0.2f);
  const int hpBefore = enemyHp->HP;
  // No launch push, so the bolt's flight depends only on its mover once that takes over below.
  l->ForceShoot = 0;
  l->Shoot();
  auto bolts = Live(std::string(kPhysicsBolt) + "(Clone)");
  ASSERT_EQ(bolts.size(), 1u);
  bolts[0]->GetComponent<MoverBullet>()->RigidbodyProjectile = false;  // flies at its Speed
  // Ninety frames are 1.5 s, half the bolt's lifetime, so the loop can only end early through a
  // hit.
  for (int i = 0; i < 90 && Count(kPhysicsBolt) == 1; ++i) host->RunFrame();
  EXPECT_EQ(enemyHp->HP, hpBefore - 20);
  EXPECT_EQ(craftHp->HP, craftHp->HPmax);
}

// The owner's colliders are ignored wherever they sit in its hierarchy: a bolt fired from inside
// a wing two levels down flies through it and hits the enemy.
TEST_F(InFlight, BoltPassesThroughNestedPartsOfItsOwnCraft) {
  if (!PhysicsMoves()) GTEST_SKIP() << "rigid bodies do not move yet";
  WeaponLauncher* l = Launcher(kBolt);
  l->Spread = 0;
  auto* craftBody = craft->AddComponent<Rigidbody>();
  craftBody->SetUseGravity(false);
  GameObject* wing = world->CreateGameObject("wing", craft->transform());
  wing->AddComponent<BoxCollider>()->size = {6, 2, 8};
  GameObject* pod = world->CreateGameObject("pod", wing->transform());
  // The pod's box reaches from 3 to 9 units ahead of the craft, directly in the line of fire, so
  // the bolt has to pass both the wing it starts in and the pod.
  pod->transform()->SetLocalPosition({0, 0, 6});
  pod->AddComponent<BoxCollider>()->size = {2, 2, 6};
  GameObject* e = Enemy({0, 0, 60});
  e->AddComponent<BoxCollider>()->size = {6, 6, 6};
  auto* enemyHp = e->AddComponent<DamageManager>();
  RunUntilTime(0.2f);
  const int hpBefore = enemyHp->HP;
  l->Shoot();
  ASSERT_EQ(Count(kBolt), 1);
  for (int i = 0; i < 90 && Count(kBolt) == 1; ++i) host->RunFrame();
  EXPECT_EQ(enemyHp->HP, hpBefore - 20);
}

// [SECTION] laser looks

struct LookCase {
  int style;
  bool newLook;
};

class LaserLook : public Weapons, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LaserLook, StyleChoosesTheLook) {
  MenuStartRecord::laser_style = GetParam().style;
  GameObject *oldLook, *newLook;
  {
    World::BuildScope scope(*world);
    GameObject* bolt = Make("bolt");
    oldLook = world->CreateGameObject("old", bolt->transform());
    newLook = world->CreateGameObject("new", bolt->transform());
    // Both looks start hidden, so the choice has to switch one on; the checks then require exactly
    // one to show.
    oldLook->SetActive(false);
    newLook->SetActive(false);
    auto* choice = bolt->AddComponent<LaserChoice>();
    choice->LaserOld = oldLook;
    choice->LaserNew = newLook;
  }
  Frames(1);
  EXPECT_EQ(newLook->activeSelf(), GetParam().newLook);
  EXPECT_EQ(oldLook->activeSelf(), !GetParam().newLook);
}

// Only style 0 keeps the old look; every other value in the table gives the new one, negative ones
// included.
INSTANTIATE_TEST_SUITE_P(Table, LaserLook,
                         ::testing::Values(LookCase{0, false}, LookCase{1, true}, LookCase{2, true},
                                           LookCase{-1, true}));

class Looks : public Weapons {
 protected:
  // Works for any look that reveals its renderer through a delayed "Appear". It checks 0.03 and
  // 0.06 s after the start, either side of the 0.05 s delay, and counts from the current time so
  // that it can run more than once in a world.
  template <class Look>
  void ExpectRendererComesOnAfterFiftyMilliseconds() {
    GameObject* o = Make("look");
    auto* r = o->AddComponent<MeshRenderer>();
    // Both the component and its visible flag are off, because the look has to bring back both.
    r->SetEnabled(false);
    r->visible = false;
    o->AddComponent<Look>();
    const float started = world->time.time + kDt;  // it starts in the next frame
    RunUntilTime(started + 0.03f);
    EXPECT_FALSE(r->visible);
    RunUntilTime(started + 0.06f);
    EXPECT_TRUE(r->visible);
    EXPECT_TRUE(r->enabled());
    // The delayed call is used up, so it does not come round again.
    EXPECT_FALSE(o->GetComponent<Look>()->IsInvoking("Appear"));
  }
};

TEST_F(Looks, OldLookAndPlainLaserShowAfterFiftyMilliseconds) {
  ExpectRendererComesOnAfterFiftyMilliseconds<LaserOld>();
  ExpectRendererComesOnAfterFiftyMilliseconds<laser>();
}

TEST_F(Weapons, NewLookTrailGrowsAfterAQuarterSecond) {
  GameObject* o = Make("look");
  auto* trail = o->AddComponent<TrailRenderer>();
  trail->trailTime = 0.01f;
  o->AddComponent<LaserNew>()->lasertrail = trail;
  // The look starts in the first frame, so at this time its own quarter second is not quite over;
  // by 0.29 s it is, and the trail has grown from 0.01 to 0.25.
  RunUntilTime(0.25f);
  EXPECT_FLOAT_EQ(trail->trailTime, 0.01f);
  RunUntilTime(0.29f);
  EXPECT_FLOAT_EQ(trail->trailTime, 0.25f);
}

}  // namespace

/*
 * Lets fighters of two sides spawn, fly and shoot at each other for a minute and checks that they
 * travel, fire and hit. Two templates build the same fighter with opposing target tags, and two
 * spawners place them 800 apart around a player. A fighter's launcher refers by name to a bolt
 * template, whose hit component does the damage. Bolts and fighters report into one global log,
 * which the fixture clears before a test and the test reads at the end. The whole run depends on
 * working physics, so a probe is dropped first and the test is skipped if it does not fall.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/damage.h"
#include "combat/damage_manager.h"
#include "combat/mover_bullet.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "craft/ai_controller.h"
#include "craft/spawners.h"
#include "craft_fixture.h"
#include "missions/menu_start_record.h"
#include "piloting/flight_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace {

using platform::GameObject;
using platform::Vec3;

struct BattleLog {
  int bolts = 0;
  int hits = 0;
  float farthestTravel = 0.0f;
};
// Global because the bolts and odometers are created from templates and hold no link to the test
// that runs them.
BattleLog battle;

// The bolt's hit: damage to whatever it enters except its shooter, then the bolt ends.
class BoltHit : public sortie::DamageBase {
 public:
  void Start() override { ++battle.bolts; }
  void OnTriggerEnter(platform::Collider* other) override {
    platform::Rigidbody* body = other->attachedRigidbody();
    // The collider may sit on a child object, so the object that carries the body is the one
    // checked and damaged. A collider without a body stands for itself.
    GameObject* hit = body ? body->gameObject() : other->gameObject();
    // A bolt ignores its shooter and other bolts. The last check stops a bolt that is already
    // spent: destruction is only requested at first, and a second contact before it takes effect
    // would do damage twice.
    if (hit == Owner.Get() || hit->CompareTag("Bullet") || gameObject()->destroyRequested()) return;
    if (auto* hp = hit->GetComponent<sortie::DamageManager>()) {
      const int before = hp->HP;
      hp->ApplyDamage(20, Owner.Get());
      // Counts a hit when the HP really dropped, so contacts that cost the target nothing are left
      // out.
      if (hp->HP < before) ++battle.hits;
    }
    world()->Destroy(gameObject());
  }
};

// Notes how far a craft has flown from where it appeared.
class Odometer : public platform::Component {
 public:
  void Start() override { from_ = transform()->position(); }
  void Update() override {
    battle.farthestTravel = std::max(battle.farthestTravel, Vec3::Distance(from_, transform()->position()));
  }

 private:
  Vec3 from_{};
};

GameObject* Fighter(platform::World& w, std::vector<std::string> targets) {
  GameObject* o = w.CreateGameObject("fighter");
  auto* body = o->AddComponent<platform::Rigidbody>();
  body->SetUseGravity(false);
  o->AddComponent<platform::SphereCollider>()->radius = 6.0f;
  GameObject* gun = w.CreateGameObject("gun", o->transform());
  auto* launcher = gun->AddComponent<sortie::WeaponLauncher>();
  launcher->Missile = "CraftBattleBolt";
  launcher->FireRate = 0.25f;
  launcher->InfinityAmmo = true;
  o->AddComponent<sortie::WeaponController>();
  auto* flight = o->AddComponent<sortie::FlightSystem>();
  flight->Speed = 40.0f;
  flight->SpeedMax = 80.0f;
  o->AddComponent<sortie::DamageManager>();
  auto* ai = o->AddComponent<sortie::AIController>();
  ai->TargetTag = std::move(targets);
  o->AddComponent<Odometer>();
  return o;
}

void RegisterBattleTemplates() {
  // The template registry outlives a single test, so the names are registered once per process.
  static bool done = false;
  if (done) return;
  done = true;
  platform::templates::Register("CraftBattleBolt", [](platform::World& w) {
    GameObject* o = w.CreateGameObject("bolt");
    o->SetTag("Bullet");
    auto* body = o->AddComponent<platform::Rigidbody>();
    body->SetUseGravity(false);
    body->continuousDetection = true;
    auto* shape = o->AddComponent<platform::SphereCollider>();
    shape->radius = 1.0f;
    shape->isTrigger = true;
    auto* mover = o->AddComponent<sortie::MoverBullet>();
    mover->Lifetime = 2;
    mover->Speed = mover->SpeedMax = 400.0f;
    o->AddComponent<BoltHit>();
    return o;
  });
  platform::templates::Register("CraftBattleEnemy", [](platform::World& w) { return Fighter(w, {"Player", "User"}); });
  platform::templates::Register("CraftBattleAlly", [](platform::World& w) { return Fighter(w, {"Enemy"}); });
}

class Battle : public craft_test::CraftTest {
 protected:
  Battle() {
    RegisterBattleTemplates();
    battle = {};
  }
  bool PhysicsMoves() {
    GameObject* probe = At("probe", {0, 100, 0});
    probe->AddComponent<platform::SphereCollider>();
    probe->AddComponent<platform::Rigidbody>();
    Frames(30);
    // Half a second of free fall at 9.81 covers about 1.2 units, enough to drop from 100 to below
    // 99.
    bool moved = probe->transform()->position().y < 99.0f;
    world->Destroy(probe);
    Frames(1);
    return moved;
  }
};

TEST_F(Battle, FightersOfBothSidesFlyAndFightForAMinute) {
  if (!PhysicsMoves()) GTEST_SKIP() << "the physics backend does not simulate bodies yet";
  sortie::MenuStartRecord::game_lv = 1;  // one enemy template in every slot
  At("Korvane", {}, "User");
  auto* enemies = At("enemy spawner", {0, 0, 400})->AddComponent<sortie::KorvaneEnemySpawner>();
  enemies->EnemyNormal = {"CraftBattleEnemy"};
  enemies->enemyCount = 4;
  enemies->timeSpawn = 1.0f;
  enemies->radius = 50;
  auto* allies = At("ally spawner", {0, 0, -400})->AddComponent<sortie::FriendSpawner>();
  allies->FriendNormal = {"CraftBattleAlly"};
  allies->enemyCount = 4;
  allies->timeSpawn = 1.0f;
  allies->radius = 50;

  RunUntilTime(world->time.time + 60.0f);

  const int spawnedEnemies = sortie::CraftSpawner::Spawned("Enemy");
  const int spawnedAllies = sortie::CraftSpawner::Spawned("Player");
  RecordProperty("bolts", battle.bolts);
  RecordProperty("hits", battle.hits);
  RecordProperty("enemies", spawnedEnemies);
  RecordProperty("allies", spawnedAllies);
  EXPECT_GE(spawnedEnemies, 4);
  EXPECT_GE(spawnedAllies, 4);
  EXPECT_GT(battle.farthestTravel, 200.0f) << "the craft fly";
  EXPECT_GT(battle.bolts, 20) << "the pilots fire";
  EXPECT_GT(battle.hits, 0) << "and hit something";
  // Spawned counts craft ever made and can pass 4 when losses are replaced, while the number alive
  // at one time has to stay within enemyCount. The player is tagged User and does not count here.
  EXPECT_LE(world->FindGameObjectsWithTag("Enemy").size(), 4u);
  EXPECT_LE(world->FindGameObjectsWithTag("Player").size(), 4u);
}

}  // namespace

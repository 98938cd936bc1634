/*
 * Plays one mission from its setup to the loss of the ship, with bolts that really fly and hit.
 * The constructor registers the content and a bolt template, picks the mission in R, arms the
 * player and only then adds GameManager and runs a frame, after which the ship and its targets
 * stand in the world. The test picks the targets by name through Live, destroys them one after
 * another with ShootDown, and follows the count in GameManagerState down to the win.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capital_fixture.h"
#include "combat/damage.h"
#include "combat/mover_bullet.h"
#include "combat/weapon_controller.h"
#include "combat/weapon_launcher.h"
#include "content/content.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/templates.h"
#include "platform/scene/transform.h"

namespace {

using capital_testing::StageTest;
using platform::GameObject;
using platform::Quat;
using platform::Ref;
using platform::Vec3;
using sortie::GameManagerState;
using R = sortie::MenuStartRecord;

constexpr const char* kPlayerBolt = "CapitalMissionTestBolt";

// The first capital-ship mission with the real ship: the player's own bolts take the
// generators down, which is what the mission counts, and then the reactor with the ship.
class CapitalMission : public StageTest {
 protected:
  CapitalMission() {
    content::RegisterAll();
    platform::templates::Register(kPlayerBolt, [](platform::World& w) {
      GameObject* o = w.CreateGameObject("bolt");
      o->SetTag("Bullet");
      o->AddComponent<platform::Rigidbody>()->SetUseGravity(false);
      o->AddComponent<platform::SphereCollider>()->isTrigger = true;
      auto* mover = o->AddComponent<sortie::MoverBullet>();
      mover->Lifetime = 3;
      mover->Speed = mover->SpeedMax = 400.0f;
      // The field is qualified because plain `Damage` on a sortie::Damage names the class itself,
      // not the member it inherits.
      o->AddComponent<sortie::Damage>()->DamageBase::Damage = 60;
      return o;
    });
    R::word_select_mode = 0;
    R::game_lv = 3;
    R::diffcult = 1;
    // The turrets shoot back; this test is about the targets.
    playerHp->HPmax = 1000000;
    GameObject* gun = world->CreateGameObject("gun", player->transform());
    gun->transform()->SetLocalPosition({0, 0, 6});
    auto* launcher = gun->AddComponent<sortie::WeaponLauncher>();
    launcher->Missile = kPlayerBolt;
    launcher->InfinityAmmo = true;
    launcher->FireRate = 0.1f;
    launcher->ShowHUD = false;
    weapons = player->AddComponent<sortie::WeaponController>();
    Make("GameManager")->AddComponent<sortie::GameManager>();
    Frames(1);
  }
  // An object already asked to be destroyed can still be listed by the world, so it is left out
  // here, as is a hidden one.
  std::vector<GameObject*> Live(const std::string& name) {
    std::vector<GameObject*> out;
    for (GameObject* o : world->objects())
      if (o->name() == name && !o->destroyRequested() && o->activeInHierarchy()) out.push_back(o);
    return out;
  }
  /// Sits 120 units off the target and holds the trigger until it is gone (or time runs out).
  bool ShootDown(GameObject* target) {
    // The Ref turns empty when the target is destroyed, which ends the loop; a plain pointer would
    // dangle. The limit of 60 * 60 = 3600 frames is a minute at 60 frames a second.
    Ref<GameObject> t = target;
    for (int frame = 0; frame < 60 * 60 && t; ++frame) {
      const Vec3 at = t->transform()->position();
      player->transform()->SetPosition(at + Vec3{0, 120, 0});
      // The craft sits straight above the target on y, so z serves as the up vector; y would be
      // parallel to the line of sight.
      player->transform()->LookAt(at, Vec3{0, 0, 1});
      weapons->LaunchWeapon(0);
      Frames(1);
    }
    return !t;
  }
  sortie::WeaponController* weapons = nullptr;
};

TEST_F(CapitalMission, BothGeneratorsWinTheShieldMissionAndTheReactorTakesTheShipAlong) {
  ASSERT_EQ(GameManagerState::target_type, GameManagerState::TARGET_SSHIELD);
  ASSERT_EQ(GameManagerState::game_pass_cnt, 2);
  std::vector<GameObject*> ships = Live("ravagerNormal(Clone)");
  ASSERT_EQ(ships.size(), 1u);
  Ref<GameObject> ship = ships[0];
  std::vector<GameObject*> generators = Live("Deflector-Shield(Clone)");
  ASSERT_EQ(generators.size(), 2u);
  GameObject* reactor = Live("Solar reactor(Clone)")[0];
  auto* reactorHp = reactor->GetComponent<sortie::DamageManager>();

  ASSERT_TRUE(ShootDown(generators[0]));
  EXPECT_EQ(GameManagerState::game_pass_cnt, 1);
  EXPECT_EQ(reactorHp->HP, reactorHp->HPmax) << "the bubble still holds";
  ASSERT_TRUE(ShootDown(generators[1]));
  EXPECT_LT(GameManagerState::game_pass_cnt, 1) << "the interface wins the mission from here";
  EXPECT_TRUE(Live("Shield bubble").empty());

  ASSERT_TRUE(ShootDown(reactor));
  // One more frame lets the loss of the reactor reach the ship before its Ref is tested.
  Frames(1);
  EXPECT_FALSE(ship);
  EXPECT_EQ(ui->Mode, sortie::GameUIBase::MODE_FLIGHT);
}

}  // namespace

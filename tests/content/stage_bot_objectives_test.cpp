#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/damage_manager.h"
#include "content/bot/objectives.h"
#include "content/bot/stage_sight.h"
#include "craft/ai_controller.h"
#include "flight_fixture.h"
#include "missions/game_manager.h"
#include "piloting/flight_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "support/surface_probe.h"

namespace {

using content::bot::Goal;
using content::bot::Objective;
using platform::GameObject;
using platform::Transform;
using platform::Vec3;
using sortie::GameManager;

/// The flight scene of a mission, with the craft put where the case needs it and the mission's
/// stage objective asked what it wants there.
class StageGoals : public flight_test::FlightTest {
 protected:
  void Start(int campaign, int mission) {
    Load(campaign, 0, mission);
    for (auto* s : world->FindObjectsOfType<sortie::CraftSpawner>()) s->gameObject()->SetActive(false);
    Frames(1);
    for (GameObject* o : world->FindGameObjectsWithTag("Enemy"))
      if (o->transform()->parent() == nullptr && o->name().find("Drekk") != std::string::npos) world->Destroy(o);
    Frames(1);
    gm = world->FindObjectOfType<GameManager>();
    craft = world->FindWithTag("User");
    objective = content::bot::StageObjectiveFor(*world);
  }
  void Put(Vec3 at, Vec3 forward = {0, 0, 1}) {
    if (auto* body = craft->GetComponent<platform::Rigidbody>()) body->SetVelocity({});
    craft->transform()->SetPosition(at);
    craft->transform()->SetRotation(platform::Quat::LookRotation(forward));
  }
  Goal Ask() { return objective->Next(*world, *craft); }

  GameObject* Find(const std::string& name) const {
    for (GameObject* o : world->objects())
      if (o->name() == name && o->activeInHierarchy() && !o->destroyRequested()) return o;
    return nullptr;
  }
  static GameObject* Tagged(GameObject* root, const std::string& tag) { return testing_support::TaggedCollider(root, tag); }
  static float FloorTop(GameObject* surface) { return testing_support::FloorTop(surface); }
  static float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

  GameManager* gm = nullptr;
  GameObject* craft = nullptr;
  std::unique_ptr<Objective> objective;
};

TEST_F(StageGoals, OnlyTheMissionsOfZonesTrenchAndTunnelHaveOne) {
  struct Case {
    int campaign, mission;
    bool has;
  };
  for (Case c : {Case{0, 1, false}, Case{0, 43, true}, Case{0, 29, true}, Case{0, 58, true}, Case{0, 60, false},
                 Case{1, 12, true}, Case{1, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.campaign) + " " + std::to_string(c.mission));
    using R = sortie::MenuStartRecord;
    R::word_select_mode = c.campaign;
    (c.campaign == 1 ? R::gamew2_lv : R::game_lv) = c.mission;
    EXPECT_EQ(content::bot::StageObjectiveFor(*world) != nullptr, c.has);
  }
}

// The ice planet's walkers: in space the planet's volume is flown to at full speed; down on the
// surface a front shin is the target, the ground is kept under the craft, and near the zone's
// edge the craft turns back in before it is thrown back into space.
TEST_F(StageGoals, WalkersAreHuntedOnTheSurfaceAboveTheGroundAndInsideTheZone) {
  Start(0, 43);
  ASSERT_TRUE(static_cast<bool>(gm->FrimmalPlane));
  Goal g = Ask();
  GameObject* volume = Tagged(gm->FrimmalPlane.Get(), "Frimmal");
  ASSERT_NE(volume, nullptr);
  ASSERT_TRUE(g.waypoint.has_value());
  EXPECT_LT(Vec3::Distance(*g.waypoint, volume->transform()->position()), 1.0f);
  EXPECT_EQ(g.throttle, 1);
  EXPECT_FALSE(g.target);
  EXPECT_FALSE(g.floor.has_value());

  gm->Into_Frimmal();
  Frames(1);
  GameObject* surface = gm->SurfaceClone.Get();
  ASSERT_NE(surface, nullptr);
  Put(GameManager::kZoneStartPosition);
  g = Ask();
  ASSERT_TRUE(g.target);
  const std::string shin = g.target->name();
  EXPECT_TRUE(shin == "FL_Shin" || shin == "FR_Shin") << shin;
  ASSERT_TRUE(g.floor.has_value());
  EXPECT_NEAR(*g.floor, FloorTop(surface) + 35.0f, 1.0f);
  // Out of range: a low run-in, short of the walker and above its shins.
  ASSERT_TRUE(g.waypoint.has_value());
  const Vec3 at = g.target->transform()->position();
  EXPECT_GT(g.waypoint->y, at.y);
  EXPECT_LT(g.waypoint->y, FloorTop(surface) + 150.0f);
  EXPECT_LT(Flat(*g.waypoint, at), Flat(craft->transform()->position(), at));

  // In range the pilot is left to lead the shin itself.
  Put(at + Vec3{0, 60, -400});
  g = Ask();
  ASSERT_TRUE(g.target);
  EXPECT_FALSE(g.waypoint.has_value());

  // Near the edge of the zone's exit volume: back toward the middle, nothing shot on the way.
  GameObject* exitVolume = Tagged(surface, "ExitFrimmal");
  ASSERT_NE(exitVolume, nullptr);
  const Vec3 centre = exitVolume->transform()->TransformPoint(exitVolume->GetComponent<platform::BoxCollider>()->center);
  const float half = exitVolume->GetComponent<platform::BoxCollider>()->size.x / 2;
  Put(centre + Vec3{half - 100.0f, -400.0f, 0}, {1, 0, 0});
  g = Ask();
  EXPECT_FALSE(g.target);
  ASSERT_TRUE(g.waypoint.has_value());
  EXPECT_LT(Flat(*g.waypoint, centre), 100.0f);
  EXPECT_TRUE(g.floor.has_value());
}

// Which counted target each surface mission goes for first.
enum class Down { ForestMoon, CloudPlanet, Station, SecondStation, Ossaly };

void GoDown(GameManager& gm, Down d) {
  switch (d) {
    case Down::ForestMoon: gm.Into_Tavisk(); break;
    case Down::CloudPlanet: gm.Into_Cloudy(); break;
    case Down::Station: gm.Into_Voidmoon(); break;
    case Down::SecondStation: gm.Into_VoidmoonII(); break;
    case Down::Ossaly: gm.Into_Ossaly(); break;
  }
}

struct FirstTarget {
  int campaign, mission;
  Down into;
  const char* first;  ///< the name of the goal's target once down there
  const char* then;   ///< after the first one has gone (null: same name)
};

class StageFirstTargets : public StageGoals, public ::testing::WithParamInterface<FirstTarget> {};

TEST_P(StageFirstTargets, GoesForWhatTheMissionCountsAndWhatOpensTheWay) {
  const FirstTarget c = GetParam();
  Start(c.campaign, c.mission);
  GoDown(*gm, c.into);
  Frames(2);
  Put(GameManager::kZoneStartPosition);
  Goal g = Ask();
  ASSERT_TRUE(g.target);
  EXPECT_EQ(g.target->name(), c.first);
  EXPECT_TRUE(g.floor.has_value());
  // The player takes it down; the next goal is the next counted target (or the one now open).
  g.target->GetComponent<sortie::DamageManager>()->ApplyDamage(1000000, craft);
  Frames(2);
  g = Ask();
  ASSERT_TRUE(g.target);
  EXPECT_EQ(g.target->name(), c.then ? c.then : c.first);
}

INSTANTIATE_TEST_SUITE_P(
    Surfaces, StageFirstTargets,
    ::testing::Values(
        // The shield generator's dome stands until its bunker falls.
        FirstTarget{0, 55, Down::ForestMoon, "Bunker", "ShieldG(Clone)"},
        FirstTarget{0, 47, Down::CloudPlanet, "Pyrelance(Clone)", nullptr},
        FirstTarget{0, 27, Down::Station, "Laser_Tower(Clone)", nullptr},
        FirstTarget{0, 56, Down::SecondStation, "Laser_Tower(Clone)", nullptr},
        FirstTarget{1, 12, Down::Ossaly, "Battle Tank(Clone)", nullptr}));

// A mission fought in space that finds itself down on a surface climbs back out of the zone once
// nothing it counts is in sight there.
TEST_F(StageGoals, ASpaceMissionOnASurfaceClimbsOutWhenItsTargetsAreHidden) {
  Start(0, 11);
  ASSERT_TRUE(static_cast<bool>(gm->RavagerClone));
  Goal g = Ask();
  ASSERT_TRUE(g.target);
  EXPECT_EQ(g.target->name(), "Pyrelance(Clone)");
  gm->Into_Voidmoon();
  Frames(1);
  Put(GameManager::kZoneStartPosition);
  g = Ask();
  EXPECT_FALSE(g.target);
  ASSERT_TRUE(g.waypoint.has_value());
  GameObject* exitVolume = Tagged(gm->SurfaceClone.Get(), "Exit");
  auto* box = exitVolume->GetComponent<platform::BoxCollider>();
  const float top = exitVolume->transform()->TransformPoint(box->center + Vec3{0, box->size.y / 2, 0}).y;
  EXPECT_GT(g.waypoint->y, top);
  EXPECT_EQ(g.throttle, 1);
}

// Over the second station's tunnel pit a mission that does not go in keeps above its volume.
TEST_F(StageGoals, TowersMissionKeepsHighOverTheTunnelPit) {
  Start(0, 56);
  gm->Into_VoidmoonII();
  Frames(1);
  GameObject* pit = Tagged(gm->SurfaceIIClone.Get(), "VMII_Tunnel");
  ASSERT_NE(pit, nullptr);
  auto* box = pit->GetComponent<platform::BoxCollider>();
  const float top = pit->transform()->TransformPoint(box->center + Vec3{0, box->size.y / 2, 0}).y;
  Put(pit->transform()->position() + Vec3{0, 200, -150});
  const Goal g = Ask();
  ASSERT_TRUE(g.floor.has_value());
  EXPECT_GT(*g.floor, top);
}

// REBELLION 58 step by step: the station's volume, the pit, the reactor shot slowly on the way in
// and passed under once close, then full speed down the middle of the shaft to the way out.
TEST_F(StageGoals, TheTunnelRunStepByStep) {
  Start(0, 58);
  Goal g = Ask();
  ASSERT_TRUE(g.waypoint.has_value());
  EXPECT_LT(Vec3::Distance(*g.waypoint, gm->VoidmoonIIClone->transform()->position()), 1.0f);
  EXPECT_EQ(g.throttle, 1);

  gm->Into_VoidmoonII();
  Frames(1);
  Put(GameManager::kZoneStartPosition);
  g = Ask();
  GameObject* pit = Tagged(gm->SurfaceIIClone.Get(), "VMII_Tunnel");
  ASSERT_NE(pit, nullptr);
  ASSERT_TRUE(g.waypoint.has_value());
  EXPECT_FALSE(g.target);
  const Vec3 mouth = pit->transform()->position();
  // Run in level with the pit from the near side, low over the deck.
  EXPECT_LT(Flat(*g.waypoint, mouth), Flat(craft->transform()->position(), mouth));
  EXPECT_LT(g.waypoint->y, mouth.y + 100.0f);
  // Lined up close to it: into the pit itself, with the floor let down to just over the deck.
  Put(mouth + Vec3{0, 40, -300}, {0, 0, 1});
  g = Ask();
  ASSERT_TRUE(g.waypoint.has_value());
  EXPECT_LT(Vec3::Distance(*g.waypoint, mouth), 1.0f);
  ASSERT_TRUE(g.floor.has_value());
  EXPECT_LT(*g.floor, mouth.y);

  gm->Into_VMII_Tunnel();
  Frames(1);
  GameObject* shaft = Find("VMII_Shaft(Clone)");
  ASSERT_NE(shaft, nullptr);
  Put(GameManager::kZoneStartPosition);
  g = Ask();
  Transform* reactor = shaft->transform()->Find("Reactor");
  ASSERT_NE(reactor, nullptr);
  ASSERT_TRUE(g.target);
  EXPECT_EQ(g.target.Get(), reactor->gameObject());
  EXPECT_EQ(g.throttle, -1);
  EXPECT_FALSE(g.opportunistic);
  ASSERT_TRUE(g.floor.has_value());
  EXPECT_LT(*g.floor, craft->transform()->position().y);
  // Close under it: no target to pull out from inside the shaft, a line below it instead.
  Put(reactor->position() + Vec3{0, -60, -100});
  g = Ask();
  EXPECT_FALSE(g.target);
  ASSERT_TRUE(g.waypoint.has_value());
  EXPECT_LT(g.waypoint->y, reactor->position().y - 40.0f);
  EXPECT_GT(g.waypoint->z, craft->transform()->position().z);

  const Vec3 reactorAt = reactor->position();
  reactor->gameObject()->GetComponent<sortie::DamageManager>()->ApplyDamage(1000000, craft);
  Frames(2);
  EXPECT_EQ(shaft->transform()->Find("Reactor"), nullptr);
  Put(reactorAt + Vec3{0, -36, 200});
  g = Ask();
  EXPECT_FALSE(g.target);
  EXPECT_EQ(g.throttle, 1);
  ASSERT_TRUE(g.waypoint.has_value());
  const Vec3 local = shaft->transform()->InverseTransformPoint(*g.waypoint);
  EXPECT_NEAR(local.x, 0.0f, 1.0f);
  EXPECT_NEAR(local.y, 0.0f, 1.0f);
  EXPECT_GT(g.waypoint->z, craft->transform()->position().z);
}

// REBELLION 29: along the middle of the channel, the hole shot once it is in range ahead.
TEST_F(StageGoals, TheTrenchRunKeepsToTheChannelAndShootsTheHole) {
  Start(0, 29);
  GameObject* trench = Find("TrenchObj(Clone)");
  ASSERT_NE(trench, nullptr);
  GameObject* areaObject = Tagged(trench, "TrenchArea");
  ASSERT_NE(areaObject, nullptr);
  const Vec3 channel = areaObject->transform()->position();
  Put(GameManager::kZoneStartPosition);
  Goal g = Ask();
  ASSERT_TRUE(g.waypoint.has_value());
  EXPECT_FALSE(g.target);
  EXPECT_NEAR(g.waypoint->x, channel.x, 1.0f);
  EXPECT_GT(g.waypoint->z, craft->transform()->position().z + 100.0f);
  ASSERT_TRUE(g.floor.has_value());
  EXPECT_LT(*g.floor, craft->transform()->position().y + 10.0f);

  GameObject* hole = Find("Hole(Clone)");
  ASSERT_NE(hole, nullptr);
  Put(Vec3{channel.x, g.waypoint->y, hole->transform()->position().z - 500.0f});
  g = Ask();
  ASSERT_TRUE(g.target);
  EXPECT_EQ(g.target.Get(), hole);
}

}  // namespace

namespace {

// With nothing counted to shoot on a surface (the walkers are down), the craft waits where enemy
// craft have been showing up, not where they flew off to: the next ones come in there, and those
// that appear far from the craft turn back at once.
TEST_F(StageGoals, AFightOnASurfaceWaitsWhereNewCraftShowUp) {
  Start(0, 52);
  gm->Into_Tavisk();
  Frames(1);
  for (GameObject* o : world->FindGameObjectsWithTag("Enemy")) {
    Transform* t = o->transform();
    while (t->parent() && t->parent()->gameObject() != gm->SurfaceClone.Get()) t = t->parent();
    world->Destroy(t->gameObject());
  }
  Frames(1);
  Put(GameManager::kZoneStartPosition);
  const Vec3 arrived = GameManager::kZoneStartPosition + Vec3{300, 150, 400};
  const Vec3 away = GameManager::kZoneStartPosition + Vec3{1200, 150, 1400};
  GameObject* enemy = world->Instantiate("Drekk Fighter", arrived, platform::Quat::Identity());
  ASSERT_NE(enemy, nullptr);
  enemy->GetComponent<sortie::AIController>()->SetEnabled(false);
  enemy->GetComponent<sortie::FlightSystem>()->SetEnabled(false);
  Goal g = Ask();
  // It flies off and is lost far away; the craft stays put meanwhile.
  enemy->transform()->SetPosition(away);
  for (int i = 0; i < 300; ++i) Ask();
  world->Destroy(enemy);
  Frames(1);
  Put(GameManager::kZoneStartPosition);
  g = Ask();
  EXPECT_FALSE(g.target);
  ASSERT_TRUE(g.waypoint.has_value());
  EXPECT_LT(Flat(*g.waypoint, arrived), 450.0f);
  EXPECT_GT(Flat(*g.waypoint, away), 900.0f);
}

}  // namespace

namespace {

// When every kill counts, what stands on the ground is shot first; once it is all down the craft
// climbs out of the zone and fights the rest in open space, keeping clear of the zone's volume so
// as not to be taken down again.
TEST_F(StageGoals, EveryKillCountsGroundFirstThenTheFightInOpenSpace) {
  Start(0, 57);
  GameObject* volume = Tagged(gm->VoidmoonIIClone.Get(), "VoidmoonII");
  ASSERT_NE(volume, nullptr);
  const Vec3 station = volume->transform()->position();
  const float radius = volume->GetComponent<platform::SphereCollider>()->radius;
  Goal g = Ask();
  ASSERT_TRUE(g.waypoint.has_value());
  EXPECT_LT(Vec3::Distance(*g.waypoint, station), 1.0f) << "the ground is not cleared yet";

  gm->Into_VoidmoonII();
  Frames(1);
  GameObject* surface = gm->SurfaceIIClone.Get();
  ASSERT_NE(surface, nullptr);
  std::vector<GameObject*> towers;
  for (GameObject* o : world->FindGameObjectsWithTag("Enemy"))
    if (o->name() == "Laser_Tower(Clone)") towers.push_back(o);
  ASSERT_FALSE(towers.empty());
  Put(GameManager::kZoneStartPosition);
  g = Ask();
  ASSERT_TRUE(g.target);
  EXPECT_EQ(g.target->name(), "Laser_Tower(Clone)");
  for (GameObject* t : towers) world->Destroy(t);
  Frames(1);
  Put(GameManager::kZoneStartPosition);
  g = Ask();
  GameObject* exitVolume = Tagged(surface, "ExitVoidmoonII");
  auto* box = exitVolume->GetComponent<platform::BoxCollider>();
  const float top = exitVolume->transform()->TransformPoint(box->center + Vec3{0, box->size.y / 2, 0}).y;
  ASSERT_TRUE(g.waypoint.has_value());
  EXPECT_GT(g.waypoint->y, top) << "up and out through the top";

  gm->Out_VoidmoonII();
  Frames(1);
  GameObject* enemy = world->Instantiate("Drekk Fighter", GameManager::kZoneStartPosition + Vec3{0, 0, 400},
                                         platform::Quat::Identity());
  ASSERT_NE(enemy, nullptr);
  enemy->GetComponent<sortie::AIController>()->SetEnabled(false);
  Put(GameManager::kZoneStartPosition);
  g = Ask();
  EXPECT_EQ(g.target.Get(), enemy) << "fought in open space, not taken down again";
  // Close to the volume: away from it first, whatever is in sight.
  const Vec3 out = (GameManager::kZoneStartPosition - station).Normalized();
  Put(station + out * (radius + 100.0f));
  g = Ask();
  EXPECT_FALSE(g.target);
  ASSERT_TRUE(g.waypoint.has_value());
  EXPECT_GT(Vec3::Distance(*g.waypoint, station), radius + 300.0f);
}

}  // namespace

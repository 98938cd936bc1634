/*
 * Builds the ground surfaces at the positions the director uses and checks that their missions can
 * be played on them: enough targets, standing where they should, and ways in and out lying ahead
 * of the craft. The campaign and mission number live in static records that the tests write before
 * placing a surface. Parts are then looked up by name or by tag under the surface's root. The last
 * test runs over a table of counted targets and fires on each, first as an ally and then as the
 * player.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "capital_fixture.h"
#include "combat/damage_manager.h"
#include "content/content.h"
#include "content/ground/ground_content.h"
#include "missions/game_manager.h"
#include "platform/physics/collider.h"
#include "platform/scene/transform.h"
#include "support/surface_probe.h"

namespace {

using platform::BoxCollider;
using platform::GameObject;
using platform::Quat;
using platform::Transform;
using platform::Vec3;
using sortie::GameManager;
using sortie::GameManagerState;
using R = sortie::MenuStartRecord;

// Surfaces as the director places them, checked against what their missions need of them.
class GroundLayout : public capital_testing::StageTest {
 protected:
  // Makes the surfaces and their parts known by name; Surface depends on it.
  GroundLayout() { content::RegisterAll(); }

  GameObject* Surface(const char* name, Vec3 at) {
    GameObject* s = world->Instantiate(name, at, Quat::Identity());
    Frames(1);
    return s;
  }
  // Walks the tree with a stack of its own, so the result doesn't follow the order of the
  // children. Objects that are inactive, or sit under an inactive parent, are left out: only what
  // is really in play is found.
  static std::vector<GameObject*> Under(GameObject* root, const std::string& name) {
    std::vector<GameObject*> out;
    std::vector<Transform*> todo{root->transform()};
    while (!todo.empty()) {
      Transform* t = todo.back();
      todo.pop_back();
      if (t->gameObject()->name() == name && t->gameObject()->activeInHierarchy()) out.push_back(t->gameObject());
      for (Transform* c : t->children()) todo.push_back(c);
    }
    return out;
  }
  static GameObject* Tagged(GameObject* root, const std::string& tag) { return testing_support::TaggedCollider(root, tag); }
  static float FloorTop(GameObject* surface) { return testing_support::FloorTop(surface); }
};

TEST_F(GroundLayout, TheCloudCityCarriesTheTurretsItsAttackCounts) {
  // Mission and count are written before the surface is placed, so that they are there while it is
  // being built.
  R::game_lv = 47;
  GameManagerState::game_pass_cnt = 5;
  GameObject* s = Surface("CloudySurface", GameManager::kCloudySurfacePosition);
  const std::vector<GameObject*> turrets = Under(s, "Pyrelance(Clone)");
  // With fewer turrets than the mission counts it could not be won; it also guarantees that the
  // five kills at the end stay within the list.
  ASSERT_GE(static_cast<int>(turrets.size()), GameManagerState::game_pass_cnt);
  for (GameObject* t : turrets) {
    EXPECT_EQ(t->tag(), "Enemy");
    auto* hp = t->GetComponent<sortie::DamageManager>();
    ASSERT_NE(hp, nullptr);
    // Standing on a platform, not buried in it nor floating over it.
    const Vec3 p = t->transform()->position();
    // A turret stands on a platform if it lies within the box in x and z and its height is within
    // one unit of the top. A box 10 high on a city at y 100 has its top at 105, so the turret must
    // be between 104 and 106. The box is taken as centered on its object, upright and unscaled.
    bool onPlatform = false;
    for (GameObject* city : Under(s, "CloudCity")) {
      const Vec3 c = city->transform()->position();
      auto* box = city->GetComponent<BoxCollider>();
      if (std::fabs(p.x - c.x) < box->size.x / 2 && std::fabs(p.z - c.z) < box->size.z / 2 &&
          std::fabs(p.y - (c.y + box->size.y / 2)) < 1.0f)
        onPlatform = true;
    }
    EXPECT_TRUE(onPlatform) << p.x << " " << p.y << " " << p.z;
  }
  // Each counted turret taken down by the player books one.
  GameObject* director = Make("GameManager");
  director->AddComponent<GameManager>();
  // Written after the director has been added, so these are the values the kills work on: five
  // kills must bring 5 below 1.
  GameManagerState::target_type = GameManagerState::TARGET_PYREL;
  GameManagerState::game_pass_cnt = 5;
  for (int i = 0; i < 5; ++i) PlayerKills(turrets[static_cast<size_t>(i)]);
  EXPECT_LT(GameManagerState::game_pass_cnt, 1);
}

TEST_F(GroundLayout, TheTunnelPitLiesAheadOfTheStartTheWayTheShaftRuns) {
  GameObject* s = Surface("VoidmoonIISurface", GameManager::kVoidmoonIISurfacePosition);
  GameObject* pit = Tagged(s, "VMII_Tunnel");
  ASSERT_NE(pit, nullptr);
  const Vec3 start = GameManager::kZoneStartPosition;
  const Vec3 mouth = pit->transform()->position();
  // Flown at from the start, the pit is ahead along the craft's heading at the start...
  const Vec3 heading = (mouth - start).Normalized();
  // The heading has length 1, so this keeps the pit within about 45 degrees of straight ahead
  // along +z.
  EXPECT_GT(heading.z, 0.7f);
  // ...inside the surface's zone, reached before its far edge.
  GameObject* exitVolume = Tagged(s, "ExitVoidmoonII");
  ASSERT_NE(exitVolume, nullptr);
  auto* area = exitVolume->GetComponent<BoxCollider>();
  const Vec3 local = exitVolume->transform()->InverseTransformPoint(mouth);
  // Measured in the volume's own space, with 500 units to spare. In a volume 6000 long, the pit
  // could lie at most 2500 from the center.
  EXPECT_LT(std::fabs(local.z - area->center.z), area->size.z / 2 - 500.0f);

  // The entry puts the craft at the start with that heading: the reactor and the way out lie ahead.
  GameObject* shaft = world->Instantiate("VMII_Shaft", GameManager::kTunnelShaftPosition, Quat::Identity());
  Frames(1);
  Transform* reactor = shaft->transform()->Find("Reactor");
  ASSERT_NE(reactor, nullptr);
  GameObject* way = Tagged(shaft, "ExitVMII_Tunnel");
  ASSERT_NE(way, nullptr);
  for (Vec3 p : {reactor->position(), way->transform()->position()}) {
    // The dot product with a unit heading is the distance ahead along it, so both must be over 300
    // units in front of the craft, however far to the side.
    EXPECT_GT(platform::Vec3::Dot(p - start, heading), 300.0f);
  }
  // The reactor has to be reached before the way out.
  EXPECT_GT(way->transform()->position().z, reactor->position().z);
}

TEST_F(GroundLayout, OssalyTanksAndLandedCraftStandOnTheGround) {
  // The Republic campaign reads its mission number from a field of its own, so both the mode and
  // that field are set.
  R::word_select_mode = R::REPUBLIC;
  R::gamew2_lv = 12;
  GameObject* s = Surface("OssalySurface", GameManager::kOssalySurfacePosition);
  const float floor = FloorTop(s);
  const std::vector<GameObject*> tanks = Under(s, "Battle Tank(Clone)");
  ASSERT_EQ(tanks.size(), 6u);
  for (GameObject* t : tanks) EXPECT_NEAR(t->transform()->position().y, floor, 2.0f);
  // The landing craft comes down to the same height.
  host->RunSeconds(30.0f);
  // Thirty seconds are allowed for the descent, and exactly one craft must be found. The height is
  // then held to the same two units as the tanks.
  const std::vector<GameObject*> landed = Under(s, "Landing Craft(Clone)");
  ASSERT_EQ(landed.size(), 1u);
  EXPECT_NEAR(landed[0]->transform()->position().y, floor, 2.0f);
}

// What a surface mission counts falls to the player's fire only: an ally's bolts or a crash of
// someone else must not leave the mission short of targets.
struct CountedCase {
  // Picks the campaign, and with it which of the two level fields receives the mission number.
  bool republic;
  int mission;
  const char* surface;
  Vec3 at;
  const char* part;
};

TEST_F(GroundLayout, CountedGroundTargetsTakeOnlyThePlayersFire) {
  // A surface appears once for each kind of target, and Ossaly under two missions, since the tanks
  // and the landing craft belong to different ones.
  const std::vector<CountedCase> cases = {
      {false, 27, "VoidmoonSurface", GameManager::kVoidmoonSurfacePosition, "Laser_Tower(Clone)"},
      {false, 56, "VoidmoonIISurface", GameManager::kVoidmoonIISurfacePosition, "Laser_Tower(Clone)"},
      {false, 43, "FrimmalSurface", GameManager::kFrimmalSurfacePosition, "FL_Shin"},
      {false, 43, "FrimmalSurface", GameManager::kFrimmalSurfacePosition, "FR_Shin"},
      {false, 55, "TaviskSurface", GameManager::kTaviskSurfacePosition, "Bunker"},
      {false, 55, "TaviskSurface", GameManager::kTaviskSurfacePosition, "ShieldG(Clone)"},
      {false, 47, "CloudySurface", GameManager::kCloudySurfacePosition, "Pyrelance(Clone)"},
      {true, 12, "OssalySurface", GameManager::kOssalySurfacePosition, "Battle Tank(Clone)"},
      {true, 11, "OssalySurface", GameManager::kOssalySurfacePosition, "Landing Craft(Clone)"},
      {false, 58, "VMII_Shaft", GameManager::kTunnelShaftPosition, "Reactor"},
  };
  GameObject* ally = Make("Korvane Flighter(Clone)");
  // The ally carries the player's tag as well, so a target that went by the tag alone would take
  // its fire and fail the test.
  ally->SetTag("Player");
  for (const CountedCase& c : cases) {
    SCOPED_TRACE(std::string(c.surface) + " " + c.part);
    // Both fields change before the surface is placed, or it would be built for the previous
    // case's mission.
    R::word_select_mode = c.republic ? R::REPUBLIC : 0;
    (c.republic ? R::gamew2_lv : R::game_lv) = c.mission;
    GameObject* s = Surface(c.surface, c.at);
    const std::vector<GameObject*> parts = Under(s, c.part);
    ASSERT_FALSE(parts.empty());
    // One part stands for its kind. It is held by a Ref because the second hit may destroy it.
    platform::Ref<GameObject> part = parts.front();
    auto* hp = part->GetComponent<sortie::DamageManager>();
    ASSERT_NE(hp, nullptr);
    const int full = hp->HP;
    hp->ApplyDamage(100000, ally);
    Frames(1);
    ASSERT_TRUE(static_cast<bool>(part));
    // Surviving is not enough: the ally's hit must not cost a single point.
    EXPECT_EQ(part->GetComponent<sortie::DamageManager>()->HP, full);
    part->GetComponent<sortie::DamageManager>()->ApplyDamage(100000, player);
    Frames(1);
    // A target counts as fallen if it is destroyed, switched off or waiting to be destroyed, as
    // the kinds need not all go the same way.
    EXPECT_FALSE(static_cast<bool>(part) && part->activeInHierarchy() && !part->destroyRequested());
    world->Destroy(s);
    Frames(1);
  }
}

}  // namespace

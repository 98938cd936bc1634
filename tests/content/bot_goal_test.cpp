#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <memory>

#include "content/bot/bot_pilot.h"
#include "content/bot/objectives.h"
#include "craft/ai_controller.h"
#include "craft/spawners.h"
#include "flight_fixture.h"
#include "piloting/flight_system.h"
#include "platform/scene/transform.h"

namespace {

using content::bot::BotPilot;
using content::bot::Goal;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

/// Hands the pilot the same goal every frame.
class Scripted : public content::bot::Objective {
 public:
  explicit Scripted(Goal g) : goal_(std::move(g)) {}
  Goal Next(platform::World&, const GameObject&) override { return goal_; }

 private:
  Goal goal_;
};

/// The first mission's scene with nothing else flying: only the player's craft and what a test
/// places.
class BotGoals : public flight_test::FlightTest {
 protected:
  GameObject* QuietScene() {
    Load(0, 0);
    for (auto* s : world->FindObjectsOfType<sortie::CraftSpawner>()) s->gameObject()->SetActive(false);
    Frames(1);
    for (const char* tag : {"Enemy", "Player"})
      for (GameObject* o : world->FindGameObjectsWithTag(tag)) world->Destroy(o);
    Frames(1);
    return world->FindWithTag("User");
  }
  /// A craft that holds still where it is put.
  GameObject* Dummy(Vec3 at) {
    GameObject* o = world->Instantiate("Drekk Fighter", at, Quat::Identity());
    o->GetComponent<sortie::AIController>()->SetEnabled(false);
    o->GetComponent<sortie::FlightSystem>()->SetEnabled(false);
    return o;
  }
  /// Flies the goal for some seconds; calls watch after every frame.
  void Fly(BotPilot& bot, float seconds, const std::function<void()>& watch = [] {}) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
      bot.Drive();
      host->RunFrame();
      watch();
    }
  }
};

TEST_F(BotGoals, TheFloorIsNeverCrossedEvenInADive) {
  struct Case {
    bool floor;
    bool staysAbove;
  };
  // Without a floor the same dive goes far below it: the floor is what keeps the craft up.
  for (const Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.floor ? "with a floor" : "without a floor");
    GameObject* player = QuietScene();
    const float floorY = player->transform()->position().y - 60.0f;
    player->transform()->SetRotation(Quat::Euler(50.0f, 0.0f, 0.0f));
    Goal g;
    g.waypoint = player->transform()->position() + Vec3{0.0f, -2000.0f, 600.0f};
    if (c.floor) g.floor = floorY;
    BotPilot bot(*world);
    bot.SetObjective(std::make_unique<Scripted>(g));
    float lowest = 1e9f;
    Fly(bot, 8.0f, [&] { lowest = std::min(lowest, player->transform()->position().y); });
    EXPECT_EQ(lowest >= floorY - 5.0f, c.staysAbove) << "lowest " << lowest << ", floor " << floorY;
  }
}

TEST_F(BotGoals, AWaypointOffToTheSideIsFlownThrough) {
  GameObject* player = QuietScene();
  Goal g;
  g.waypoint = player->transform()->TransformPoint({450.0f, 120.0f, 250.0f});
  BotPilot bot(*world);
  bot.SetObjective(std::make_unique<Scripted>(g));
  float nearest = 1e9f;
  Fly(bot, 12.0f, [&] { nearest = std::min(nearest, Vec3::Distance(player->transform()->position(), *g.waypoint)); });
  EXPECT_LT(nearest, 80.0f);
}

TEST_F(BotGoals, ThrottleSetsTheSpeedKeys) {
  // Distance flown straight ahead in four seconds when slow and when boosting.
  float flown[2] = {};
  for (int throttle : {-1, 1}) {
    GameObject* player = QuietScene();
    // Each run starts with the keys up, as a fresh mission does.
    world->input.SetKey(platform::Key::X, false);
    world->input.SetKey(platform::Key::Z, false);
    Frames(1);
    const Vec3 start = player->transform()->position();
    Goal g;
    g.waypoint = player->transform()->TransformPoint({0.0f, 0.0f, 5000.0f});
    g.throttle = throttle;
    BotPilot bot(*world);
    bot.SetObjective(std::make_unique<Scripted>(g));
    Fly(bot, 4.0f);
    flown[throttle > 0 ? 1 : 0] = Vec3::Distance(player->transform()->position(), start);
  }
  EXPECT_LT(flown[0], flown[1] * 0.7f) << "slow " << flown[0] << ", boost " << flown[1];
}

TEST_F(BotGoals, EnemiesCrossingTheNoseAreShotOnlyWhenTheGoalAllowsIt) {
  for (bool opportunistic : {true, false}) {
    SCOPED_TRACE(opportunistic ? "opportunistic" : "target only");
    GameObject* player = QuietScene();
    GameObject* enemy = Dummy(player->transform()->TransformPoint({0.0f, 0.0f, 260.0f}));
    ASSERT_TRUE(enemy);
    Goal g;
    // Flying on past it, to a point straight ahead: nothing is the goal's target.
    g.waypoint = player->transform()->TransformPoint({0.0f, 0.0f, 3000.0f});
    g.opportunistic = opportunistic;
    BotPilot bot(*world);
    bot.SetObjective(std::make_unique<Scripted>(g));
    bool fired = false;
    Fly(bot, 1.0f, [&] { fired = fired || bot.last().fire; });
    EXPECT_EQ(fired, opportunistic);
  }
}

TEST_F(BotGoals, TheTargetIsLedAndShotAndAFixedOneIsPassedOverNotRammed) {
  GameObject* player = QuietScene();
  // A turret on a slab of hull, straight ahead.
  GameObject* slab = world->Instantiate("ravagerNormal", player->transform()->TransformPoint({0.0f, -60.0f, 900.0f}),
                                        Quat::Identity());
  ASSERT_TRUE(slab);
  platform::Transform* gun = slab->transform()->Find("Pyrelance(Clone)");
  ASSERT_TRUE(gun);
  Goal g;
  g.target = gun->gameObject();
  BotPilot bot(*world);
  bot.SetObjective(std::make_unique<Scripted>(g));
  bool fired = false;
  float nearest = 1e9f;
  platform::Ref<GameObject> target = gun->gameObject();
  Fly(bot, 20.0f, [&] {
    fired = fired || bot.last().fire;
    if (GameObject* t = target.Get(); t && world->FindWithTag("User"))
      nearest = std::min(nearest, Vec3::Distance(player->transform()->position(), t->transform()->position()));
  });
  EXPECT_TRUE(fired);
  EXPECT_TRUE(world->FindWithTag("User")) << "the craft flew into the ship";
  EXPECT_GT(nearest, 30.0f);
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/damage_manager.h"
#include "content/bot/bot_pilot.h"
#include "craft/ai_controller.h"
#include "craft/spawners.h"
#include "flight_fixture.h"
#include "piloting/flight_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

using content::bot::BotPilot;
using platform::GameObject;
using platform::Vec3;
using R = sortie::MenuStartRecord;

struct Controls {
  int isXReverse, isYReverse, isctype1;
};

struct AimCase {
  Controls controls;
  Vec3 offset;  ///< where the target sits, from the craft, in its frame at the start
};

/// A lone target that holds still, in an otherwise quiet scene.
class BotAim : public flight_test::FlightTest, public ::testing::WithParamInterface<AimCase> {
 protected:
  GameObject* QuietScene(Vec3 offset) {
    Load(0, 0);
    for (auto* s : world->FindObjectsOfType<sortie::CraftSpawner>()) s->gameObject()->SetActive(false);
    Frames(1);
    for (const char* tag : {"Enemy", "Player"})
      for (GameObject* o : world->FindGameObjectsWithTag(tag)) world->Destroy(o);
    GameObject* player = world->FindWithTag("User");
    GameObject* target = world->Instantiate("Drekk Fighter", player->transform()->TransformPoint(offset),
                                            platform::Quat::Identity());
    target->GetComponent<sortie::AIController>()->SetEnabled(false);
    target->GetComponent<sortie::FlightSystem>()->SetEnabled(false);
    return target;
  }
  static float AngleOffNose(GameObject* from, GameObject* to) {
    const Vec3 d = (to->transform()->position() - from->transform()->position()).Normalized();
    return std::acos(std::fmin(1.0f, Vec3::Dot(d, from->transform()->forward()))) * platform::kRad2Deg;
  }
};

TEST_P(BotAim, TurnsOntoItsTargetWhateverTheReversalSettings) {
  const AimCase c = GetParam();
  R::isXReverse = c.controls.isXReverse;
  R::isYReverse = c.controls.isYReverse;
  R::isctype1 = c.controls.isctype1;
  GameObject* target = QuietScene(c.offset);
  GameObject* player = world->FindWithTag("User");
  const float before = AngleOffNose(player, target);
  ASSERT_GT(before, 20.0f);
  BotPilot bot(*world);
  float best = before;
  for (int i = 0; i < 90; ++i) {
    bot.Drive();
    host->RunFrame();
    best = std::fmin(best, AngleOffNose(player, target));
  }
  EXPECT_LT(best, 3.0f) << "started " << before << " degrees off";
  EXPECT_TRUE(bot.last().hasTarget);
}

INSTANTIATE_TEST_SUITE_P(
    SignRules, BotAim,
    ::testing::Values(
        // A fresh install: joystick control, X not reversed, Y reversed.
        AimCase{{0, 1, 1}, {150, 0, 200}}, AimCase{{0, 1, 1}, {0, -150, 200}}, AimCase{{0, 1, 1}, {-150, 120, 200}},
        AimCase{{1, 0, 1}, {150, 0, 200}}, AimCase{{1, 0, 1}, {0, 150, 200}}, AimCase{{0, 0, 1}, {-150, -120, 200}},
        AimCase{{1, 1, 1}, {150, 120, 200}},
        // Any value other than 0 is not reversed on the desktop axes.
        AimCase{{2, 2, 1}, {-150, 120, 200}},
        // Tilt control reverses on 1, the other way round.
        AimCase{{0, 1, 2}, {150, -120, 200}}, AimCase{{1, 0, 2}, {-150, 120, 200}}));

TEST(BotMapping, AxesUndoTheControlsReversal) {
  flight_test::ResetStatics();
  struct Case {
    int x, y;
    platform::Vec2 axes;
  };
  // Wanting right and down: the desktop negates x on 1 and y on 0.
  for (const Case& c : {Case{0, 0, {1, -1}}, Case{0, 1, {1, 1}}, Case{1, 0, {-1, -1}}, Case{1, 1, {-1, 1}},
                        Case{3, 3, {1, 1}}}) {
    R::isXReverse = c.x;
    R::isYReverse = c.y;
    EXPECT_EQ(BotPilot::DesktopAxesFor({1, 1}), c.axes) << c.x << "," << c.y;
  }
  // Tilt: a full stick is the sensitivity's share of a g, reversed on 1.
  R::control_sen = 4;
  R::isXReverse = 1;
  R::isYReverse = 0;
  const Vec3 tilt = BotPilot::TiltFor({1, 1});
  EXPECT_FLOAT_EQ(tilt.x, -0.25f);
  EXPECT_FLOAT_EQ(tilt.y, 0.25f);
  EXPECT_NEAR(tilt.SqrMagnitude(), 1.0f, 1e-5f);
  flight_test::ResetStatics();
}

}  // namespace

namespace {

struct TurnFightCase {
  Vec3 offset;
  bool slows;
  float health = 1.0f;  ///< the craft's share of its hit points
};

class BotTurnFight : public BotAim {};

TEST_F(BotTurnFight, SlowsOnlyToTurnOntoANearCraftOffTheNose) {
  // Close and far off the nose is the turning fight; dead ahead or far away it is not. Badly hurt,
  // the craft keeps its speed even there.
  const TurnFightCase cases[] = {{{150, 0, 100}, true},        {{-120, 150, 60}, true},      {{0, 0, 200}, false},
                                 {{2, 0, 300}, false},         {{500, 0, 500}, false},       {{150, 0, 100}, true, 0.6f},
                                 {{150, 0, 100}, false, 0.4f}, {{-120, 150, 60}, false, 0.1f}};
  for (const TurnFightCase& c : cases) {
    QuietScene(c.offset);
    auto* hp = world->FindWithTag("User")->GetComponent<sortie::DamageManager>();
    ASSERT_NE(hp, nullptr);
    hp->HP = static_cast<int>(static_cast<float>(hp->HPmax) * c.health);
    BotPilot bot(*world);
    bot.Drive();
    EXPECT_EQ(bot.last().slow, c.slows) << c.offset.x << " " << c.offset.y << " " << c.offset.z << " at " << c.health;
    EXPECT_TRUE(bot.last().hasTarget);
    for (GameObject* o : world->FindGameObjectsWithTag("Enemy")) world->Destroy(o);
    host->RunFrame();
  }
}

}  // namespace

namespace {

/// Always the same target, as a mission's objective would hand it over.
class Given : public content::bot::Objective {
 public:
  explicit Given(GameObject* target) : target_(target) {}
  content::bot::Goal Next(platform::World&, const GameObject&) override {
    content::bot::Goal g;
    g.target = target_;
    return g;
  }

 private:
  platform::Ref<GameObject> target_;
};

struct FireCase {
  const char* what;  ///< a craft template, or "tower": a tall box standing on its foot
  Vec3 offset;       ///< where the middle of what can be hit sits, in the craft's frame
  bool fires;
};

class BotFireWindow : public BotAim {
 protected:
  GameObject* Place(const FireCase& c) {
    GameObject* player = world->FindWithTag("User");
    const Vec3 at = player->transform()->TransformPoint(c.offset);
    if (std::string(c.what) != "tower") {
      GameObject* craft = world->Instantiate(c.what, at, platform::Quat::Identity());
      craft->GetComponent<sortie::AIController>()->SetEnabled(false);
      craft->GetComponent<sortie::FlightSystem>()->SetEnabled(false);
      return craft;
    }
    // A fixed target mounted on something, its box's middle well above its own position.
    GameObject* base = world->CreateGameObject("Deck");
    base->transform()->SetPosition(at - Vec3{0, 36, 0});
    GameObject* tower = world->CreateGameObject("Laser_Tower(Clone)", base->transform());
    tower->SetTag("Enemy");
    auto* box = tower->AddComponent<platform::BoxCollider>();
    box->size = {26, 72, 26};
    box->center = {0, 36, 0};
    return tower;
  }
};

TEST_F(BotFireWindow, FiresWhenTheBoltsMeetWhatCanBeHit) {
  // The nose on a tower's middle, not its foot; a wide craft a little off the nose is still hit
  // across its width, a narrow one as far off is missed.
  const FireCase cases[] = {
      {"tower", {0, 0, 400}, true},
      {"tower", {0, 60, 400}, false},
      {"Drekk Ace", {5.5f, 0, 300}, true},
      {"Drekk Interceptor", {5.5f, 0, 300}, false},
      {"Drekk Interceptor", {0.5f, 0, 300}, true},
      {"Drekk Bomber", {0, 0, 700}, false},
  };
  QuietScene({0, 0, 5000});
  for (GameObject* o : world->FindGameObjectsWithTag("Enemy")) world->Destroy(o);
  host->RunFrame();
  for (const FireCase& c : cases) {
    GameObject* target = Place(c);
    BotPilot bot(*world);
    bot.SetObjective(std::make_unique<Given>(target));
    bot.Drive();
    EXPECT_EQ(bot.last().fire, c.fires) << c.what << " at " << c.offset.x << " " << c.offset.y << " " << c.offset.z;
    GameObject* root = target->transform()->parent() ? target->transform()->parent()->gameObject() : target;
    world->Destroy(root);
    host->RunFrame();
  }
}

}  // namespace

namespace {

struct BreakCase {
  const char* why;
  bool target;           ///< the craft close ahead is the one being shot at
  float stillAt, doneAt; ///< seconds after which the pilot is still breaking off, and no longer
};

class BotBreakOff : public BotFireWindow {};

TEST_F(BotBreakOff, PassesTheTargetBrieflyAndTurnsAwayFromAnythingElseForLonger) {
  // Past the target it turns back soon, to shoot again; from anything else about to fill the
  // windscreen it stays turned away longer.
  const BreakCase cases[] = {{"the target", true, 0.5f, 0.9f}, {"another craft", false, 1.1f, 1.5f}};
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.why);
    GameObject* near = QuietScene({0, 0, c.target ? 50.0f : 35.0f});
    GameObject* player = world->FindWithTag("User");
    GameObject* shot = c.target ? near : Place({"Drekk Interceptor", {0, 0, 600}, false});
    BotPilot bot(*world);
    bot.SetObjective(std::make_unique<Given>(shot));
    bot.Drive();
    ASSERT_TRUE(bot.last().breakingOff);
    // Gone from close by at once: only the turn away already chosen is left to run out.
    near->transform()->SetPosition(player->transform()->TransformPoint({0, 0, 3000}));
    const float start = world->time.time;
    bool still = false, done = false;
    while (world->time.time - start < c.doneAt + 0.05f) {
      host->RunFrame();
      bot.Drive();
      const float t = world->time.time - start;
      if (t >= c.stillAt - 0.02f && t <= c.stillAt) still = bot.last().breakingOff;
      if (t >= c.doneAt) done = !bot.last().breakingOff;
    }
    EXPECT_TRUE(still);
    EXPECT_TRUE(done);
    for (GameObject* o : world->FindGameObjectsWithTag("Enemy")) world->Destroy(o);
    host->RunFrame();
  }
}

}  // namespace

namespace {

struct HullCase {
  const char* why;
  std::vector<std::pair<Vec3, Vec3>> boxes;  ///< (middle, size) in the craft's frame at the start
  Vec3 target{0, 0, 3000};                   ///< where the target is then, in the same frame
};

class BotHull : public BotFireWindow {
 protected:
  /// A quiet scene with the craft at full cruise toward a target far ahead.
  GameObject* UpToSpeed(BotPilot& bot) {
    GameObject* target = QuietScene({0, 0, 1200});
    bot.SetObjective(std::make_unique<Given>(target));
    // Up to speed first: the hull shows up close ahead of a craft at full cruise.
    for (int i = 0; i < 60; ++i) {
      bot.Drive();
      host->RunFrame();
    }
    return world->FindWithTag("User");
  }
  GameObject* AddHull(GameObject* player, Vec3 middle, Vec3 size) {
    GameObject* hull = world->CreateGameObject("Hull");
    hull->SetTag("Scene");
    hull->transform()->SetPosition(player->transform()->TransformPoint(middle));
    hull->transform()->SetRotation(player->transform()->rotation());
    hull->AddComponent<platform::BoxCollider>()->size = size;
    return hull;
  }
};

TEST_F(BotHull, BrakesForAHullCloseAheadAtSpeedOnly) {
  // Close ahead the turn at full speed is too wide and the brake goes on; with room to turn, or
  // a hull that is not in the way, the speed is kept.
  struct BrakeCase {
    Vec3 middle, size;
    bool brakes;
  };
  const BrakeCase cases[] = {{{0, 0, 90}, {400, 400, 20}, true},
                             {{0, 0, 200}, {400, 400, 20}, false},
                             {{250, 0, 90}, {20, 400, 200}, false}};
  for (const BrakeCase& c : cases) {
    BotPilot bot(*world);
    GameObject* player = UpToSpeed(bot);
    GameObject* hull = AddHull(player, c.middle, c.size);
    host->RunFrame();
    bot.Drive();
    EXPECT_EQ(bot.last().slow, c.brakes) << c.middle.x << " " << c.middle.z;
    EXPECT_EQ(bot.last().breakingOff, c.middle.x == 0.0f) << c.middle.x << " " << c.middle.z;
    world->Destroy(hull);
    host->RunFrame();
  }
}

TEST_F(BotHull, FliesRoundAHullOnTheWayToItsTargetWithoutTouchingIt) {
  // The target lies beyond the hull, so the pilot keeps turning back into it: the way out has to
  // be found and kept each time, round the hull's edges, above or below it, or out of a corner.
  const HullCase cases[] = {
      {"a wall dead ahead", {{{0, 0, 260}, {500, 500, 20}}}},
      {"a wall with a roof over the way up", {{{0, 0, 260}, {500, 500, 20}}, {{0, 60, 150}, {500, 10, 240}}}},
      {"a deck just under the path", {{{0, -14, 400}, {300, 20, 600}}}},
      {"a corner", {{{0, 0, 260}, {500, 500, 20}}, {{-60, 0, 150}, {10, 500, 240}}}},
      {"a ceiling under a target above", {{{0, 25, 200}, {600, 10, 500}}}, {0, 300, 150}},
      {"a wall beside the way to a target past its end", {{{9, 0, 300}, {4, 300, 600}}}, {60, 0, 900}},
  };
  for (const HullCase& c : cases) {
    SCOPED_TRACE(c.why);
    BotPilot bot(*world);
    GameObject* player = UpToSpeed(bot);
    std::vector<GameObject*> hulls;
    for (const auto& [middle, size] : c.boxes) hulls.push_back(AddHull(player, middle, size));
    world->FindWithTag("Enemy")->transform()->SetPosition(player->transform()->TransformPoint(c.target));
    auto* hp = player->GetComponent<sortie::DamageManager>();
    ASSERT_NE(hp, nullptr);
    const int full = hp->HP;
    bool brokeOff = false;
    const float start = world->time.time;
    while (world->time.time - start < 8.0f && world->FindWithTag("User")) {
      bot.Drive();
      brokeOff = brokeOff || bot.last().breakingOff;
      host->RunFrame();
    }
    ASSERT_NE(world->FindWithTag("User"), nullptr);
    EXPECT_EQ(hp->HP, full);
    EXPECT_TRUE(brokeOff);
    for (GameObject* h : hulls) world->Destroy(h);
    for (GameObject* o : world->FindGameObjectsWithTag("Enemy")) world->Destroy(o);
    host->RunFrame();
  }
}

}  // namespace

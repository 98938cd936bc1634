#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "support/world_fixture.h"

namespace {

using platform::BoxCollider;
using platform::CapsuleCollider;
using platform::Collider;
using platform::Collision;
using platform::Component;
using platform::ForceMode;
using platform::GameObject;
using platform::Quat;
using platform::Rigidbody;
using platform::SphereCollider;
using platform::Vec3;
using platform::World;

// Notes every physics notification its object receives, in order.
class Recorder final : public Component {
 public:
  std::vector<std::string> events;
  Collision lastCollision;
  std::function<void(Recorder&, const std::string&)> onEvent;

  void OnTriggerEnter(Collider* other) override { Note("enter:" + other->gameObject()->name()); }
  void OnTriggerExit(Collider* other) override { Note("exit:" + other->gameObject()->name()); }
  void OnCollisionEnter(const Collision& c) override {
    lastCollision = c;
    Note("hit:" + Names(c));
  }
  void OnCollisionStay(const Collision& c) override { Note("stay:" + Names(c)); }

  /// Events joined by spaces, a run of identical stays written once with a star.
  std::string Summary() const {
    std::string out;
    for (size_t i = 0; i < events.size(); ++i) {
      bool stay = events[i].rfind("stay:", 0) == 0;
      if (stay && i > 0 && events[i - 1] == events[i]) continue;
      if (!out.empty()) out += ' ';
      out += events[i];
      if (stay && i + 1 < events.size() && events[i + 1] == events[i]) out += '*';
    }
    return out;
  }

 private:
  static std::string Names(const Collision& c) {
    std::string s = c.gameObject->name();
    if (c.collider->gameObject() != c.gameObject) s += "/" + c.collider->gameObject()->name();
    return s;
  }
  void Note(const std::string& e) {
    events.push_back(e);
    if (onEvent) onEvent(*this, e);
  }
};

// Sets a body's velocity and rotation from its fixed update, as the flight model does.
class Driver final : public Component {
 public:
  Vec3 velocity{};
  Quat rotation{};
  void FixedUpdate() override {
    GetComponent<Rigidbody>()->SetVelocity(velocity);
    transform()->SetRotation(rotation);
  }
};

class PhysicsTest : public testing_support::WorldTest {
 public:
  World& W() { return *world; }
  const platform::log::Capture& Logs() const { return logs; }
  /// A fresh world, for a test that compares two runs.
  void ResetWorld() {
    host.reset();
    world = std::make_unique<World>(1);
    host = std::make_unique<platform::HeadlessHost>(*world);
    World::SetCurrent(world.get());
  }
  /// Exactly one fixed step per call.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) world->Step(world->time.fixedDeltaTime);
  }

  GameObject* Object(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
    GameObject* o = world->CreateGameObject(name, parent ? parent->transform() : nullptr);
    if (parent) o->transform()->SetLocalPosition(position);
    else o->transform()->SetPosition(position);
    o->AddComponent<Recorder>();
    return o;
  }
  static SphereCollider* Sphere(GameObject* o, float radius, bool trigger = false) {
    auto* c = o->AddComponent<SphereCollider>();
    c->radius = radius;
    c->isTrigger = trigger;
    return c;
  }
  static BoxCollider* Box(GameObject* o, Vec3 size, bool trigger = false) {
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = trigger;
    return c;
  }
  static Rigidbody* Body(GameObject* o, Vec3 velocity = {}, bool gravity = false) {
    auto* b = o->AddComponent<Rigidbody>();
    b->SetUseGravity(gravity);
    b->SetVelocity(velocity);
    return b;
  }
  std::string Summary(const std::string& name) {
    GameObject* o = world->Find(name);
    return o ? o->GetComponent<Recorder>()->Summary() : "<missing>";
  }
};

// [SECTION] contact cases

struct ContactCase {
  const char* name;
  std::function<void(PhysicsTest&)> build;
  int steps;
  std::function<void(PhysicsTest&, int step)> during;  // runs before each step
  std::map<std::string, std::string> expected;          // object name -> event summary
  std::function<void(PhysicsTest&)> after = nullptr;    // further checks
};

class ContactCaseTest : public PhysicsTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactCaseTest, DeliversTheExpectedNotifications) {
  const ContactCase& c = GetParam();
  c.build(*this);
  for (int i = 0; i < c.steps; ++i) {
    if (c.during) c.during(*this, i);
    Steps(1);
  }
  for (const auto& [name, summary] : c.expected) {
    GameObject* o = nullptr;
    for (GameObject* g : world->objects())
      if (g->name() == name) o = g;
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->GetComponent<Recorder>()->Summary(), summary) << c.name << ": " << name;
  }
  if (c.after) c.after(*this);
  EXPECT_TRUE(logs.Lines().empty()) << logs.Lines().front();
}

std::vector<ContactCase> ContactCases() {
  using T = PhysicsTest;
  return {
      {"SolidFallsOntoSolid",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Box(t.Object("Ground", {0, 0, 0}), {20, 1, 20});
         GameObject* ball = t.Object("Ball", {0, 2, 0});
         t.Sphere(ball, 0.5f);
         t.Body(ball, {}, true);
       },
       80, nullptr, {{"Ball", "hit:Ground stay:Ground*"}, {"Ground", "hit:Ball stay:Ball*"}}},
      {"SolidCrossesTrigger",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Box(t.Object("Zone", {0, 0, 0}), {2, 2, 2}, true);
         GameObject* ball = t.Object("Ball", {-5, 0, 0});
         t.Sphere(ball, 0.5f);
         t.Body(ball, {10, 0, 0});
       },
       100, nullptr, {{"Ball", "enter:Zone exit:Zone"}, {"Zone", "enter:Ball exit:Ball"}}},
      {"ChildColliderReachesTheBodyObject",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Box(t.Object("Zone", {0, 0, 3}), {2, 2, 2}, true);
         GameObject* ship = t.Object("Ship", {-5, 0, 0});
         t.Body(ship, {10, 0, 0});
         t.Box(ship, {1, 1, 1});
         t.Box(t.Object("Wing", {0, 0, 2}, ship), {1, 1, 1});
       },
       100, nullptr,
       {{"Zone", "enter:Wing exit:Wing"}, {"Wing", "enter:Zone exit:Zone"}, {"Ship", "enter:Zone exit:Zone"}}},
      {"ChildSolidHitsWall",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Box(t.Object("Wall", {0, 0, 2}), {1, 4, 1});
         GameObject* ship = t.Object("Ship", {-3, 0, 0});
         t.Body(ship, {5, 0, 0});
         t.Box(ship, {1, 1, 1});
         t.Box(t.Object("Wing", {0, 0, 2}, ship), {1, 1, 1});
       },
       40, nullptr,
       {{"Wall", "hit:Ship/Wing stay:Ship/Wing*"}, {"Ship", "hit:Wall stay:Wall*"}, {"Wing", "hit:Wall stay:Wall*"}}},
      {"DestroyedWhileInside",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Sphere(t.Object("Zone", {0, 0, 0}), 5.0f, true);
         GameObject* ball = t.Object("Ball", {0, 0, 0});
         t.Sphere(ball, 0.5f);
         t.Body(ball);
       },
       30,
       [](PhysicsTest& pt, int step) {
         T& t = pt;
         if (step == 10) t.W().Destroy(t.W().Find("Ball"));
       },
       {{"Zone", "enter:Ball"}}},
      {"DeactivatedWhileInsideThenBack",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Sphere(t.Object("Zone", {0, 0, 0}), 5.0f, true);
         GameObject* ball = t.Object("Ball", {0, 0, 0});
         t.Sphere(ball, 0.5f);
         t.Body(ball);
       },
       30,
       [](PhysicsTest& pt, int step) {
         T& t = pt;
         GameObject* ball = nullptr;
         for (GameObject* g : t.W().objects())
           if (g->name() == "Ball") ball = g;
         if (step == 10) ball->SetActive(false);
         if (step == 20) ball->SetActive(true);
       },
       {{"Zone", "enter:Ball enter:Ball"}, {"Ball", "enter:Zone enter:Zone"}}},
      {"FastTriggerBoltCrossesThinTarget",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Box(t.Object("Target", {0, 0, 0}), {2, 2, 2});
         GameObject* bolt = t.Object("Bolt", {-30, 0, 0});
         t.Sphere(bolt, 0.1f, true);
         t.Body(bolt, {1000, 0, 0})->continuousDetection = true;
       },
       5, nullptr, {{"Target", "enter:Bolt exit:Bolt"}, {"Bolt", "enter:Target exit:Target"}}},
      {"FastSolidBoltStopsAtTarget",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Box(t.Object("Target", {0, 0, 0}), {2, 2, 2});
         GameObject* bolt = t.Object("Bolt", {-30, 0, 0});
         t.Sphere(bolt, 0.1f);
         t.Body(bolt, {1000, 0, 0})->continuousDetection = true;
       },
       6, nullptr, {{"Target", "hit:Bolt stay:Bolt*"}, {"Bolt", "hit:Target stay:Target*"}},
       [](PhysicsTest& t) { EXPECT_LT(t.W().Find("Bolt")->transform()->position().x, -0.9f); }},
      {"TriggerVolumeThroughHugeZone",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Sphere(t.Object("Zone", {0, 0, 0}), 2000.0f, true);
         GameObject* craft = t.Object("Craft", {-2050, 0, 0});
         t.Sphere(craft, 2.0f, true);
         t.Body(craft, {1000, 0, 0});
       },
       220, nullptr, {{"Zone", "enter:Craft exit:Craft"}, {"Craft", "enter:Zone exit:Zone"}}},
      {"SmallShapesInsideHugeBoxZone",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Box(t.Object("Zone", {0, 0, 0}), {8000, 8000, 8000}, true);
         GameObject* capsule = t.Object("Capsule", {100, 50, -300});
         capsule->AddComponent<CapsuleCollider>();
         t.Body(capsule);
         GameObject* box = t.Object("Crate", {-1200, 3000, 40});
         t.Box(box, {0.5f, 0.5f, 0.5f});
         t.Body(box);
       },
       5, nullptr, {{"Capsule", "enter:Zone"}, {"Crate", "enter:Zone"}, {"Zone", "enter:Capsule enter:Crate"}}},
      {"TriggerBoltsMeetEachOther",
       [](PhysicsTest& pt) {
         T& t = pt;
         GameObject* missile = t.Object("Missile", {0, 0, 0});
         t.Sphere(missile, 0.5f, true);
         t.Body(missile, {0, 0, 20});
         GameObject* bolt = t.Object("Bolt", {-50, 0, 0.4f});
         t.Sphere(bolt, 0.1f, true);
         t.Body(bolt, {1000, 0, 0})->continuousDetection = true;
       },
       5, nullptr, {{"Missile", "enter:Bolt exit:Bolt"}, {"Bolt", "enter:Missile exit:Missile"}}},
      {"KinematicTriggerMovedThroughWall",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Box(t.Object("Wall", {0, 0, 0}), {0.2f, 10, 10});
         GameObject* probe = t.Object("Probe", {-3, 0, 0});
         t.Sphere(probe, 0.25f, true);
         t.Body(probe)->SetKinematic(true);
       },
       4,
       [](PhysicsTest& pt, int step) {
         // Two-unit jumps straight across a wall thinner than the probe.
         if (step > 0) pt.W().Find("Probe")->transform()->Translate({2, 0, 0});
       },
       {{"Wall", "enter:Probe exit:Probe"}, {"Probe", "enter:Wall exit:Wall"}}},
      {"SensorOnSolidShipReachesTheShip",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Sphere(t.Object("Zone", {0, 0, 0}), 3.0f, true);
         t.Box(t.Object("Marker", {0, 0, 6}), {1, 1, 1}, true);
         GameObject* ship = t.Object("Ship", {-10, 0, 6});
         t.Box(ship, {1, 1, 1});
         t.Body(ship, {10, 0, 0});
         t.Sphere(t.Object("Sensor", {0, 0, -6}, ship), 0.5f, true);
       },
       200, nullptr,
       {{"Zone", "enter:Sensor exit:Sensor"},
        {"Sensor", "enter:Zone exit:Zone"},
        {"Ship", "enter:Zone enter:Marker exit:Marker exit:Zone"},
        {"Marker", "enter:Ship exit:Ship"}}},
      {"WideTriggerBodySweepsOverEverything",
       [](PhysicsTest& pt) {
         T& t = pt;
         GameObject* shield = t.Object("Shield", {-300, 0, 0});
         t.Sphere(shield, 100.0f, true);
         t.Body(shield, {2000, 0, 0});
         t.Box(t.Object("Rock", {0, 50, 0}), {2, 2, 2});
         GameObject* ship = t.Object("Ship", {0, -50, 0});
         t.Box(ship, {2, 2, 2});
         t.Body(ship);
         GameObject* bolt = t.Object("Bolt", {0, 0, 60});
         t.Sphere(bolt, 0.1f, true);
         t.Body(bolt);
       },
       20, nullptr,
       {{"Shield", "enter:Rock enter:Ship enter:Bolt exit:Rock exit:Ship exit:Bolt"},
        {"Rock", "enter:Shield exit:Shield"},
        {"Bolt", "enter:Shield exit:Shield"}}},
      {"CraftTriggerBoxThroughHugeBoxZone",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Box(t.Object("Zone", {0, 0, 0}), {6000, 6000, 6000}, true);
         GameObject* craft = t.Object("Craft", {-3050, 100, -40});
         t.Box(craft, {2, 1, 4});
         t.Body(craft, {2000, 0, 0});
         t.Box(t.Object("Volume", {0, 0, 0}, craft), {6, 4, 8}, true);
       },
       160, nullptr,
       {{"Zone", "enter:Craft enter:Volume exit:Craft exit:Volume"},
        {"Volume", "enter:Zone exit:Zone"},
        {"Craft", "enter:Zone enter:Zone exit:Zone exit:Zone"}}},
      {"StaticSceneryMeetsNoStaticScenery",
       [](PhysicsTest& pt) {
         T& t = pt;
         t.Box(t.Object("Rock", {0, 0, 0}), {4, 4, 4});
         t.Box(t.Object("Zone", {1, 0, 0}), {4, 4, 4}, true);
         t.Box(t.Object("Wall", {-1, 0, 0}), {4, 4, 4});
       },
       5, nullptr, {{"Rock", ""}, {"Zone", ""}, {"Wall", ""}}},
  };
}

INSTANTIATE_TEST_SUITE_P(Physics, ContactCaseTest, ::testing::ValuesIn(ContactCases()),
                         [](const ::testing::TestParamInfo<ContactCase>& p) { return std::string(p.param.name); });

// [SECTION] dispatch safety

// Whether bolts meet each other, and for those that do not, which side searches the other.
struct CrowdedBolts {
  const char* name;
  bool meet;
  platform::PhysicsWorld::LightSearch search;
};

class CrowdedBoltsTest : public PhysicsTest, public ::testing::WithParamInterface<CrowdedBolts> {};

TEST_P(CrowdedBoltsTest, MeetExactlyWhatTheirPathsTouch) {
  // Bolts that meet each other: the pair search sorts every bolt's box along x and sweeps it with
  // Bullet's objects in the same list. Bolts that fly through each other: each looks up Bullet's
  // objects, sorted along x in tiers by width, or each of Bullet's objects looks through the
  // bolts, bucketed along x. Crowd them all: columns closer than a box is long, a stack of bolts
  // sharing one x over plates sharing it too, bolts head on, and one far away that stretches the
  // spread the sort's keys and the buckets are scaled over.
  const bool meet = GetParam().meet;
  world->physics().lightBodiesMeet = meet;
  world->physics().lightSearch = GetParam().search;
  std::map<std::string, std::string> expected;  // object -> what it must see, in order
  auto through = [](const std::string& other) { return "enter:" + other + " exit:" + other; };
  auto bolt = [this](const std::string& name, Vec3 at, Vec3 velocity) {
    Sphere(Object(name, at), 0.1f, true);
    Body(W().Find(name), velocity);
  };
  for (int i = 0; i < 60; ++i) {
    const float x = static_cast<float>(i) * 3.0f;
    // Box half-size 0.5 plus the bolt's radius 0.1: 0.55 off the middle still grazes it, 0.65 misses.
    const float dx = i % 3 == 0 ? 0.0f : (i % 3 == 1 ? 0.55f : 0.65f);
    const std::string target = "Target" + std::to_string(i), shot = "Shot" + std::to_string(i);
    Box(Object(target, {x, 0, 10}), {1, 1, 1});
    bolt(shot, {x + dx, 0, 0}, {0, 0, 300});
    expected[target] = i % 3 == 2 ? "" : through(shot);
  }
  for (int j = 0; j < 20; ++j) {
    const float y = static_cast<float>(j) * 2.0f;
    const std::string shot = "Stacked" + std::to_string(j);
    bolt(shot, {50, y, -20}, {0, 0, 300});
    if (j % 2 == 0) {
      Box(Object("Plate" + std::to_string(j), {50, y, -10}), {1, 1, 1});
      expected["Plate" + std::to_string(j)] = through(shot);
    }
  }
  for (int j = 0; j < 10; ++j) {
    const float x = -100.0f - static_cast<float>(j) * 2.0f, z = 20.0f + static_cast<float>(j) * 3.0f;
    bolt("Ping" + std::to_string(j), {x, 5, z}, {100, 0, 0});
    bolt("Pong" + std::to_string(j), {x + 20.0f, 5, z}, {-100, 0, 0});
    expected["Ping" + std::to_string(j)] = meet ? through("Pong" + std::to_string(j)) : "";
  }
  // Wide and very wide objects, whose tiers start each search further back, among narrow ones.
  Box(Object("Slab", {-300, 0, 0}), {200, 1, 1});
  bolt("SlabShot", {-380, -10, 0}, {0, 300, 0});
  expected["Slab"] = through("SlabShot");
  Box(Object("Zone", {-3000, 0, 0}), {5000, 1, 1}, true);
  bolt("ZoneShot", {-1000, -10, 0}, {0, 300, 0});
  bolt("ZoneMiss", {-450, -10, 0}, {0, 300, 0});
  expected["Zone"] = through("ZoneShot");
  expected["ZoneMiss"] = "";
  // Thin plates beyond every other object along x, each crossed in one step by a bolt that starts
  // outside the stretch the objects cover: the bolt's box reaches in though its start does not.
  Box(Object("EdgeLeft", {-8000, 0, 0}), {1, 1, 1});
  bolt("LeftShot", {-8012, 0, 0}, {1000, 0, 0});
  expected["EdgeLeft"] = through("LeftShot");
  Box(Object("EdgeRight", {5000, 0, 0}), {1, 1, 1});
  bolt("RightShot", {5012, 0, 0}, {-1000, 0, 0});
  expected["EdgeRight"] = through("RightShot");
  // Strays a long way out make the keys' steps wide, so the next six share one key and the sort
  // must still order them by x: made in this order, a scan from Near would stop at the first Far.
  bolt("StrayLeft", {-3e6f, 0, 0}, {0, 300, 0});
  bolt("StrayRight", {3e6f, 0, 0}, {0, 300, 0});
  bolt("Near", {1000.1f, 300, 0}, {});
  for (int k = 0; k < 4; ++k) bolt("Far" + std::to_string(k), {1000.35f, 320.0f + 5.0f * static_cast<float>(k), 0}, {});
  bolt("Nearer", {1000.25f, 300, 0}, {});
  expected["Near"] = meet ? "enter:Nearer" : "";
  Steps(8);
  for (const auto& [name, events] : expected) EXPECT_EQ(Summary(name), events) << name;
  for (const char* name : {"StrayLeft", "StrayRight", "Far0"}) EXPECT_EQ(Summary(name), "") << name;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, CrowdedBoltsTest,
    ::testing::Values(CrowdedBolts{"Meeting", true, platform::PhysicsWorld::LightSearch::Cheaper},
                      CrowdedBolts{"PassingThroughEachSearching", false, platform::PhysicsWorld::LightSearch::EachLight},
                      CrowdedBolts{"PassingThroughSearchedBySolids", false, platform::PhysicsWorld::LightSearch::EachSolid}),
    [](const ::testing::TestParamInfo<CrowdedBolts>& p) { return std::string(p.param.name); });

// The two ways bolts that fly through each other find everything else must find the same
// pairs: a shuffle of bolts of every length, heading every way, among boxes small to very wide,
// dense enough that the buckets are narrower than most boxes.
TEST_F(PhysicsTest, BoltsSearchingAndSearchedFindTheSamePairs) {
  auto build = [](World& w, platform::PhysicsWorld::LightSearch search) {
    w.physics().lightBodiesMeet = false;
    w.physics().lightSearch = search;
    auto object = [&w](const std::string& name, Vec3 at) {
      GameObject* o = w.CreateGameObject(name);
      o->transform()->SetPosition(at);
      o->AddComponent<Recorder>();
      return o;
    };
    for (int i = 0; i < 80; ++i) {
      const float size = i % 20 == 0 ? 300.0f : w.random.Range(0.5f, 12.0f);
      Box(object("Box" + std::to_string(i), w.random.InsideUnitSphere() * 120.0f),
          {size, w.random.Range(0.5f, 12.0f), w.random.Range(0.5f, 12.0f)}, i % 7 == 0);
    }
    for (int i = 0; i < 400; ++i) {
      GameObject* o = object("Bolt" + std::to_string(i), w.random.InsideUnitSphere() * 100.0f);
      Sphere(o, w.random.Range(0.05f, 2.0f), true);
      Body(o, w.random.InsideUnitSphere().Normalized() * w.random.Range(10.0f, 600.0f));
    }
  };
  World other(1);
  build(*world, platform::PhysicsWorld::LightSearch::EachLight);
  build(other, platform::PhysicsWorld::LightSearch::EachSolid);
  for (int step = 0; step < 20; ++step) {
    world->Step(0.02f);
    other.Step(0.02f);
  }
  size_t heard = 0;
  for (GameObject* o : world->objects()) {
    const Recorder* mine = o->GetComponent<Recorder>();
    GameObject* twin = other.Find(o->name());
    ASSERT_TRUE(mine && twin) << o->name();
    EXPECT_EQ(mine->Summary(), twin->GetComponent<Recorder>()->Summary()) << o->name();
    heard += mine->events.empty() ? 0 : 1;
  }
  EXPECT_GT(heard, 60u);
  platform::World::SetCurrent(world.get());
}

TEST_F(PhysicsTest, BoltDestroyedByItsFirstHitReachesNothingElse) {
  Box(Object("Near", {0, 0, 0}), {2, 2, 2});
  Box(Object("Far", {4, 0, 0}), {2, 2, 2});
  GameObject* bolt = Object("Bolt", {-12, 0, 0});
  Sphere(bolt, 0.1f, true);
  Body(bolt, {1000, 0, 0})->continuousDetection = true;
  bolt->GetComponent<Recorder>()->onEvent = [this](Recorder& r, const std::string&) { world->Destroy(r.gameObject()); };
  Steps(3);
  EXPECT_EQ(Summary("Near"), "enter:Bolt");
  EXPECT_EQ(Summary("Far"), "");
  EXPECT_EQ(world->Find("Bolt"), nullptr);
}

TEST_F(PhysicsTest, HandlersMayDestroyAndDeactivateOthers) {
  GameObject* zone = Object("Zone", {0, 0, 0});
  Sphere(zone, 5.0f, true);
  std::vector<GameObject*> balls;
  for (int i = 0; i < 5; ++i) {
    GameObject* ball = Object("Ball" + std::to_string(i), {static_cast<float>(i) - 2.0f, 0, 0});
    Sphere(ball, 0.4f);
    Body(ball);
    balls.push_back(ball);
  }
  platform::Ref<GameObject> last(balls[4]);
  zone->GetComponent<Recorder>()->onEvent = [this, last](Recorder&, const std::string& e) {
    if (GameObject* o = world->Find(e.substr(e.find(':') + 1))) world->Destroy(o);
    if (GameObject* o = last.Get()) o->SetActive(false);
  };
  Steps(5);
  // Each ball the zone hears of dies; the last one was switched off before its turn came.
  EXPECT_EQ(Summary("Zone"), "enter:Ball0 enter:Ball1 enter:Ball2 enter:Ball3");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(world->Find("Ball" + std::to_string(i)), nullptr);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->GetComponent<Recorder>()->Summary(), "");
  zone->GetComponent<Recorder>()->onEvent = nullptr;
  last->SetActive(true);
  Steps(1);
  EXPECT_EQ(Summary("Zone"), "enter:Ball0 enter:Ball1 enter:Ball2 enter:Ball3 enter:Ball4");
}

// [SECTION] ignored pairs

TEST_F(PhysicsTest, IgnoredPairsMeetNeitherInContactsNorTriggers) {
  GameObject* owner = Object("Owner", {0, 0, 0});
  Body(owner);
  Collider* hull = Box(owner, {2, 2, 2});
  GameObject* bolt = Object("Bolt", {0, 0, 0});
  Collider* boltCollider = Sphere(bolt, 0.2f, true);
  Body(bolt, {0, 0, 50});
  GameObject* other = Object("Other", {0, 0, 3});
  Collider* otherHull = Sphere(other, 0.5f);
  Body(other);
  GameObject* ghost = Object("Ghost", {0, 0, 3});
  Collider* ghostCollider = Sphere(ghost, 0.5f);
  Body(ghost);
  world->physics().IgnoreCollision(boltCollider, hull);
  world->physics().IgnoreCollision(otherHull, ghostCollider);
  Steps(10);
  EXPECT_EQ(Summary("Owner"), "");
  EXPECT_EQ(Summary("Bolt"), "enter:Other enter:Ghost exit:Other exit:Ghost");
  EXPECT_EQ(Summary("Other"), "enter:Bolt exit:Bolt");
  // Overlapping solids that ignore each other are not pushed apart either.
  EXPECT_EQ(world->Find("Other")->transform()->position(), (Vec3{0, 0, 3}));
  EXPECT_EQ(world->Find("Ghost")->transform()->position(), (Vec3{0, 0, 3}));

  // Lifting the ignore brings the pair back while it still overlaps.
  world->physics().IgnoreCollision(otherHull, ghostCollider, false);
  Steps(1);
  EXPECT_EQ(Summary("Ghost"), "enter:Bolt exit:Bolt hit:Other");
}

TEST_F(PhysicsTest, IgnoringATouchingPairSendsNoExit) {
  GameObject* zone = Object("Zone", {0, 0, 0});
  Collider* zoneCollider = Sphere(zone, 3.0f, true);
  GameObject* ball = Object("Ball", {0, 0, 0});
  Collider* ballCollider = Sphere(ball, 0.5f);
  Body(ball);
  Steps(2);
  world->physics().IgnoreCollision(ballCollider, zoneCollider);
  Steps(2);
  EXPECT_EQ(Summary("Zone"), "enter:Ball");
}

// A shot leaving the craft that fired it, between the hull and a turret on a body of its own,
// touches and ignores both. Whatever either side does next, the shot meets exactly what
// it no longer ignores, and forgotten ignores do not come back on colliders made afterwards.
struct IgnoredShotCase {
  const char* name;
  bool craftFirst;  // the craft's colliders are named first when ignoring
  std::function<void(PhysicsTest&, Collider* shot, Collider* hull, Collider* turret)> then;
  std::map<std::string, std::string> expected;
};

class IgnoredShotTest : public PhysicsTest, public ::testing::WithParamInterface<IgnoredShotCase> {};

TEST_P(IgnoredShotTest, MeetsWhatItNoLongerIgnores) {
  const IgnoredShotCase& c = GetParam();
  GameObject* owner = Object("Owner", {0, 0, 0});
  Body(owner);
  Collider* hull = Box(owner, {2, 2, 2});
  GameObject* turretObject = Object("Turret", {2.5f, 0, 0}, owner);
  Body(turretObject);
  Collider* turret = Box(turretObject, {1, 1, 1});
  Collider* shot = nullptr;
  {
    // Built as a template is, so its collider registers as the trigger it is.
    World::BuildScope scope(*world);
    GameObject* shotObject = Object("Shot", {1.5f, 0, 0});
    shot = Sphere(shotObject, 0.8f, true);
    Body(shotObject, {0, 0, 1});
  }
  for (Collider* part : {hull, turret}) {
    if (c.craftFirst) world->physics().IgnoreCollision(part, shot);
    else world->physics().IgnoreCollision(shot, part);
  }
  Steps(2);
  c.then(*this, shot, hull, turret);
  Steps(2);
  for (const auto& [name, summary] : c.expected) {
    GameObject* o = world->Find(name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_EQ(o->GetComponent<Recorder>()->Summary(), summary) << c.name << ": " << name;
  }
}

std::vector<IgnoredShotCase> IgnoredShotCases() {
  auto nothing = [](PhysicsTest&, Collider*, Collider*, Collider*) {};
  // The craft fires again, far off: a new shot ignores what the craft now has.
  auto fireAgain = [](PhysicsTest& t, Collider* hull) {
    Collider* c = nullptr;
    {
      World::BuildScope scope(t.W());
      GameObject* next = t.Object("NextShot", {0, 0, 50});
      c = t.Sphere(next, 0.2f, true);
      t.Body(next);
    }
    t.W().physics().IgnoreCollision(c, hull);
  };
  auto hullOffAndOn = [fireAgain](PhysicsTest& t, Collider*, Collider* hull, Collider*) {
    hull->SetEnabled(false);
    t.Steps(1);
    hull->SetEnabled(true);
    fireAgain(t, hull);
  };
  auto shotOffAndOn = [](PhysicsTest& t, Collider* shot, Collider*, Collider*) {
    shot->SetEnabled(false);
    t.Steps(1);
    shot->SetEnabled(true);
  };
  auto liftHull = [](PhysicsTest& t, Collider* shot, Collider* hull, Collider*) {
    t.W().physics().IgnoreCollision(shot, hull, false);
  };
  auto liftHullByCraft = [](PhysicsTest& t, Collider* shot, Collider* hull, Collider*) {
    t.W().physics().IgnoreCollision(hull, shot, false);
  };
  // No longer a light body: its trigger rides on a body that Bullet pairs.
  auto shotGainsSolid = [](PhysicsTest& t, Collider* shot, Collider*, Collider*) {
    t.Sphere(shot->gameObject(), 0.1f);
  };
  auto liftTurret = [](PhysicsTest& t, Collider* shot, Collider*, Collider* turret) {
    t.W().physics().IgnoreCollision(shot, turret, false);
  };
  // The craft goes first; another takes its place (and the freed colliders' storage).
  auto craftReplaced = [fireAgain](PhysicsTest& t, Collider*, Collider* hull, Collider*) {
    t.W().Destroy(hull->gameObject());
    t.Steps(1);
    GameObject* next = t.Object("Next", {0, 0, 0});
    t.Body(next);
    fireAgain(t, t.Box(next, {2, 2, 2}));
  };
  const std::map<std::string, std::string> none = {{"Owner", ""}, {"Turret", ""}, {"Shot", ""}};
  return {
      {"Ignored", false, nothing, none},
      {"IgnoredCraftFirst", true, nothing, none},
      {"HullOffAndOn", false, hullOffAndOn, {{"Owner", "enter:Shot"}, {"Turret", ""}, {"Shot", "enter:Owner"}}},
      {"HullOffAndOnCraftFirst", true, hullOffAndOn,
       {{"Owner", "enter:Shot"}, {"Turret", ""}, {"Shot", "enter:Owner"}}},
      {"ShotOffAndOn", false, shotOffAndOn,
       {{"Owner", "enter:Shot"}, {"Turret", "enter:Shot"}, {"Shot", "enter:Owner enter:Turret"}}},
      {"HullLifted", false, liftHull, {{"Owner", "enter:Shot"}, {"Turret", ""}, {"Shot", "enter:Owner"}}},
      {"HullLiftedByCraft", false, liftHullByCraft,
       {{"Owner", "enter:Shot"}, {"Turret", ""}, {"Shot", "enter:Owner"}}},
      {"ShotGainsSolid", false, shotGainsSolid, none},
      {"TurretLifted", false, liftTurret, {{"Owner", ""}, {"Turret", "enter:Shot"}, {"Shot", "enter:Turret"}}},
      {"CraftReplaced", false, craftReplaced, {{"Next", "enter:Shot"}, {"Shot", "enter:Next"}}},
  };
}

INSTANTIATE_TEST_SUITE_P(Physics, IgnoredShotTest, ::testing::ValuesIn(IgnoredShotCases()),
                         [](const ::testing::TestParamInfo<IgnoredShotCase>& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, ShotsIgnoringEachOtherMeetInNeitherOrder) {
  // The first named keeps the ignore; the pair search may come to either of the two first.
  for (float x : {-1.0f, 1.0f}) {
    ResetWorld();
    Collider* first = nullptr;
    Collider* second = nullptr;
    {
      World::BuildScope scope(*world);
      GameObject* a = Object("First", {0, 0, 0});
      first = Sphere(a, 0.8f, true);
      Body(a, {0, 0, 1});
      GameObject* b = Object("Second", {x, 0, 0});
      second = Sphere(b, 0.8f, true);
      Body(b, {0, 0, 1});
    }
    world->physics().IgnoreCollision(first, second);
    Steps(2);
    EXPECT_EQ(Summary("First"), "") << x;
    EXPECT_EQ(Summary("Second"), "") << x;
  }
}

// [SECTION] ownership

// A collider belongs to the nearest enabled body on its object or above it, or is scenery.
struct OwnershipCase {
  const char* name;
  /// Builds and changes a scene; returns a collider and the body it should belong to now.
  std::function<std::pair<Collider*, Rigidbody*>(PhysicsTest&)> run;
};

class OwnershipTest : public PhysicsTest, public ::testing::WithParamInterface<OwnershipCase> {};

TEST_P(OwnershipTest, ColliderBelongsToTheNearestBody) {
  auto [collider, expected] = GetParam().run(*this);
  Steps(1);
  EXPECT_EQ(collider->attachedRigidbody(), expected);
  // Moving the owner moves the collider with it (scenery stays put).
  const Vec3 before = collider->boundsCenter();
  Vec3 moved = collider->transform()->position();
  if (expected) {
    expected->SetVelocity({0, 0, 50});
    Steps(1);
    moved = collider->boundsCenter();
  }
  EXPECT_EQ(moved.z > before.z + 0.5f, expected != nullptr);
}

std::pair<Collider*, Rigidbody*> ShipAndWing(PhysicsTest& t, Rigidbody** ship, Rigidbody** wing) {
  GameObject* craft = t.Object("Ship", {0, 0, 0});
  *ship = PhysicsTest::Body(craft);
  PhysicsTest::Box(craft, {1, 1, 1});
  GameObject* part = t.Object("Wing", {0, 0, 3}, craft);
  Collider* c = PhysicsTest::Box(part, {1, 1, 1});
  *wing = PhysicsTest::Body(part);
  t.Steps(1);
  return {c, *wing};
}

std::vector<OwnershipCase> OwnershipCases() {
  return {
      {"OwnBody", [](PhysicsTest& t) { Rigidbody *ship, *wing; return ShipAndWing(t, &ship, &wing); }},
      {"ChildBodyOffJoinsParent",
       [](PhysicsTest& t) {
         Rigidbody *ship, *wing;
         auto [c, _] = ShipAndWing(t, &ship, &wing);
         wing->SetEnabled(false);
         return std::pair<Collider*, Rigidbody*>{c, ship};
       }},
      {"ChildBodyBackOnTakesItBack",
       [](PhysicsTest& t) {
         Rigidbody *ship, *wing;
         auto [c, _] = ShipAndWing(t, &ship, &wing);
         wing->SetEnabled(false);
         t.Steps(1);
         wing->SetEnabled(true);
         return std::pair<Collider*, Rigidbody*>{c, wing};
       }},
      {"ChildBodyDestroyedJoinsParent",
       [](PhysicsTest& t) {
         Rigidbody *ship, *wing;
         auto [c, _] = ShipAndWing(t, &ship, &wing);
         t.W().Destroy(wing);
         return std::pair<Collider*, Rigidbody*>{c, ship};
       }},
      {"BothBodiesOffLeaveScenery",
       [](PhysicsTest& t) {
         Rigidbody *ship, *wing;
         auto [c, _] = ShipAndWing(t, &ship, &wing);
         wing->SetEnabled(false);
         ship->SetEnabled(false);
         return std::pair<Collider*, Rigidbody*>{c, nullptr};
       }},
      {"BodyAddedBelowTakesTheCollidersUnderIt",
       [](PhysicsTest& t) {
         GameObject* craft = t.Object("Ship", {0, 0, 0});
         PhysicsTest::Body(craft);
         GameObject* part = t.Object("Wing", {0, 0, 3}, craft);
         Collider* c = PhysicsTest::Box(part, {1, 1, 1});
         t.Steps(1);
         return std::pair<Collider*, Rigidbody*>{c, PhysicsTest::Body(part)};
       }},
      {"SecondBodyOnAnObjectIsIgnored",
       [](PhysicsTest& t) {
         GameObject* o = t.Object("Twice", {0, 0, 0});
         Rigidbody* first = PhysicsTest::Body(o);
         Collider* c = PhysicsTest::Sphere(o, 0.5f);
         Rigidbody* second = PhysicsTest::Body(o);
         EXPECT_EQ(second->body(), nullptr);
         EXPECT_TRUE(t.Logs().Has("A second Rigidbody on 'Twice' is ignored; use one per object"));
         return std::pair<Collider*, Rigidbody*>{c, first};
       }},
      {"SecondBodyTakesOverOnlyWhenSwitchedOnAfterTheFirstIsGone",
       [](PhysicsTest& t) {
         GameObject* o = t.Object("Twice", {0, 0, 0});
         Rigidbody* first = PhysicsTest::Body(o);
         Collider* c = PhysicsTest::Sphere(o, 0.5f);
         Rigidbody* second = PhysicsTest::Body(o);
         t.W().Destroy(first);
         t.Steps(1);
         EXPECT_EQ(c->attachedRigidbody(), nullptr) << "the ignored one does not step in by itself";
         second->SetEnabled(false);
         second->SetEnabled(true);
         EXPECT_NE(second->body(), nullptr);
         return std::pair<Collider*, Rigidbody*>{c, second};
       }},
  };
}

INSTANTIATE_TEST_SUITE_P(Physics, OwnershipTest, ::testing::ValuesIn(OwnershipCases()),
                         [](const ::testing::TestParamInfo<OwnershipCase>& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, BoltsMadeAfterOthersAreFreedStartWithNothingOfTheirs) {
  // Freed bodies and shapes hand their lists on to the next ones: a new bolt must not inherit
  // the ignores or the members of the bolts freed before it.
  world->physics().lightBodiesMeet = false;
  GameObject* owner = Object("Owner", {0, 0, 0});
  Body(owner);
  Collider* hull = Box(owner, {2, 2, 2});
  auto fire = [&](const std::string& name, bool ignoreOwner) {
    GameObject* bolt = Object(name, {0, 0, 0});
    Collider* c = Sphere(bolt, 0.2f, true);
    Body(bolt, {0, 0, 50});
    if (ignoreOwner) world->physics().IgnoreCollision(c, hull);
    return bolt;
  };
  for (int i = 0; i < 4; ++i) fire("Ignoring" + std::to_string(i), true);
  Steps(1);
  for (int i = 0; i < 4; ++i) world->Destroy(world->Find("Ignoring" + std::to_string(i)));
  Steps(1);
  EXPECT_EQ(Summary("Owner"), "");
  for (int i = 0; i < 4; ++i) fire("Bolt" + std::to_string(i), false);
  Steps(1);
  EXPECT_EQ(Summary("Owner"), "enter:Bolt0 enter:Bolt1 enter:Bolt2 enter:Bolt3");
  for (int i = 0; i < 4; ++i) {
    GameObject* bolt = world->Find("Bolt" + std::to_string(i));
    EXPECT_EQ(Summary(bolt->name()), "enter:Owner");
    EXPECT_EQ(bolt->GetComponent<Collider>()->attachedRigidbody(), bolt->GetComponent<Rigidbody>());
  }
}

// [SECTION] explosion force

struct ExplosionCase {
  const char* name;
  Vec3 centre;
  float upwardsModifier;
  Vec3 expectedVelocity;
};

class ExplosionTest : public PhysicsTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(ExplosionTest, FallsOffLinearlyToTheRadius) {
  const ExplosionCase& c = GetParam();
  // A ball of radius 0.5 at the origin; force 100 as a velocity change, radius 10.
  GameObject* ball = Object("Ball", {0, 0, 0});
  Sphere(ball, 0.5f);
  Rigidbody* body = Body(ball);
  body->AddExplosionForce(100.0f, c.centre, 10.0f, c.upwardsModifier, ForceMode::VelocityChange);
  Steps(1);
  Vec3 v = body->velocity();
  EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-3f) << c.name;
  EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-3f) << c.name;
  EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Physics, ExplosionTest,
    ::testing::Values(
        // Surface 4.5 from the centre: 1 - 4.5 / 10 of the force, straight away from it.
        ExplosionCase{"Inside", {-5, 0, 0}, 0.0f, {55, 0, 0}},
        // Measured to the surface, not the centre: the centre is 10.5 away, the surface 10.
        ExplosionCase{"AtTheEdge", {-10.5f, 0, 0}, 0.0f, {0, 0, 0}},
        ExplosionCase{"Outside", {0, 0, 12}, 0.0f, {0, 0, 0}},
        // Centre inside the ball: full force.
        ExplosionCase{"CentreInsideTheCollider", {0.2f, 0, 0}, 0.0f, {-100, 0, 0}},
        // Lowered by 5 below a centre 5 to the left: pushed along (5, 5, 0).
        ExplosionCase{"UpwardsModifierLifts", {-5, 0, 0}, 5.0f, {55 * 0.70710678f, 55 * 0.70710678f, 0}}),
    [](const ::testing::TestParamInfo<ExplosionCase>& p) { return std::string(p.param.name); });

// [SECTION] forces and settings

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
  struct Row {
    ForceMode mode;
    float expected;  // velocity after one 0.02 s step, mass 2, push 10
  };
  const Row rows[] = {{ForceMode::Force, 0.1f}, {ForceMode::Impulse, 5.0f}, {ForceMode::Acceleration, 0.2f},
                      {ForceMode::VelocityChange, 10.0f}};
  // A solid ball goes through Bullet; a trigger ball is a bolt, moved by the engine, whose mass
  // and inertia Bullet only holds once a force needs them.
  for (bool trigger : {false, true}) {
    ResetWorld();
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(rows); ++i) {
      GameObject* o = Object("Body" + std::to_string(i), {static_cast<float>(i) * 10.0f, 0, 0});
      Sphere(o, 0.5f, trigger);
      Rigidbody* b = Body(o);
      b->SetMass(2.0f);
      b->AddForce({10, 0, 0}, rows[i].mode);
      bodies.push_back(b);
    }
    GameObject* spun = Object("Spun", {0, 10, 0});
    Sphere(spun, 0.5f, trigger);
    Rigidbody* spin = Body(spun);
    spin->SetMass(2.0f);
    spin->angularDrag = 0.0f;
    spin->AddTorque({0, 1, 0}, ForceMode::Impulse);  // a ball's inertia: 0.4 m r^2 = 0.2
    const std::string kind = trigger ? "trigger" : "solid";
    Steps(1);
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_NEAR(bodies[i]->velocity().x, rows[i].expected, 1e-5f) << kind << i;
    EXPECT_NEAR(spin->angularVelocity().y, 5.0f, 1e-3f) << kind;
    // Forces act in one step only.
    Steps(1);
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_NEAR(bodies[i]->velocity().x, rows[i].expected, 1e-5f) << kind << i;
  }
}

TEST_F(PhysicsTest, ForwardDriveFliesAlongTheBodysOwnAxis) {
  // A bolt (trigger ball, moved by the engine) and a solid craft (Bullet's) alike.
  for (bool trigger : {true, false}) {
    ResetWorld();
    GameObject* o = Object("Driven", {0, 0, 0});
    o->transform()->SetRotation(Quat::Euler(0, 90, 0));
    Sphere(o, 0.5f, trigger);
    Rigidbody* body = Body(o, {0, 5, 0});
    body->SetForwardSpeed(10.0f);
    const std::string kind = trigger ? "trigger" : "solid";
    Steps(1);
    EXPECT_EQ(body->velocity(), o->transform()->forward() * 10.0f) << kind;  // the set velocity gave way
    EXPECT_NEAR(o->transform()->position().x, 10.0f * W().time.fixedDeltaTime, 1e-5f) << kind;
    // A turn is followed from the next step on, however it is made: the transform set between
    // steps, the body turned at once, a new speed, or a velocity set and then a step held still.
    o->transform()->SetRotation(Quat::Euler(0, 0, 0));
    Steps(1);
    EXPECT_EQ(body->velocity(), o->transform()->forward() * 10.0f) << kind;
    Steps(1);
    body->MoveRotation(Quat::Euler(0, -90, 0));
    Steps(1);
    EXPECT_EQ(body->velocity(), o->transform()->forward() * 10.0f) << kind;
    body->SetForwardSpeed(20.0f);
    Steps(1);
    EXPECT_EQ(body->velocity(), o->transform()->forward() * 20.0f) << kind;
    body->SetVelocity({0, 0, 3});
    Steps(1);
    EXPECT_EQ(body->velocity(), o->transform()->forward() * 20.0f) << kind;
    // Stopped, it keeps what it is given.
    body->StopForwardDrive();
    body->SetVelocity({1, 0, 0});
    o->transform()->SetRotation(Quat::Euler(0, 45, 0));
    Steps(1);
    EXPECT_EQ(body->velocity(), Vec3(1, 0, 0)) << kind;
  }
}

TEST_F(PhysicsTest, BoltUnderAParentFliesAndMeetsInTheWorld) {
  // The velocity and the path are the world's, whatever the parent's pose: one parent moved off
  // the origin, one also turned.
  for (bool turned : {false, true}) {
    ResetWorld();
    GameObject* carrier = Object("Carrier", {100, 0, 0});
    if (turned) carrier->transform()->SetRotation(Quat::Euler(0, 90, 0));
    GameObject* bolt = Object("Bolt", {0, 0, 0}, carrier);
    Sphere(bolt, 0.5f, true);
    Rigidbody* body = Body(bolt, {0, 0, 300});
    Box(Object("Target", {100, 0, 9}), {1, 1, 1});
    Steps(3);
    EXPECT_NEAR((bolt->transform()->position() - Vec3{100, 0, 18}).Magnitude(), 0.0f, 1e-3f) << turned;
    EXPECT_EQ(body->velocity(), Vec3(0, 0, 300)) << turned;
    EXPECT_EQ(Summary("Target"), "enter:Bolt exit:Bolt") << turned;
  }
}

TEST_F(PhysicsTest, TorqueSpinsAndFreezeRotationHoldsStill) {
  GameObject* a = Object("Spinner", {0, 0, 0});
  Sphere(a, 0.5f);
  Rigidbody* spinner = Body(a);
  spinner->angularDrag = 0.0f;
  GameObject* f = Object("Frozen", {5, 0, 0});
  Sphere(f, 0.5f);
  Rigidbody* frozen = Body(f);
  frozen->freezeRotation = true;
  // A bolt is moved outside Bullet; frozen, it drops a spin it is given and flies straight on.
  GameObject* fb = Object("FrozenBolt", {10, 0, 0});
  Sphere(fb, 0.5f, true);
  Rigidbody* frozenBolt = Body(fb, {0, 0, 100});
  frozenBolt->freezeRotation = true;
  frozenBolt->SetAngularVelocity({0, 3, 0});
  spinner->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
  frozen->AddTorque({0, 2, 0}, ForceMode::VelocityChange);
  Steps(10);
  EXPECT_EQ(frozenBolt->angularVelocity(), Vec3{});
  EXPECT_EQ(fb->transform()->rotation(), Quat{});
  EXPECT_NEAR(fb->transform()->position().z, 20.0f, 1e-3f);
  EXPECT_NEAR(spinner->angularVelocity().y, 2.0f, 1e-4f);
  EXPECT_NEAR(platform::Quat::Angle(a->transform()->rotation(), Quat{}), 2.0f * 0.2f * platform::kRad2Deg, 0.05f);
  EXPECT_EQ(f->transform()->rotation(), Quat{});
}

// A craft flying alone, and the same craft while a crate falls onto a floor far away: the solver,
// busy with the crate, leaves the craft exactly as it is alone, down to the sign of a zero.
TEST_F(PhysicsTest, DistantContactLeavesAFreeBodyBitForBit) {
  auto build = [](World& w, bool crate) {
    GameObject* craft = w.CreateGameObject("Craft");
    craft->transform()->SetPosition({0, 20, 0});
    craft->transform()->SetRotation(Quat::Euler(0, 30, 0));
    Box(craft, {2, 1, 3});
    Body(craft, {3, -0.0f, 1});
    if (crate) {
      GameObject* floor = w.CreateGameObject("Floor");
      floor->transform()->SetPosition({500, -100, 0});
      Box(floor, {50, 1, 50});
      GameObject* box = w.CreateGameObject("Crate");
      box->transform()->SetPosition({500, -98.5f, 0});
      Box(box, {1, 1, 1});
      Body(box, {}, true);
    }
    return craft;
  };
  World alone(1), busy(1);
  GameObject* a = build(alone, false);
  GameObject* b = build(busy, true);
  for (int step = 0; step < 60; ++step) {
    alone.Step(0.02f);
    busy.Step(0.02f);
  }
  ASSERT_NE(busy.Find("Crate")->transform()->position().y, -98.5f);  // it fell and landed: the solver ran
  auto bits = [](GameObject* o) {
    const Vec3 p = o->transform()->position(), v = o->GetComponent<Rigidbody>()->velocity();
    const Quat q = o->transform()->rotation();
    std::array<uint32_t, 10> out{};
    const float values[10] = {p.x, p.y, p.z, v.x, v.y, v.z, q.x, q.y, q.z, q.w};
    std::memcpy(out.data(), values, sizeof values);
    return out;
  };
  EXPECT_EQ(bits(a), bits(b));
  platform::World::SetCurrent(world.get());
}

TEST_F(PhysicsTest, GravityDragAndKinematicSettings) {
  GameObject* falling = Object("Falling", {0, 100, 0});
  Sphere(falling, 0.5f);
  Rigidbody* faller = Body(falling, {}, true);
  GameObject* floating = Object("Floating", {10, 100, 0});
  Sphere(floating, 0.5f);
  Body(floating, {}, false);
  GameObject* dragged = Object("Dragged", {20, 100, 0});
  Sphere(dragged, 0.5f);
  Rigidbody* drag = Body(dragged, {10, 0, 0});
  drag->drag = 1.0f;
  GameObject* bare = Object("Bare", {40, 100, 0});
  Body(bare, {}, true);
  GameObject* kin = Object("Kinematic", {30, 100, 0});
  Sphere(kin, 0.5f);
  Rigidbody* kinematic = Body(kin, {}, true);
  kinematic->SetKinematic(true);
  kinematic->AddForce({100, 0, 0}, ForceMode::VelocityChange);

  Steps(50);  // one second
  EXPECT_NEAR(faller->velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(falling->transform()->position().y, 100.0f - 0.5f * 9.81f * 1.0f, 0.15f);
  EXPECT_EQ(floating->transform()->position(), (Vec3{10, 100, 0}));
  // Each step scales velocity by 1 / (1 + drag dt).
  EXPECT_NEAR(drag->velocity().x, 10.0f * std::pow(1.0f / 1.02f, 50.0f), 1e-3f);
  EXPECT_EQ(kin->transform()->position(), (Vec3{30, 100, 0}));
  EXPECT_NEAR(bare->transform()->position().y, falling->transform()->position().y, 1e-3f);

  // Back to dynamic: gravity takes it.
  kinematic->SetKinematic(false);
  Steps(5);
  EXPECT_LT(kin->transform()->position().y, 100.0f);
}

// [SECTION] transform sync

TEST_F(PhysicsTest, FixedUpdateVelocityAndRotationActInTheSameStep) {
  // A solid craft goes through Bullet's solver, a trigger bolt is moved by the engine itself.
  for (bool trigger : {false, true}) {
    GameObject* craft = Object(trigger ? "Bolt" : "Craft", {trigger ? 10.0f : 0.0f, 0, 0});
    Sphere(craft, 0.5f, trigger);
    Body(craft);
    auto* driver = craft->AddComponent<Driver>();
    driver->velocity = {0, 0, 50};
    driver->rotation = Quat::Euler(0, 90, 0);
    Steps(1);  // start runs, then the fixed update, then the step
    EXPECT_NEAR(craft->transform()->position().z, 1.0f, 1e-5f) << trigger;
    EXPECT_LT(Quat::Angle(craft->transform()->rotation(), driver->rotation), 0.01f) << trigger;
    driver->rotation = Quat::Euler(0, 180, 0);
    Steps(1);
    EXPECT_NEAR(craft->transform()->position().z, 2.0f, 1e-5f) << trigger;
    EXPECT_LT(Quat::Angle(craft->transform()->rotation(), driver->rotation), 0.01f) << trigger;
    world->Destroy(craft);
  }
}

TEST_F(PhysicsTest, ScriptMovesReachTheSimulation) {
  GameObject* ball = Object("Ball", {0, 0, 0});
  Sphere(ball, 0.5f);
  Rigidbody* body = Body(ball, {1, 0, 0});
  Steps(1);
  // Teleport by transform: the body continues from there with its velocity.
  ball->transform()->SetPosition({100, 0, 0});
  Steps(1);
  EXPECT_NEAR(ball->transform()->position().x, 100.02f, 1e-4f);
  EXPECT_NEAR(body->position().x, 100.02f, 1e-4f);
  body->MovePosition({-50, 0, 0});
  EXPECT_EQ(ball->transform()->position(), (Vec3{-50, 0, 0}));
  EXPECT_EQ(world->physics().OverlapSphere({-50, 0, 0}, 0.1f).size(), 1u);
  // The body's pose answers at once after a move between steps, not as the last step left it.
  const Quat turned = Quat::Euler(0, 90, 0);
  body->MoveRotation(turned);
  EXPECT_NEAR(Quat::Angle(body->rotation(), turned), 0.0f, 0.01f);
  EXPECT_EQ(body->position(), (Vec3{-50, 0, 0}));
  Steps(1);
  EXPECT_NEAR(Quat::Angle(body->rotation(), ball->transform()->rotation()), 0.0f, 0.01f);
  EXPECT_NEAR(body->position().x, ball->transform()->position().x, 1e-5f);
  ball->transform()->SetRotation(Quat{});
  Steps(1);
  EXPECT_NEAR(Quat::Angle(body->rotation(), Quat{}), 0.0f, 0.01f);
  body->MovePosition({-50, 0, 0});

  // A static trigger that a script moves onto a resting body reports it.
  GameObject* zone = Object("Zone", {0, 500, 0});
  Sphere(zone, 2.0f, true);
  Steps(2);
  zone->transform()->SetPosition({-50, 0, 0});
  Steps(2);
  EXPECT_EQ(Summary("Zone"), "enter:Ball");
  zone->transform()->SetPosition({0, 500, 0});
  Steps(2);
  EXPECT_EQ(Summary("Zone"), "enter:Ball exit:Ball");
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushes) {
  GameObject* pusher = Object("Pusher", {-2, 0, 0});
  Box(pusher, {1, 1, 1});
  Body(pusher)->SetKinematic(true);
  GameObject* ball = Object("Ball", {0, 0, 0});
  Sphere(ball, 0.5f);
  Body(ball);
  for (int i = 0; i < 40; ++i) {
    pusher->transform()->Translate({0.1f, 0, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 2.0f, 1e-4f);
  EXPECT_GT(ball->transform()->position().x, 2.5f);
  EXPECT_EQ(Summary("Ball").rfind("hit:Pusher", 0), 0u) << Summary("Ball");
}

TEST_F(PhysicsTest, ColliderShapeFollowsFieldsScaleAndParenting) {
  GameObject* probeTarget = Object("Target", {0, 0, 0});
  SphereCollider* sphere = Sphere(probeTarget, 1.0f);
  Steps(1);
  EXPECT_TRUE(world->physics().OverlapSphere({1.5f, 0, 0}, 0.1f).empty());
  sphere->radius = 2.0f;
  Steps(1);
  EXPECT_EQ(world->physics().OverlapSphere({1.5f, 0, 0}, 0.1f).size(), 1u);
  probeTarget->transform()->SetLocalScale({2, 2, 2});
  Steps(1);
  EXPECT_EQ(world->physics().OverlapSphere({3.5f, 0, 0}, 0.1f).size(), 1u);

  // Parented under a moving body, the collider becomes part of it and rides along.
  GameObject* carrier = Object("Carrier", {0, 10, 0});
  Box(carrier, {1, 1, 1});
  Rigidbody* body = Body(carrier, {10, 0, 0});
  probeTarget->transform()->SetParent(carrier->transform(), false);
  probeTarget->transform()->SetLocalPosition({0, 0, 5});
  probeTarget->transform()->SetLocalScale({1, 1, 1});
  Steps(10);
  EXPECT_EQ(sphere->attachedRigidbody(), body);
  Vec3 expected = carrier->transform()->position() + Vec3{0, 0, 5};
  auto hits = world->physics().OverlapSphere(expected + Vec3{1.9f, 0, 0}, 0.05f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0], sphere);
}

// A bolt's sphere is checked against the settings it was built from on every step: a change,
// and a change back to what it was, both take effect in flight.
TEST_F(PhysicsTest, FlyingBoltsSphereFollowsItsFieldsThereAndBack) {
  GameObject* bolt = Object("Bolt", {0, 0, 0});
  SphereCollider* sphere = Sphere(bolt, 0.5f, true);
  Body(bolt, {1, 0, 0});
  Steps(1);
  struct Change {
    const char* what;
    std::function<void(bool there)> set;
    Vec3 probe;  // from the bolt: inside the changed sphere only
  };
  const Change changes[] = {
      {"radius", [&](bool there) { sphere->radius = there ? 2.0f : 0.5f; }, {1.5f, 0, 0}},
      {"center", [&](bool there) { sphere->center = there ? Vec3{0, 3, 0} : Vec3{}; }, {0, 3, 0}},
      {"scale", [&](bool there) { bolt->transform()->SetLocalScale(there ? Vec3{4, 4, 4} : Vec3{1, 1, 1}); },
       {1.8f, 0, 0}},
  };
  auto found = [&](Vec3 probe) {
    return !world->physics().OverlapSphere(bolt->transform()->position() + probe, 0.05f).empty();
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(found(c.probe));
    c.set(true);
    Steps(1);
    EXPECT_TRUE(found(c.probe));
    c.set(false);
    Steps(1);
    EXPECT_FALSE(found(c.probe));
  }
  EXPECT_GT(bolt->transform()->position().x, 0.1f);  // flew all along
}

TEST_F(PhysicsTest, BodyKeepsMovingWhenItsShapeChangesKind) {
  // A trigger-only body is moved outside Bullet; a solid part brings it into Bullet's solver.
  GameObject* craft = Object("Craft", {0, 0, 0});
  Sphere(craft, 0.5f, true);
  Rigidbody* body = Body(craft, {10, 0, 0});
  Steps(5);
  EXPECT_NEAR(craft->transform()->position().x, 1.0f, 1e-4f);
  // A velocity given while it is moved outside Bullet goes with it into the solver and back.
  body->SetVelocity({20, 0, 0});
  BoxCollider* hull = Box(Object("Hull", {0, 0, 0}, craft), {1, 1, 1});
  Steps(5);
  EXPECT_NEAR(craft->transform()->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(body->velocity().x, 20.0f, 1e-4f);
  body->SetVelocity({10, 0, 0});
  hull->SetEnabled(false);
  Steps(5);
  EXPECT_NEAR(craft->transform()->position().x, 4.0f, 1e-4f);
  EXPECT_NEAR(body->velocity().x, 10.0f, 1e-4f);
  EXPECT_EQ(body->position(), craft->transform()->position());
}

TEST_F(PhysicsTest, LightBodyPicksUpItsCollidersChangesAtTheNextStep) {
  // Bolts are synced and moved in a pass of their own; a field changed by a script still counts.
  Box(Object("Target", {3, 0, 0}), {1, 1, 1});
  GameObject* bolt = Object("Bolt", {0, 0, 0});
  SphereCollider* tip = Sphere(bolt, 0.5f, true);
  Body(bolt);
  Steps(2);
  EXPECT_EQ(Summary("Target"), "");
  tip->radius = 2.6f;
  Steps(1);
  EXPECT_EQ(Summary("Target"), "enter:Bolt");

  // Two spheres on one object, one grown; then, clear of the gate, one turned solid, which hands
  // the body to the solver: it keeps its velocity and the grown sphere stays on it.
  GameObject* pair = Object("Pair", {0, 10, 0});
  Sphere(pair, 0.2f, true);
  SphereCollider* second = Sphere(pair, 0.2f, true);
  Rigidbody* body = Body(pair, {10, 0, 0});
  Box(Object("Gate", {1.5f, 10, 0}), {0.2f, 4, 4});
  Steps(1);
  second->radius = 1.4f;
  Steps(1);
  EXPECT_EQ(Summary("Gate"), "enter:Pair");
  world->Destroy(world->Find("Gate"));
  Steps(1);
  second->isTrigger = false;
  Steps(5);
  EXPECT_NEAR(body->velocity().x, 10.0f, 1e-4f);
  EXPECT_NEAR(pair->transform()->position().x, 1.6f, 1e-4f);
  ASSERT_EQ(world->physics().OverlapSphere(pair->transform()->position() + Vec3{0, 1.3f, 0}, 0.05f).size(), 1u);
}

TEST_F(PhysicsTest, FreeBodiesMoveTheSameWithOrWithoutSomethingToSolve) {
  // Steps with nothing touching skip the solver; a distant pair in contact brings it back. The
  // free bodies must move the same either way, spinning and pushed.
  auto run = [this](bool contactElsewhere) {
    ResetWorld();
    if (contactElsewhere) {
      Box(Object("Floor", {500, -1, 0}), {20, 1, 20});
      Box(Object("Crate", {500, -0.1f, 0}), {1, 1, 1});  // sunk 0.1 into the floor
      Body(W().Find("Crate"));
    }
    GameObject* a = Object("A", {0, 0, 0});
    Box(a, {1, 1, 1});
    Rigidbody* ra = Body(a, {5, 1, 0});
    ra->SetAngularVelocity({0, 2, 0});
    GameObject* b = Object("B", {0, 20, 0});
    Box(b, {1, 1, 1});
    Rigidbody* rb = Body(b, {0, 0, 3});
    rb->drag = 0.5f;
    for (int i = 0; i < 25; ++i) {
      ra->AddForce({0, 0, 4});
      Steps(1);
    }
    if (contactElsewhere) {
      EXPECT_GT(W().Find("Crate")->transform()->position().y, -0.05f);  // pushed out of the floor
    }
    return std::vector<float>{a->transform()->position().x, a->transform()->position().z, a->transform()->rotation().y,
                              ra->velocity().z, b->transform()->position().z, rb->velocity().z};
  };
  std::vector<float> alone = run(false);
  std::vector<float> beside = run(true);
  ASSERT_EQ(alone.size(), beside.size());
  for (size_t i = 0; i < alone.size(); ++i) EXPECT_EQ(alone[i], beside[i]) << i;
  EXPECT_GT(alone[3], 0.5f);  // the force acted
}

TEST_F(PhysicsTest, SolidsAndStaticsAmongManyBoltsAreEachStepped) {
  // The step's passes over solid bodies and unfused shapes skip the bolts between them in runs:
  // every solid must still fly, take a script's move, and every static follow its transform,
  // wherever it falls among the bolts. 's' a solid box, 'b' a bolt, 'c' a static box.
  const std::string bolts8(8, 'b');
  const std::vector<std::pair<const char*, std::string>> layouts = {
      {"a solid alone", "s"},
      {"solids only", "ssssssssss"},
      {"last of the first eight", "bbbbbbbs"},
      {"just past the first eight", bolts8 + "s"},
      {"first, and after long runs", "s" + bolts8 + "bbbbbbbs" + bolts8 + "bbbbbbbbbs"},
      {"in a short tail", bolts8 + bolts8 + "bbs"},
      {"two together after a run", bolts8 + "bbbbbss" + bolts8},
      {"eight bolts apart", "s" + bolts8 + "s" + bolts8 + "s" + bolts8},
      {"statics between fused shapes", "c" + bolts8 + "bbbbbbbc" + bolts8 + "bsc" + bolts8 + "bbbbc"},
  };
  for (const auto& [name, layout] : layouts) {
    SCOPED_TRACE(name);
    ResetWorld();
    W().physics().lightBodiesMeet = false;
    std::vector<GameObject*> solids, statics;
    for (size_t i = 0; i < layout.size(); ++i) {
      const float x = static_cast<float>(i) * 10.0f;
      GameObject* o = Object(std::string(1, layout[i]) + std::to_string(i), {x, 0, 0});
      if (layout[i] == 'b') {
        o->transform()->SetPosition({x, 100, 0});
        Sphere(o, 0.2f, true);
        Body(o, {0, 0, 50});
      } else if (layout[i] == 's') {
        Box(o, {2, 2, 2});
        Body(o, {0, 1, 0});
        solids.push_back(o);
      } else {
        o->transform()->SetPosition({x, -100, 0});
        Box(o, {2, 2, 2});
        statics.push_back(o);
      }
    }
    Steps(1);
    for (GameObject* o : solids) EXPECT_NEAR(o->transform()->position().y, 0.02f, 1e-5f) << o->name();
    for (GameObject* o : solids) o->transform()->SetPosition({o->transform()->position().x, 50, 0});
    for (GameObject* o : statics) o->transform()->SetPosition({o->transform()->position().x, -200, 0});
    Steps(1);
    for (GameObject* o : solids) EXPECT_NEAR(o->transform()->position().y, 50.02f, 1e-4f) << o->name();
    for (GameObject* o : statics) {
      const std::vector<Collider*> found = W().physics().OverlapSphere(o->transform()->position(), 0.5f);
      EXPECT_EQ(found.size(), 1u) << o->name();
    }
  }
}

TEST_F(PhysicsTest, BodyThatDoesNotSpinKeepsTheRotationItWasGiven) {
  // A craft's flight model sets its rotation every step and reads it back the next. Bullet keeps
  // rotation as a matrix; taking it through a quaternion and back would move it by a rounding
  // step each time. A pair in contact elsewhere sends the world through the solver.
  for (bool contactElsewhere : {false, true}) {
    ResetWorld();
    if (contactElsewhere) {
      Box(Object("Floor", {500, -1, 0}), {20, 1, 20});
      Box(Object("Crate", {500, -0.1f, 0}), {1, 1, 1});
      Body(W().Find("Crate"));
    }
    GameObject* craft = Object("Craft", {0, 0, 0});
    Box(craft, {6, 2, 8});
    Rigidbody* body = Body(craft, {0, 0, 40});
    GameObject* spinner = Object("Spinner", {0, 50, 0});
    Box(spinner, {1, 1, 1});
    Body(spinner)->SetAngularVelocity({0, 2, 0});
    const Quat spinnerStart = spinner->transform()->rotation();
    for (int i = 0; i < 30; ++i) {
      body->MoveRotation(Quat::Euler(17.3f + static_cast<float>(i), 41.9f, -8.2f * static_cast<float>(i)));
      const Quat given = craft->transform()->rotation();  // as the transform holds it
      Steps(1);
      ASSERT_EQ(body->rotation(), given) << "step " << i << (contactElsewhere ? " beside a contact" : "");
      ASSERT_EQ(craft->transform()->rotation(), given) << "step " << i;
    }
    EXPECT_NEAR(craft->transform()->position().z, 40.0f * 30 * W().time.fixedDeltaTime, 1e-3f);
    EXPECT_LT(Quat::Dot(spinner->transform()->rotation(), spinnerStart), 0.99f);  // spinning bodies still turn
  }
}

TEST_F(PhysicsTest, TeleportedAndScriptTurnedBodiesTakeTheSameBulletPose) {
  // A teleport builds Bullet's pose its own way: a box turned by MoveRotation must sit in Bullet
  // bit for bit as one whose script sets the same rotation on its transform. A slanted ray
  // through each box reads its matrix, every entry of which moves the hit.
  World other(1);
  auto craft = [](World& w) {
    GameObject* o = w.CreateGameObject("Craft");
    o->AddComponent<BoxCollider>()->size = {6, 2, 8};
    o->AddComponent<Rigidbody>()->SetUseGravity(false);
    return o;
  };
  GameObject* moved = craft(*world);
  GameObject* scripted = craft(other);
  Rigidbody* body = moved->GetComponent<Rigidbody>();
  world->Step(0.02f);
  other.Step(0.02f);
  for (int i = 0; i < 200; ++i) {
    const Quat q = world->random.Rotation();
    body->MoveRotation(q);
    scripted->transform()->SetRotation(q);
    world->Step(0.02f);
    other.Step(0.02f);
    const Vec3 from{world->random.Range(-0.5f, 0.5f), 30.0f, world->random.Range(-0.5f, 0.5f)};
    const Vec3 dir = Vec3{world->random.Range(-0.01f, 0.01f), -1.0f, world->random.Range(-0.01f, 0.01f)}.Normalized();
    platform::RaycastHit a, b;
    ASSERT_TRUE(world->physics().Raycast(from, dir, 100.0f, &a)) << "step " << i;
    ASSERT_TRUE(other.physics().Raycast(from, dir, 100.0f, &b)) << "step " << i;
    const float da = a.distance, db = b.distance;
    ASSERT_EQ(std::memcmp(&da, &db, sizeof da), 0) << "step " << i << ": " << da << " vs " << db;
    ASSERT_EQ(a.normal, b.normal) << "step " << i;
  }
  platform::World::SetCurrent(world.get());
}

TEST_F(PhysicsTest, SpinningBodyStoppedByAContactMovesAsTheSolverLeftIt) {
  // A box flying at a wall while it spins about its line of flight: the step that meets the wall
  // must move it with the velocity the contact left, not the one it came in with.
  const float dt = W().time.fixedDeltaTime;
  Box(Object("Wall", {12, 0, 0}), {4, 20, 20});  // face at x = 10
  GameObject* box = Object("Box", {10.0f - 0.5f + 0.01f - 9 * 50.0f * dt, 0, 0});  // 0.01 in after 9 steps
  Box(box, {1, 1, 1});
  Rigidbody* body = Body(box, {50, 0, 0});
  body->SetAngularVelocity({1, 0, 0});
  float deepest = 0.0f;
  for (int i = 0; i < 15; ++i) {
    Steps(1);
    deepest = std::max(deepest, box->transform()->position().x + 0.5f - 10.0f);
  }
  EXPECT_LT(deepest, 0.1f);
  EXPECT_LT(body->velocity().x, 1.0f);
  EXPECT_NE(body->angularVelocity().x, 0.0f);  // the wall's friction slows the spin but leaves some
}

TEST_F(PhysicsTest, BodyTurnedByTheStepTakesTorqueAboutItsNewAxes) {
  // A long box spun a quarter turn about y by its own angular velocity: torque about x now acts
  // about its long axis, the one that is easy to turn.
  GameObject* o = Object("Rod", {0, 0, 0});
  Box(o, {1, 1, 4});
  Rigidbody* rod = Body(o);
  rod->angularDrag = 0.0f;
  const float quarterPerSecond = 0.5f * 3.14159265f;
  rod->SetAngularVelocity({0, quarterPerSecond, 0});
  Steps(50);
  ASSERT_NEAR(std::fabs(Quat::Dot(o->transform()->rotation(), Quat::Euler(0, 90, 0))), 1.0f, 1e-4f);
  rod->SetAngularVelocity({});
  rod->AddTorque({1, 0, 0}, ForceMode::Impulse);
  Steps(1);
  // Unit mass: the moment about the long axis is (1 + 1) / 12, about a short one (1 + 16) / 12.
  EXPECT_NEAR(rod->angularVelocity().x, 6.0f, 0.1f);
}

TEST_F(PhysicsTest, BodyTurnedWhileOthersAreSolvedMeetsAWallAsIfAlone) {
  // A rod a script turns every step, then flies on and strikes a wall off its centre. A crate
  // resting elsewhere keeps the solver busy throughout without touching the rod, and a zero
  // torque after the last turn makes the world work the rod's inertia out at once: either way
  // the spin the wall gives must read the inertia of that last turn, the same bits as alone.
  auto run = [this](bool contactElsewhere, bool nudged) {
    ResetWorld();
    if (contactElsewhere) {
      Box(Object("Floor", {500, -1, 0}), {20, 1, 20});
      Box(Object("Crate", {500, 0.5f, 0}), {1, 1, 1});
      Body(W().Find("Crate"), {}, true);  // resting on the floor under gravity
    }
    Box(Object("Wall", {20, 0, 0}), {4, 40, 40});  // face at x = 18
    GameObject* o = Object("Rod", {0, 0.7f, 0.3f});
    Box(o, {1, 1, 4});
    Rigidbody* rod = Body(o, {30, 0, 0});
    bool turning = true;
    for (int i = 0; i < 40; ++i) {
      const float f = static_cast<float>(i);
      if (turning && o->transform()->position().x < 13.0f) {
        rod->MoveRotation(Quat::Euler(13.0f * f, 7.0f + 11.0f * f, -5.0f * f));
      } else if (turning) {
        turning = false;
        if (nudged) rod->AddTorque({}, ForceMode::Impulse);
      }
      Steps(1);
    }
    const Vec3 p = o->transform()->position(), w = rod->angularVelocity(), v = rod->velocity();
    const Quat q = o->transform()->rotation();
    return std::vector<float>{p.x, p.y, p.z, q.x, q.y, q.z, q.w, w.x, w.y, w.z, v.x, v.y, v.z};
  };
  const std::vector<float> alone = run(false, false);
  EXPECT_LT(alone[10], 20.0f);                                                          // the wall stopped it
  EXPECT_GT(std::fabs(alone[7]) + std::fabs(alone[8]) + std::fabs(alone[9]), 0.1f);  // and set it spinning
  for (auto [contactElsewhere, nudged] : {std::pair{true, false}, std::pair{false, true}}) {
    const std::vector<float> other = run(contactElsewhere, nudged);
    ASSERT_EQ(alone.size(), other.size());
    for (size_t i = 0; i < alone.size(); ++i)
      EXPECT_EQ(alone[i], other[i]) << i << (contactElsewhere ? " beside a contact" : " nudged");
  }
}

// [SECTION] queries

TEST_F(PhysicsTest, OverlapSphereFindsSolidsTriggersAndChildParts) {
  GameObject* zone = Object("Zone", {0, 0, 0});
  Collider* zoneCollider = Box(zone, {100, 100, 100}, true);
  GameObject* ship = Object("Ship", {5, 0, 0});
  Body(ship);
  Collider* hull = Box(ship, {1, 1, 1});
  Collider* wing = Box(Object("Wing", {0, 0, 3}, ship), {1, 1, 1});
  GameObject* rock = Object("Rock", {-5, 0, 0});
  Collider* rockCollider = Sphere(rock, 1.0f);
  Sphere(Object("FarRock", {30, 0, 0}), 1.0f);
  GameObject* off = Object("Off", {-5, 0, 1});
  Sphere(off, 1.0f)->SetEnabled(false);
  GameObject* bolt = Object("Bolt", {0, -8, 0});
  Collider* boltCollider = Sphere(bolt, 0.2f, true);
  Body(bolt);
  Steps(1);

  auto sorted = [](std::vector<Collider*> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(world->physics().OverlapSphere({0, 0, 0}, 4.6f)), sorted({zoneCollider, hull, rockCollider}));
  EXPECT_EQ(sorted(world->physics().OverlapSphere({0, -7, 0}, 1.0f)), sorted({zoneCollider, boltCollider}));
  EXPECT_EQ(sorted(world->physics().OverlapSphere({0, 0, 1}, 5.0f)), sorted({zoneCollider, hull, wing, rockCollider}));
  EXPECT_EQ(sorted(world->physics().OverlapSphere({-5, 0, 0}, 0.0f)), sorted({zoneCollider, rockCollider}));
  EXPECT_EQ(world->physics().OverlapSphere({0, 0, 80}, 10.0f), (std::vector<Collider*>{}));
  EXPECT_EQ(wing->attachedRigidbody(), ship->GetComponent<Rigidbody>());
  EXPECT_EQ(rockCollider->attachedRigidbody(), nullptr);
}

TEST_F(PhysicsTest, RaycastHitsTheFirstSolid) {
  Box(Object("Zone", {0, 0, 5}), {4, 4, 4}, true);
  Collider* nearWall = Box(Object("NearWall", {0, 0, 10}), {4, 4, 1});
  Box(Object("FarWall", {0, 0, 20}), {4, 4, 1});
  GameObject* ship = Object("Ship", {0, 5, 15});
  Body(ship);
  Collider* wing = Box(Object("Wing", {0, -5, 0}, ship), {1, 1, 1});
  Steps(1);

  platform::RaycastHit hit;
  ASSERT_TRUE(world->physics().Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, &hit));
  EXPECT_EQ(hit.collider, nearWall);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  EXPECT_FALSE(world->physics().Raycast({0, 0, 0}, {0, 0, 1}, 9.0f));
  ASSERT_TRUE(world->physics().Raycast({0, 0, 12}, {0, 0, 1}, 100.0f, &hit));
  EXPECT_EQ(hit.collider, wing);
  EXPECT_FALSE(world->physics().Raycast({0, 0, 0}, {0, 0, -1}, 100.0f));
}

// [SECTION] time and determinism

TEST_F(PhysicsTest, TimeScaleZeroFreezesTheSimulation) {
  GameObject* ball = Object("Ball", {0, 10, 0});
  Sphere(ball, 0.5f);
  Body(ball, {3, 0, 0}, true);
  Box(Object("Zone", {0, -20, 0}), {50, 1, 50}, true);
  Frames(10);
  Vec3 before = ball->transform()->position();
  world->time.timeScale = 0.0f;
  Frames(120);
  EXPECT_EQ(ball->transform()->position(), before);
  EXPECT_EQ(Summary("Zone"), "");
  world->time.timeScale = 1.0f;
  Frames(10);
  EXPECT_NE(ball->transform()->position(), before);
}

// Built as templates are: every component awakes once the whole pile stands.
void BuildPile(World& w) {
  World::BuildScope scope(w);
  GameObject* ground = w.CreateGameObject("Ground");
  ground->AddComponent<BoxCollider>()->size = {60, 1, 60};
  for (int i = 0; i < 60; ++i) {
    GameObject* o = w.CreateGameObject("Piece" + std::to_string(i));
    float x = w.random.Range(-8.0f, 8.0f), y = w.random.Range(2.0f, 20.0f), z = w.random.Range(-8.0f, 8.0f);
    o->transform()->SetPosition({x, y, z});
    o->transform()->SetRotation(w.random.Rotation());
    if (i % 3 == 0) {
      o->AddComponent<SphereCollider>()->radius = w.random.Range(0.3f, 1.0f);
    } else {
      o->AddComponent<BoxCollider>()->size = {1, 0.5f, 2};
      GameObject* part = w.CreateGameObject("Part", o->transform());
      part->transform()->SetLocalPosition({0, 0, 1.5f});
      part->AddComponent<CapsuleCollider>()->direction = 2;
    }
    auto* body = o->AddComponent<Rigidbody>();
    body->SetMass(w.random.Range(0.5f, 3.0f));
    body->SetVelocity(w.random.InsideUnitSphere() * 5.0f);
  }
  // Bolts through the pile, moved outside Bullet's solver.
  for (int i = 0; i < 40; ++i) {
    GameObject* o = w.CreateGameObject("Bolt" + std::to_string(i));
    o->transform()->SetPosition({w.random.Range(-8.0f, 8.0f), w.random.Range(1.0f, 10.0f), -40.0f});
    auto* c = o->AddComponent<SphereCollider>();
    c->radius = 0.1f;
    c->isTrigger = true;
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(i % 2 == 0);
    body->SetVelocity(Vec3{w.random.Range(-1.0f, 1.0f), 0, 1} * 200.0f);
    body->AddTorque(w.random.InsideUnitSphere(), ForceMode::VelocityChange);
  }
}

TEST_F(PhysicsTest, SameSceneAndSeedGiveTheSameMotion) {
  World other(1);
  BuildPile(*world);
  BuildPile(other);
  std::vector<GameObject*> a, b;
  for (GameObject* o : world->objects())
    if (o->GetComponent<Rigidbody>()) a.push_back(o);
  for (GameObject* o : other.objects())
    if (o->GetComponent<Rigidbody>()) b.push_back(o);
  ASSERT_EQ(a.size(), 100u);
  ASSERT_EQ(b.size(), a.size());
  bool moved = false;
  for (int step = 0; step < 200; ++step) {
    world->Step(0.02f);
    other.Step(0.02f);
    for (size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i]->transform()->position(), b[i]->transform()->position()) << "step " << step << " body " << i;
      ASSERT_EQ(a[i]->transform()->rotation(), b[i]->transform()->rotation()) << "step " << step << " body " << i;
    }
  }
  for (GameObject* o : a) moved = moved || o->transform()->position().y < 1.5f;
  EXPECT_TRUE(moved);
  platform::World::SetCurrent(world.get());
}

}  // namespace

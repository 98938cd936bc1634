/*
 * Checks which target the bot shoots at in space missions, from single decisions up to whole
 * flights. Scenes of bare named objects are handed to the space objective, and the goal it returns
 * is compared with a table. Loaded missions are searched for counted targets buried in solid
 * colliders, and instantiated ships are hit by different shooters to see which parts die. Finally
 * BotPilot flies two missions until victory. The mission kind and the pass counter are statics of
 * GameManagerState, so they outlive a world.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/damage_manager.h"
#include "content/bot/bot_pilot.h"
#include "content/bot/objectives.h"
#include "flight_fixture.h"
#include "missions/game_manager.h"
#include "missions/mission_state.h"
#include "piloting/flight_system.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/transform.h"
#include "support/world_fixture.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using G = sortie::GameManagerState;

// [SECTION] objective choice

/// A small scene: a named object at a position, under a parent or at the root.
class SpaceChoice : public testing_support::WorldTest {
 public:
  // The statics are cleared on both sides of a test, because Chosen leaves its kind in
  // G::target_type and a later test in the same process would start with it.
  SpaceChoice() { flight_test::ResetStatics(); }
  ~SpaceChoice() override { flight_test::ResetStatics(); }

  // Positions are scene coordinates even for children: Ship and Bridge add their own place to each
  // part's offset. Put adds no components, so callers attach what a scene needs.
  GameObject* Put(const std::string& name, Vec3 at, GameObject* parent = nullptr, const char* tag = nullptr) {
    GameObject* o = world->CreateGameObject(name, parent ? parent->transform() : nullptr);
    o->transform()->SetPosition(at);
    if (tag) o->SetTag(tag);
    return o;
  }
  /// The name of what the space objective of this kind shoots first.
  std::string Chosen(int kind) {
    // The kind is written before the factory runs, so SpaceObjectiveFor and Next both see it. With
    // the pilot at the origin, a target's distance is the length of its position.
    G::target_type = kind;
    GameObject* player = Put("Korvane", {0, 0, 0}, nullptr, "User");
    std::unique_ptr<content::bot::Objective> objective = content::bot::SpaceObjectiveFor(*world);
    const content::bot::Goal g = objective->Next(*world, *player);
    return g.target ? g.target->name() : "";
  }
};

class SpaceChoiceTable : public SpaceChoice {
 public:
  // With the ship at z 800, the nearer generator is about 507 from the pilot and the reactor about
  // 801, so distance alone would pick the generator. The bubble is the only difference between the
  // scene that expects a generator and the one that expects the reactor for the same kind.
  GameObject* Ship(Vec3 at, bool bubble) {
    GameObject* root = Put("ravager", at, nullptr, "BigShip");
    Put("Solar reactor(Clone)", at + Vec3{0, 40, 0}, root);
    if (bubble) Put("Shield bubble", at + Vec3{0, 40, 0}, root);
    Put("Deflector-Shield(Clone)", at + Vec3{-60, 60, -300}, root, "Enemy");
    Put("Deflector-Shield(Clone)", at + Vec3{60, 60, 300}, root, "Enemy");
    for (float x : {-70.0f, 70.0f}) Put("Pyrelance(Clone)", at + Vec3{x, 30, 0}, root, "Enemy");
    return root;
  }
  // With the root at z 600, the engine lies only 100 from the pilot, the bridge about 614 and the
  // generator about 1014. A shelled bridge therefore has to send the bot past nearer parts to the
  // generator. The shells hang under the bridge, not under the root.
  GameObject* Bridge(Vec3 at, bool shells, bool lasersShown) {
    GameObject* root = Put("superRV", at, nullptr, "BigShip");
    GameObject* bridge = Put("Bridge(Clone)", at + Vec3{0, 130, 0}, root, "Enemy");
    if (shells) Put("Bridge shield 2", at + Vec3{0, 130, 0}, bridge, "Scene");
    Put("Deflector-Shield(Clone)", at + Vec3{-150, 70, 400}, root, "Enemy");
    Put("Energy Tank(Clone)", at + Vec3{110, 50, 180}, root, "Enemy");
    Put("Engine(Clone)", at + Vec3{0, 0, -700}, root, "Enemy");
    // The laser exists in both variants and is merely inactive when hidden, unlike a destroyed
    // one.
    Put("Dual-Laser(Clone)", at + Vec3{50, 120, 0}, root, "Enemy")->SetActive(lasersShown);
    return root;
  }
  // The table test runs no frames, so a fighter keeps its place and heading. The default +z points
  // away from a pilot at the origin when the fighter is ahead.
  void Fighter(Vec3 at, const char* name = "Drekk Fighter(Clone)", Vec3 heading = {0, 0, 1}) {
    GameObject* f = Put(name, at, nullptr, "Enemy");
    f->transform()->SetRotation(platform::Quat::LookRotation(heading));
    f->AddComponent<sortie::FlightSystem>();
  }
};

TEST_F(SpaceChoiceTable, EachKindGoesForWhatItsMissionCountsAndWhatOpensTheWay) {
  struct Case {
    const char* what;
    int kind;
    std::function<void(SpaceChoiceTable&)> scene;
    const char* chosen;
  };
  const Case cases[] = {
      {"generators before a shielded reactor", G::TARGET_RAV,
       [](SpaceChoiceTable& s) { s.Ship({0, 0, 800}, true); }, "Deflector-Shield(Clone)"},
      {"the reactor once its bubble is down", G::TARGET_RAV,
       [](SpaceChoiceTable& s) { s.Ship({0, 0, 800}, false); }, "Solar reactor(Clone)"},
      {"the generators themselves count", G::TARGET_SSHIELD,
       [](SpaceChoiceTable& s) { s.Ship({0, 0, 800}, false); }, "Deflector-Shield(Clone)"},
      {"turrets", G::TARGET_PYREL, [](SpaceChoiceTable& s) { s.Ship({0, 0, 800}, true); }, "Pyrelance(Clone)"},
      {"generators before a shelled bridge", G::TARGET_ERV,
       [](SpaceChoiceTable& s) { s.Bridge({0, 0, 600}, true, false); }, "Deflector-Shield(Clone)"},
      {"the bridge once its shells are gone", G::TARGET_ERV,
       [](SpaceChoiceTable& s) { s.Bridge({0, 0, 600}, false, false); }, "Bridge(Clone)"},
      {"energy tanks", G::TARGET_ETANK, [](SpaceChoiceTable& s) { s.Bridge({0, 0, 600}, true, false); },
       "Energy Tank(Clone)"},
      {"engines", G::TARGET_ENGINE, [](SpaceChoiceTable& s) { s.Bridge({0, 0, 600}, true, false); }, "Engine(Clone)"},
      {"a shown dual laser", G::TARGET_DUALLASER, [](SpaceChoiceTable& s) { s.Bridge({0, 0, 600}, true, true); },
       "Dual-Laser(Clone)"},
      {"generators while the last dual lasers are hidden", G::TARGET_DUALLASER,
       [](SpaceChoiceTable& s) { s.Bridge({0, 0, 600}, true, false); }, "Deflector-Shield(Clone)"},
      {"the control ship's reactor before its nearer engines", G::TARGET_ENGINE,
       [](SpaceChoiceTable& s) {
         // The reactor is at 1100 and the engine at 300, so the reactor wins against distance
         // although the kind names engines.
         GameObject* root = s.Put("AutomekController", {0, 0, 900}, nullptr, "BigShip");
         s.Put("Engine(Clone)", {0, 0, 300}, root, "Enemy");
         s.Put("Reactor(Clone)", {0, 0, 1100}, root, "Enemy");
       },
       "Reactor(Clone)"},
      {"radars when there is no reactor", G::TARGET_RADAR,
       [](SpaceChoiceTable& s) {
         GameObject* root = s.Put("AutomekController", {0, 0, 900}, nullptr, "BigShip");
         s.Put("Radar(Clone)", {0, 200, 900}, root, "Enemy");
         s.Put("Engine(Clone)", {0, 0, 300}, root, "Enemy");
       },
       "Radar(Clone)"},
      {"a dogfight takes a turret nearby over a fighter that has flown far off", G::TARGET_DREKK,
       [](SpaceChoiceTable& s) {
         // The fighter is 9000 away and the turret about 1422, so the turret is chosen. In the
         // next row the fighter is at 2000, still farther than the turret, yet it wins: its reach
         // ends between those two distances.
         s.Fighter({0, 0, 9000});
         GameObject* city = s.Put("CloudCity", {0, -300, 1400});
         s.Put("Pyrelance(Clone)", {0, -250, 1400}, city, "Enemy");
       },
       "Pyrelance(Clone)"},
      {"and still a fighter in reach over the turret", G::TARGET_DREKK,
       [](SpaceChoiceTable& s) {
         s.Fighter({0, 0, 2000});
         GameObject* city = s.Put("CloudCity", {0, -300, 1400});
         s.Put("Pyrelance(Clone)", {0, -250, 1400}, city, "Enemy");
       },
       "Drekk Fighter(Clone)"},
      {"a shuttle over a nearer fighter", G::TARGET_SHUTTLE,
       [](SpaceChoiceTable& s) {
         s.Fighter({0, 0, 100});
         s.Put("Shuttle(Clone)", {0, 0, 1500}, nullptr, "Enemy");
       },
       "Shuttle(Clone)"},
      {"docked fighters", G::TARGET_DOCKDREKK,
       [](SpaceChoiceTable& s) {
         s.Fighter({0, 0, 100});
         GameObject* dock = s.Put("DockDrekk", {0, 0, 900});
         s.Put("Laser_Tower(Clone)", {0, 40, 900}, dock, "Enemy");
         s.Put("Docked Drekk", {40, 16, 900}, dock, "Enemy");
       },
       "Docked Drekk"},
      {"the tower of the same dock", G::TARGET_TOWER,
       [](SpaceChoiceTable& s) {
         GameObject* dock = s.Put("DockDrekk", {0, 0, 900});
         s.Put("Docked Drekk", {40, 16, 700}, dock, "Enemy");
         s.Put("Laser_Tower(Clone)", {0, 40, 900}, dock, "Enemy");
       },
       "Laser_Tower(Clone)"},
      {"cannons", G::TARGET_CANON,
       [](SpaceChoiceTable& s) {
         s.Fighter({0, 0, 100});
         s.Put("Cannon(Clone)", {0, 0, 1000}, s.Put("Canon", {0, 0, 1000}), "Enemy");
       },
       "Cannon(Clone)"},
      {"the nearest fighter when every kill counts", G::TARGET_DREKK,
       [](SpaceChoiceTable& s) {
         s.Ship({0, 0, 600}, true);
         s.Fighter({0, 0, 300});
         s.Fighter({0, 0, -500});
       },
       "Drekk Fighter(Clone)"},
      {"a fighter flying away over a nearer one flying at the pilot", G::TARGET_DREKK,
       [](SpaceChoiceTable& s) {
         // The bomber faces -z, straight at the pilot. At 400 against 480 the heading outweighs
         // the distance; in the next row, at 150 against 500, the distance outweighs the heading.
         s.Fighter({0, 0, 400}, "Drekk Bomber(Clone)", {0, 0, -1});
         s.Fighter({0, 0, 480}, "Drekk Interceptor(Clone)", {0, 0, 1});
       },
       "Drekk Interceptor(Clone)"},
      {"but not over one much nearer", G::TARGET_DREKK,
       [](SpaceChoiceTable& s) {
         s.Fighter({0, 0, 150}, "Drekk Bomber(Clone)", {0, 0, -1});
         s.Fighter({0, 0, 500}, "Drekk Interceptor(Clone)", {0, 0, 1});
       },
       "Drekk Bomber(Clone)"},
      {"fighters when nothing counted is left", G::TARGET_CORESHIP,
       [](SpaceChoiceTable& s) { s.Fighter({100, 0, 300}); }, "Drekk Fighter(Clone)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The list is copied so that the loop does not depend on the live one during destruction.
    // Flushing removes the last row's ships and pilot, which could otherwise be chosen in the next
    // scene.
    for (GameObject* o : std::vector<GameObject*>(world->objects().begin(), world->objects().end())) world->Destroy(o);
    world->FlushDestroys();
    c.scene(*this);
    EXPECT_EQ(Chosen(c.kind), c.chosen);
  }
}

TEST_F(SpaceChoiceTable, FarPartsAreApproachedFromOutsideTheirShip) {
  // The generators lie at z 2700 and 3300, each about 312 from the ship's centre, so the waypoint
  // has to be more than about 412 from that centre to pass.
  GameObject* ship = Ship({0, 0, 3000}, true);
  G::target_type = G::TARGET_SSHIELD;
  GameObject* player = Put("Korvane", {0, 0, 0}, nullptr, "User");
  auto objective = content::bot::SpaceObjectiveFor(*world);
  const content::bot::Goal g = objective->Next(*world, *player);
  ASSERT_TRUE(g.target);
  ASSERT_TRUE(g.waypoint);
  const Vec3 part = g.target->transform()->position();
  const Vec3 centre = ship->transform()->position();
  // The waypoint lies beyond the part as seen from the ship's centre, not inside the hull.
  EXPECT_GT(Vec3::Distance(*g.waypoint, centre), Vec3::Distance(part, centre) + 100.0f);
  EXPECT_EQ(g.throttle, 1);
}

// [SECTION] mission content

/// Whether the director counts a destroyed object of this name in the loaded mission.
bool Counts(sortie::GameManager& director, const std::string& name) {
  // The director is asked by trial: a kill worth 0 points is reported and the counter is watched
  // for a change in either direction. Only the counter is put back, so anything else AddScore does
  // stays done.
  const int before = G::game_pass_cnt;
  G::game_pass_cnt = 50;
  director.AddScore(0, name);
  const bool moved = G::game_pass_cnt != 50;
  G::game_pass_cnt = before;
  return moved;
}

struct MissionCase {
  int campaign;
  int mission;
};

class SpaceMissionTargets : public flight_test::FlightTest, public ::testing::WithParamInterface<MissionCase> {};

/// Every object a space mission counts stands in the open: no solid collider of another object
/// encloses it, so the player's bolts can reach it.
TEST_P(SpaceMissionTargets, CountedTargetsStandInTheOpen) {
  const MissionCase c = GetParam();
  Load(c.campaign, 0, c.mission);
  Frames(1);
  auto* director = world->FindObjectOfType<sortie::GameManager>();
  ASSERT_TRUE(director);
  int counted = 0;
  std::vector<GameObject*> all(world->objects().begin(), world->objects().end());
  for (GameObject* o : all) {
    if (!o->activeInHierarchy() || o->destroyRequested() || !o->GetComponent<sortie::DamageManager>()) continue;
    // Counts comes last because it reports a kill to the director; the earlier checks spare the
    // player and objects without a DamageManager that call.
    if (o->tag() == "User" || !Counts(*director, o->name())) continue;
    ++counted;
    const Vec3 at = o->transform()->position();
    for (platform::Collider* col : world->physics().OverlapSphere(at, 0.5f)) {
      GameObject* other = col->gameObject();
      // An object's own colliders and those of its children may surround its centre. A parent's
      // collider is not exempt, so a part sunk into its ship's hull is reported.
      if (col->isTrigger || other == o || other->transform()->IsChildOf(o->transform())) continue;
      if (other->GetComponent<sortie::FlightSystem>()) continue;
      ADD_FAILURE() << o->name() << " at (" << at.x << ", " << at.y << ", " << at.z << ") lies inside "
                    << other->name();
    }
  }
  // Without this, a mission in which no object is counted would pass with nothing checked.
  EXPECT_GT(counted, 0) << "nothing counted in the mission";
}

INSTANTIATE_TEST_SUITE_P(Missions, SpaceMissionTargets,
                         ::testing::Values(MissionCase{0, 3}, MissionCase{0, 6}, MissionCase{0, 7}, MissionCase{0, 20},
                                           MissionCase{0, 32}, MissionCase{0, 34}, MissionCase{0, 35},
                                           MissionCase{0, 39}, MissionCase{0, 41}, MissionCase{0, 42},
                                           MissionCase{0, 44}, MissionCase{0, 49}, MissionCase{0, 51},
                                           MissionCase{0, 53}, MissionCase{0, 59}, MissionCase{0, 5}, MissionCase{0, 19},
                                           MissionCase{0, 25}, MissionCase{1, 5}, MissionCase{1, 8},
                                           MissionCase{1, 6}, MissionCase{1, 15}, MissionCase{1, 18},
                                           MissionCase{1, 19}, MissionCase{1, 20}, MissionCase{1, 22}));

/// Allies never take away a part a mission needs all of; dock wings still fall to enemy fire.
TEST_F(SpaceChoice, OnlyThePlayersFireDestroysCountedParts) {
  content::RegisterAll();
  struct Case {
    const char* ship;
    const char* part;
    const char* shooter;
    bool dies;
  };
  const Case cases[] = {
      {"ravagerNormal", "Deflector-Shield(Clone)", "FriendA", false},
      {"ravagerNormal", "Deflector-Shield(Clone)", "Korvane", true},
      {"superRV", "Energy Tank(Clone)", "Nyra Flighter(Clone)", false},
      {"DockDrekk", "Docked Drekk", "FriendA", false},
      {"DockDrekk", "Docked Drekk", "Korvane", true},
      {"CorvetteDocked", "Dock wing", "Drekk Fighter(Clone)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.part << " shot by " << c.shooter);
    GameObject* ship = world->Instantiate(c.ship, {0, 0, 0}, platform::Quat::Identity());
    ASSERT_TRUE(ship);
    // Put sets no tag here, so only the name tells the player from an ally or an enemy.
    GameObject* shooter = Put(c.shooter, {0, 0, -500});
    Frames(1);
    platform::Transform* part = ship->transform()->Find(c.part);
    ASSERT_TRUE(part);
    // A Ref turns empty once its object is destroyed, so it can be tested after the frame in which
    // the part may have died.
    platform::Ref<GameObject> target = part->gameObject();
    target->GetComponent<sortie::DamageManager>()->ApplyDamage(100000, shooter);
    Frames(1);
    EXPECT_EQ(!target, c.dies);
    world->Destroy(ship);
    world->Destroy(shooter);
    Frames(1);
  }
}

// [SECTION] flown end to end

/// The flight scene flown by the bot through the player's inputs only.
class BotFlies : public flight_test::FlightTest {
 protected:
  /// Frames until victory, defeat or the time limit; calls watch after every frame.
  bool FlyUntilVictory(float seconds, const std::function<void()>& watch) {
    content::bot::BotPilot bot(*world);
    // Time is counted in frames at 60 a second, so 300 seconds make 18000 frames.
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
      bot.Drive();
      host->RunFrame();
      // watch runs before the exit checks, so it also sees the frame in which victory falls.
      // Victory is tested before the player's absence, so winning and dying in one frame is a win.
      watch();
      if (sortie::GameUIState::victory) return true;
      if (!world->FindWithTag("User")) return false;
    }
    return false;
  }
};

TEST_F(BotFlies, TheFirstShieldMissionIsWonByBothGenerators) {
  Load(0, 0, 3);
  ASSERT_EQ(Named("Deflector-Shield(Clone)").size(), 2u);
  size_t generatorsAtVictory = 99;
  const bool won = FlyUntilVictory(300.0f, [&] { generatorsAtVictory = Named("Deflector-Shield(Clone)").size(); });
  EXPECT_TRUE(won);
  EXPECT_EQ(generatorsAtVictory, 0u);
  EXPECT_LT(G::game_pass_cnt, 1);
}

TEST_F(BotFlies, ACapitalShipsGeneratorsGoBeforeItsReactor) {
  Load(0, 0, 20);
  struct Ship {
    GameObject* root;
    int generators;
    bool reactor;
  };
  std::vector<Ship> ships;
  // The 2 is a starting value that the first watched frame replaces. The stored root is only
  // compared with the roots of parts found later, never followed.
  for (GameObject* r : Named("Solar reactor(Clone)")) ships.push_back({r->transform()->root()->gameObject(), 2, true});
  ASSERT_EQ(ships.size(), 2u);
  auto countOn = [&](GameObject* root, const char* name) {
    int n = 0;
    for (GameObject* o : Named(name))
      if (o->transform()->root()->gameObject() == root) ++n;
    return n;
  };
  const bool won = FlyUntilVictory(300.0f, [&] {
    for (Ship& s : ships) {
      // A ship whose reactor is gone is skipped from then on, so the order is judged once, in the
      // first frame without that reactor.
      if (!s.reactor) continue;
      const int generators = countOn(s.root, "Deflector-Shield(Clone)");
      const bool reactor = countOn(s.root, "Solar reactor(Clone)") > 0;
      if (!reactor) {
        EXPECT_EQ(generators, 0) << "a reactor died before its ship's generators";
      }
      s.generators = generators;
      s.reactor = reactor;
    }
  });
  EXPECT_TRUE(won);
  int reactorsDown = 0;
  for (const Ship& s : ships) reactorsDown += s.reactor ? 0 : 1;
  // Both reactors stood at the start, and victory has to come with exactly one down.
  EXPECT_EQ(reactorsDown, 1);
}

}  // namespace

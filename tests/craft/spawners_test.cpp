#include "craft/spawners.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "craft_fixture.h"
#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

namespace {

using craft_test::kDt;
using craft_test::List;
using craft_test::Name;
using platform::GameObject;
using platform::Vec3;
using sortie::EnemySpawner;
using sortie::FriendSpawner;
using sortie::KorvaneEnemySpawner;
using sortie::Spawner;
using R = sortie::MenuStartRecord;
using M = sortie::GameManagerState;

// EnemyWave and EnemyPlain are the same class with isEnemy set or clear. They are separate kinds
// because template choice and stop conditions differ between them.
enum class Kind { EnemyWave, EnemyPlain, Friend, Korvane, Simple };

const char* KindName(Kind k) {
  switch (k) {
    case Kind::EnemyWave: return "EnemySpawner(isEnemy)";
    case Kind::EnemyPlain: return "EnemySpawner";
    case Kind::Friend: return "FriendSpawner";
    case Kind::Korvane: return "KorvaneEnemySpawner";
    case Kind::Simple: return "Spawner";
  }
  return "?";
}

class Spawners : public craft_test::CraftTest {
 protected:
  // A spawner of the given kind with both campaign lists filled, spawning every frame.
  platform::Component* Build(Kind kind, Vec3 pos = {}, float interval = 0.0f, int cap = 1000) {
    GameObject* o = At("spawner", pos);
    sortie::CraftSpawner* s = nullptr;
    switch (kind) {
      case Kind::EnemyWave:
      case Kind::EnemyPlain: {
        auto* e = o->AddComponent<EnemySpawner>();
        e->isEnemy = kind == Kind::EnemyWave;
        // The general spawner has a single list, so its expected craft carry the letter T in both
        // campaigns.
        e->Objectman = List('T');
        s = e;
        break;
      }
      case Kind::Friend: {
        auto* f = o->AddComponent<FriendSpawner>();
        f->FriendNormal = List('T');
        f->FriendW2 = List('W');
        s = f;
        break;
      }
      case Kind::Korvane: {
        auto* k = o->AddComponent<KorvaneEnemySpawner>();
        k->EnemyNormal = List('T');
        k->EnemyW2 = List('W');
        s = k;
        break;
      }
      case Kind::Simple: {
        auto* p = o->AddComponent<Spawner>();
        p->Objectman = Name('T', 0);
        // This spawner counts frames and not seconds, so 1 means a spawn in every frame and the
        // interval argument is not used.
        p->timeSpawnMax = 1;
        p->enemyCount = static_cast<float>(cap);
        // Leaves early because the lines after the switch write through s, which stays null for
        // this kind.
        return p;
      }
    }
    s->timeSpawn = interval;
    s->enemyCount = cap;
    return s;
  }
  std::vector<Vec3> Offsets(Vec3 origin) const {
    std::vector<Vec3> out;
    for (GameObject* o : Spawned()) out.push_back(o->transform()->position() - origin);
    return out;
  }
};

bool Integral(float v) { return std::floor(v) == v; }

// [SECTION] cap and interval

TEST_F(Spawners, WaitsAtTheCapCountingEveryObjectOfTheTagAndRefillsOnTheFirstFrameAfterTheInterval) {
  std::vector<GameObject*> others;
  // Ten foreign objects with the tag fill the cap of 10 before the spawner has made anything. The
  // ally below has another tag and takes up no place.
  for (int i = 0; i < 10; ++i) others.push_back(At("other", {}, "Enemy"));
  At("ally", {}, "Player");
  auto* s = static_cast<EnemySpawner*>(Build(Kind::EnemyPlain, {}, 3.0f, 10));
  RunUntilTime(10.0f);
  EXPECT_TRUE(Spawned().empty());

  world->Destroy(others[0]);
  Frames(1);
  ASSERT_EQ(Spawned().size(), 1u) << "the interval ran out long ago, so the freed place is filled at once";
  EXPECT_EQ(Spawned()[0]->tag(), "Enemy");
  EXPECT_FLOAT_EQ(s->timetemp, world->time.time);
  RunUntilTime(20.0f);
  EXPECT_EQ(Spawned().size(), 1u);
  // This counter holds the spawner's own craft, in contrast to the cap, which also counts the nine
  // foreign objects left.
  EXPECT_EQ(sortie::CraftSpawner::Spawned("Enemy"), 1);
}

TEST_F(Spawners, SpawnsOneCraftPerIntervalUpToTheCap) {
  auto* s = static_cast<FriendSpawner*>(Build(Kind::Friend, {}, 3.0f, 4));
  std::vector<float> times;
  size_t seen = 0;
  while (world->time.time < 30.0f) {
    Frames(1);
    if (Spawned().size() > seen) {
      seen = Spawned().size();
      times.push_back(world->time.time);
    }
  }
  // Four spawns are done after about 12 seconds. The remaining 18 would allow six more, so the
  // count also proves the cap.
  ASSERT_EQ(times.size(), 4u);
  EXPECT_GT(times[0], 3.0f);
  EXPECT_LE(times[0], 3.0f + 2 * kDt + 1e-3f) << "the clock starts at the spawner's start";
  for (size_t i = 1; i < times.size(); ++i) {
    // Each wait is measured from the last spawn, so a spawn comes up to one frame late and the
    // delay is not made up in the next wait. The 1e-4 absorbs float error.
    EXPECT_GT(times[i] - times[i - 1], 3.0f - 1e-4f);
    EXPECT_LE(times[i] - times[i - 1], 3.0f + kDt + 1e-4f);
  }
  for (GameObject* o : Spawned()) EXPECT_EQ(o->tag(), "Player");
  EXPECT_EQ(s->Tag, "Player");
  EXPECT_EQ(sortie::CraftSpawner::Spawned("Player"), 4);
  EXPECT_EQ(sortie::CraftSpawner::Spawned("Enemy"), 0);
}

TEST_F(Spawners, MissingTemplatesSpawnNothingButUseTheirCycle) {
  GameObject* o = At("spawner", {});
  auto* k = o->AddComponent<KorvaneEnemySpawner>();
  R::word_select_mode = R::REPUBLIC;
  M::enemy_type = 1;  // fixed index 1 of a one-entry list
  k->EnemyW2 = List('W', 1);
  k->timeSpawn = 1.0f;
  auto* empty = At("empty", {})->AddComponent<FriendSpawner>();
  empty->timeSpawn = 1.0f;
  RunUntilTime(2.5f);
  EXPECT_TRUE(Spawned().empty());
  // The clock has moved on although nothing was created: a failed spawn uses up its interval
  // instead of being tried again in the next frame.
  EXPECT_GT(k->timetemp, 1.0f);
  EXPECT_GT(empty->timetemp, 1.0f);
  EXPECT_EQ(sortie::CraftSpawner::Spawned("Enemy"), 0);
}

// [SECTION] the distance rule

TEST_F(Spawners, DistanceRuleHoldsTheTimerUntilThePlayerComesCloser) {
  GameObject* user = At("Korvane", {0, 0, 1100}, "User");
  auto* s = static_cast<EnemySpawner*>(Build(Kind::EnemyPlain, {}, 3.0f, 10));
  s->donot_gen_toofar = true;
  RunUntilTime(10.0f);
  EXPECT_TRUE(Spawned().empty()) << "1100 away is too far";

  // The limit is strict: at 1100 the spawner waits, at 1099.5 it spawns. Its interval ran out long
  // ago, so coming closer is all that was missing.
  user->transform()->SetPosition({0, 0, 1099.5f});
  Frames(1);
  EXPECT_EQ(Spawned().size(), 1u) << "the waiting spawner fires on the first near frame";

  user->transform()->SetPosition({0, 0, 5000});
  RunUntilTime(20.0f);
  EXPECT_EQ(Spawned().size(), 1u);
  world->Destroy(user);
  Frames(1);
  EXPECT_EQ(Spawned().size(), 2u) << "without the player the rule no longer applies";
}

TEST_F(Spawners, DistanceRuleIsOffByDefaultAndWithoutAPlayer) {
  At("Korvane", {0, 0, 5000}, "User");
  Build(Kind::EnemyPlain, {}, 1.0f, 10);
  auto* farSpawner = static_cast<EnemySpawner*>(Build(Kind::EnemyWave, {0, 0, 20000}, 1.0f, 10));
  farSpawner->donot_gen_toofar = true;
  // A tag of its own lets the craft of the two spawners be counted apart, and keeps one from
  // filling the other's cap.
  farSpawner->Tag = "Other";
  RunUntilTime(1.5f);
  EXPECT_EQ(world->FindGameObjectsWithTag("Enemy").size(), 1u);
  EXPECT_TRUE(world->FindGameObjectsWithTag("Other").empty()) << "the player is 15000 away from the second";
}

// [SECTION] stop conditions

struct StopCase {
  Kind kind;
  bool republic;
  int mission;
  bool attackStart;
  bool victory;
  bool donotGenerate;
  bool spawns;
};

class SpawnerStops : public Spawners, public ::testing::WithParamInterface<StopCase> {};

TEST_P(SpawnerStops, FollowTheMissionState) {
  const StopCase& c = GetParam();
  R::word_select_mode = c.republic ? R::REPUBLIC : R::REBELLION;
  // The campaign that is not being played gets mission 3, which stops none of the spawners. A
  // spawner that read the wrong campaign's number would then fail the rows that expect a stop.
  R::game_lv = c.republic ? 3 : c.mission;
  R::gamew2_lv = c.republic ? c.mission : 3;
  R::attack_start = c.attackStart;
  sortie::GameUIState::victory = c.victory;
  M::donotGenerate = c.donotGenerate;
  Build(c.kind);
  Frames(20);
  EXPECT_EQ(!Spawned().empty(), c.spawns) << KindName(c.kind) << (c.republic ? " republic " : " rebellion ")
                                          << c.mission << (c.attackStart ? " launched" : "");
}

// The mission rows come in contrasts. Mission 12 stops the plain enemy spawner in the rebellion
// but not in the republic, and not without attack_start. Allies stop at 12, 24 and 48 in the
// rebellion and at 21 in the republic, while 21 in the rebellion and 12 in the republic let them
// through.
INSTANTIATE_TEST_SUITE_P(
    Table, SpawnerStops,
    ::testing::Values(
        // victory stops the three craft spawners, not the simple one
        StopCase{Kind::EnemyWave, false, 7, true, true, false, false},
        StopCase{Kind::Friend, false, 7, true, true, false, false},
        StopCase{Kind::Korvane, false, 7, true, true, false, false},
        StopCase{Kind::Simple, false, 7, true, true, true, true},
        // donotGenerate pauses the allied and near-player spawners only
        StopCase{Kind::Friend, false, 7, true, false, true, false},
        StopCase{Kind::Korvane, false, 7, true, false, true, false},
        StopCase{Kind::EnemyWave, false, 7, true, false, true, true},
        StopCase{Kind::EnemyPlain, false, 7, true, false, true, true},
        // escort missions once launched from the menu
        StopCase{Kind::EnemyPlain, false, 12, true, false, false, false},
        StopCase{Kind::EnemyPlain, false, 24, true, false, false, false},
        StopCase{Kind::EnemyPlain, false, 12, false, false, false, true},
        StopCase{Kind::EnemyPlain, false, 48, true, false, false, true},
        StopCase{Kind::EnemyWave, false, 12, true, false, false, true},
        StopCase{Kind::EnemyPlain, true, 12, true, false, false, true},
        StopCase{Kind::Friend, false, 12, true, false, false, false},
        StopCase{Kind::Friend, false, 24, true, false, false, false},
        StopCase{Kind::Friend, false, 48, true, false, false, false},
        StopCase{Kind::Friend, false, 48, false, false, false, true},
        StopCase{Kind::Friend, false, 21, true, false, false, true},
        StopCase{Kind::Friend, true, 21, true, false, false, false},
        StopCase{Kind::Friend, true, 21, false, false, false, true},
        StopCase{Kind::Friend, true, 12, true, false, false, true},
        StopCase{Kind::Korvane, false, 12, true, false, false, true}));

TEST_F(Spawners, VictoryStopsSpawningMidMission) {
  Build(Kind::Korvane, {}, 1.0f, 100);
  RunUntilTime(3.5f);
  size_t before = Spawned().size();
  // The spawns come just after 1, 2 and 3 seconds. Stopping at 3.5 keeps the count clear of the
  // few frames by which they run late.
  EXPECT_EQ(before, 3u);
  sortie::GameUIState::victory = true;
  RunUntilTime(10.0f);
  EXPECT_EQ(Spawned().size(), before);
}

// [SECTION] template choice

struct ChoiceCase {
  Kind kind;
  bool republic;
  int mission;
  int enemyType;
  char list;
  std::set<int> indices;
};

class TemplateChoice : public Spawners, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(TemplateChoice, ByCampaignMissionAndEnemyMix) {
  const ChoiceCase& c = GetParam();
  R::word_select_mode = c.republic ? R::REPUBLIC : R::REBELLION;
  // As in SpawnerStops, the idle campaign holds a fixed mission, here 1, so that reading the wrong
  // number would show.
  R::game_lv = c.republic ? 1 : c.mission;
  R::gamew2_lv = c.republic ? c.mission : 1;
  M::enemy_type = c.enemyType;
  Build(c.kind);
  // Close to 300 draws make it practically certain that every allowed template turns up. Comparing
  // whole sets then catches a missing template as well as one that should not be there.
  Frames(300);
  std::set<std::string> expected;
  for (int i : c.indices) expected.insert(Name(c.list, i));
  EXPECT_EQ(SpawnedNames(), expected) << KindName(c.kind) << (c.republic ? " republic " : " rebellion ") << "mission "
                                      << c.mission << " enemy_type " << c.enemyType;
}

const std::set<int> kAll{0, 1, 2, 3, 4};

// In the rebellion, mission 1 gives entry 0 even with enemy_type 2. Later, type 2 fixes entry 2
// for waves and near enemies, while type 3 fixes entry 1 for near enemies and leaves waves to the
// mission. Otherwise the mission sets the range, with rows on both sides of a step: 5 and 6, 25
// and 26 for waves, 31 and 32, 59 and 60 for near enemies. In the republic, types 0 to 2 are used
// directly as the index for near enemies, and -1 or 3 opens the whole list.
INSTANTIATE_TEST_SUITE_P(
    Table, TemplateChoice,
    ::testing::Values(
        // the general spawner's enemy waves, rebellion
        ChoiceCase{Kind::EnemyWave, false, 1, 0, 'T', {0}},
        ChoiceCase{Kind::EnemyWave, false, 1, 2, 'T', {0}},
        ChoiceCase{Kind::EnemyWave, false, 2, 0, 'T', {0, 1}},
        ChoiceCase{Kind::EnemyWave, false, 5, 3, 'T', {0, 1}},
        ChoiceCase{Kind::EnemyWave, false, 5, 2, 'T', {2}},
        ChoiceCase{Kind::EnemyWave, false, 6, 0, 'T', {1, 2, 3}},
        ChoiceCase{Kind::EnemyWave, false, 25, 1, 'T', {1, 2, 3}},
        ChoiceCase{Kind::EnemyWave, false, 26, 0, 'T', {1, 2, 3, 4}},
        ChoiceCase{Kind::EnemyWave, false, 60, 0, 'T', {1, 2, 3, 4}},
        ChoiceCase{Kind::EnemyWave, false, 60, 2, 'T', {2}},
        // the general spawner otherwise
        ChoiceCase{Kind::EnemyPlain, false, 1, 0, 'T', kAll},
        ChoiceCase{Kind::EnemyPlain, false, 10, 2, 'T', kAll},
        ChoiceCase{Kind::EnemyWave, true, 5, 2, 'T', kAll},
        ChoiceCase{Kind::EnemyPlain, true, 5, 0, 'T', {0}},
        // near-player enemies, rebellion
        ChoiceCase{Kind::Korvane, false, 1, 2, 'T', {0}},
        ChoiceCase{Kind::Korvane, false, 5, 2, 'T', {2}},
        ChoiceCase{Kind::Korvane, false, 40, 3, 'T', {1}},
        ChoiceCase{Kind::Korvane, false, 2, 0, 'T', {0, 1}},
        ChoiceCase{Kind::Korvane, false, 31, 1, 'T', {0, 1}},
        ChoiceCase{Kind::Korvane, false, 32, 0, 'T', {1, 2, 3}},
        ChoiceCase{Kind::Korvane, false, 59, 0, 'T', {1, 2, 3}},
        ChoiceCase{Kind::Korvane, false, 60, 0, 'T', {1, 2, 3, 4}},
        ChoiceCase{Kind::Korvane, false, 60, 1, 'T', {1, 2, 3, 4}},
        ChoiceCase{Kind::Korvane, false, 60, 3, 'T', {1}},
        // near-player enemies, republic
        ChoiceCase{Kind::Korvane, true, 1, 0, 'W', {0}},
        ChoiceCase{Kind::Korvane, true, 2, 1, 'W', {1}},
        ChoiceCase{Kind::Korvane, true, 13, 2, 'W', {2}},
        ChoiceCase{Kind::Korvane, true, 13, 3, 'W', kAll},
        ChoiceCase{Kind::Korvane, true, 13, -1, 'W', kAll},
        // allies
        ChoiceCase{Kind::Friend, false, 1, 2, 'T', kAll},
        ChoiceCase{Kind::Friend, true, 1, 2, 'W', kAll}));

// [SECTION] spawn points

TEST_F(Spawners, BoxSpawnsUseWholeOffsetsWithinTheRadius) {
  const Vec3 origin{100, 200, 300};
  M::inTheVoidmoon = true;  // the general spawner has no zone rule
  auto* s = static_cast<EnemySpawner*>(Build(Kind::EnemyPlain, origin));
  s->radius = 3;
  Frames(400);
  std::set<float> xs;
  for (Vec3 d : Offsets(origin)) {
    for (float v : {d.x, d.y, d.z}) {
      EXPECT_TRUE(Integral(v)) << v;
      // Offsets are whole numbers from a half-open range: radius 3 gives -3 to 2, and 3 itself
      // does not occur.
      EXPECT_GE(v, -3.0f);
      EXPECT_LE(v, 2.0f);
    }
    xs.insert(d.x);
  }
  EXPECT_EQ(xs, (std::set<float>{-3, -2, -1, 0, 1, 2}));
}

TEST_F(Spawners, InsideAZoneAlliesAndNearEnemiesAppearAboveTheSpawner) {
  for (Kind kind : {Kind::Friend, Kind::Korvane}) {
    SCOPED_TRACE(KindName(kind));
    M::inTheVoidmoon = true;
    const Vec3 origin{-50, 10, 40};
    auto* s = static_cast<sortie::CraftSpawner*>(Build(kind, origin));
    s->radius = 250;
    Frames(300);
    auto offsets = Offsets(origin);
    ASSERT_GT(offsets.size(), 200u);
    float lowY = 1e9f, highY = -1e9f, lowZ = 1e9f, highZ = -1e9f;
    for (Vec3 d : offsets) {
      EXPECT_TRUE(Integral(d.x) && Integral(d.y) && Integral(d.z));
      // In a zone the ranges are half-open too: x runs from -5 up to 5, y from 100 up to 150 and z
      // from -radius up to radius, the upper ends left out. Width and height thus ignore the
      // radius of 250.
      EXPECT_GE(d.x, -5.0f);
      EXPECT_LE(d.x, 4.0f);
      lowY = std::min(lowY, d.y);
      highY = std::max(highY, d.y);
      lowZ = std::min(lowZ, d.z);
      highZ = std::max(highZ, d.z);
    }
    EXPECT_EQ(lowY, 100.0f);
    EXPECT_EQ(highY, 149.0f);
    EXPECT_GE(lowZ, -250.0f);
    EXPECT_LE(highZ, 249.0f);
    EXPECT_LT(lowZ, -150.0f) << "the depth keeps the full radius";

    M::inTheVoidmoon = false;
    // The first spawner and its craft have to be gone before the second run, or Offsets would mix
    // positions from inside the zone with those from open space.
    world->Destroy(s->gameObject());
    for (GameObject* o : Spawned()) world->Destroy(o);
    world->FlushDestroys();
    auto* open = static_cast<sortie::CraftSpawner*>(Build(kind, origin));
    open->radius = 250;
    Frames(200);
    float spreadX = 0;
    for (Vec3 d : Offsets(origin)) spreadX = std::max(spreadX, std::fabs(d.x));
    EXPECT_GT(spreadX, 100.0f) << "in open space the box is used";
    world->Destroy(open->gameObject());
    for (GameObject* o : Spawned()) world->Destroy(o);
    world->FlushDestroys();
  }
}

TEST_F(Spawners, AlliesCanBeBornUnderAParent) {
  GameObject* parent = At("carrier", {1000, 0, 0});
  auto* f = static_cast<FriendSpawner*>(Build(Kind::Friend, {10, 20, 30}));
  f->radius = 2;
  f->is_born_parent = true;
  f->MyParent = parent;
  Frames(5);
  ASSERT_FALSE(Spawned().empty());
  for (GameObject* o : Spawned()) {
    EXPECT_EQ(o->transform()->parent(), parent->transform());
    // With radius 2 the farthest corner of the box is sqrt(12), about 3.5, away. A position taken
    // as local to the carrier would be off by 1000 and fail at once.
    EXPECT_LT(Vec3::Distance(o->transform()->position(), {10, 20, 30}), 4.0f) << "the world position is kept";
  }
}

// [SECTION] big ships

TEST_F(Spawners, NearABigShipTheSpawnPointAlternatesBelowAndAbove) {
  GameObject* ship = At("ravager", {0, 40, 800}, "BigShip");
  auto* k = static_cast<KorvaneEnemySpawner*>(Build(Kind::Korvane));
  Frames(7);
  auto offsets = Offsets({});
  ASSERT_EQ(offsets.size(), 6u) << "the start frame only sets the clock (and tracks)";
  for (size_t i = 0; i < offsets.size(); ++i) {
    // The ship is at height 40, so the heights alternate between 40 - 350 = -310 and 40 + 350 =
    // 390. x and z are exactly the ship's, without a random offset.
    const float y = (i % 2 == 0) ? 40.0f - 350.0f : 40.0f + 350.0f;
    EXPECT_EQ(offsets[i], (Vec3{0, y, 800})) << i;
  }
  EXPECT_TRUE(k->close_to_bigship);

  ship->transform()->SetPosition({0, 0, 1000});  // exactly 1000 is not near
  // Two frames are needed: the first still spawns at the point computed before the move, the
  // second falls back to the box around the spawner. A distance below 20 cannot come from the
  // ship, which was never closer than 800.
  Frames(2);
  EXPECT_FALSE(k->close_to_bigship);
  EXPECT_LT(Vec3::Distance(Offsets({}).back(), {}), 20.0f);
}

TEST_F(Spawners, TheNearestBaseOrBigShipIsTrackedAndFollowed) {
  At("far ship", {0, 0, 900}, "BigShip");
  GameObject* base = At("base", {0, 0, -600}, "Base");
  // The closest object of all, but with a tag that is not tracked. The base at 600 has to win over
  // the ship at 900.
  At("not a ship", {0, 0, 10}, "Enemy");
  auto* k = static_cast<KorvaneEnemySpawner*>(Build(Kind::Korvane, {}, 0.0f, 1000));
  Frames(2);
  EXPECT_EQ(Offsets({}).back(), (Vec3{0, -350, -600}));
  base->transform()->SetPosition({0, 0, -500});
  Frames(1);
  EXPECT_EQ(Offsets({}).back(), (Vec3{0, 350, -600})) << "this frame's spawn uses last frame's point";
  Frames(1);
  EXPECT_EQ(Offsets({}).back(), (Vec3{0, -350, -500}));

  M::donotGenerate = true;
  const bool updown = k->updown;
  // An odd number of frames matters here. updown flips once per tracked frame, so after an even
  // number it would be back at its old value and hide the tracking.
  Frames(3);
  EXPECT_EQ(k->updown, updown) << "a paused spawner does not track either";
}

// [SECTION] the simple spawner

TEST_F(Spawners, SimpleSpawnerCountsFramesAndSpreadsWidths) {
  platform::templates::Register("CraftRock", [](platform::World& w) {
    GameObject* o = w.CreateGameObject("rock");
    o->SetTag("Rock");
    // Three different scales, so that the expected 2 in y and z and the random x show that the
    // spawner overwrites the template's own size.
    o->transform()->SetLocalScale({2, 3, 4});
    return o;
  });
  GameObject* o = At("marker", {0, 5, 0});
  auto* mesh = o->AddComponent<platform::MeshRenderer>();
  auto* s = o->AddComponent<Spawner>();
  s->Objectman = "CraftRock";
  s->enemyCount = 6;
  s->radiun = 50;
  // Uses up one of the six places, so the spawner may add five rocks.
  At("old rock", {}, "Rock");
  Frames(1);
  EXPECT_FALSE(mesh->enabled()) << "the marker is invisible";

  // Together with the frame above that makes nine, one short of the default of 10, so the old rock
  // is still alone.
  Frames(8);
  EXPECT_EQ(world->FindGameObjectsWithTag("Rock").size(), 1u);
  Frames(1);
  EXPECT_EQ(world->FindGameObjectsWithTag("Rock").size(), 2u) << "10 frames between spawns by default";
  // 200 frames would be enough for 20 more spawns, so the cap and not the time ends the series.
  Frames(200);
  auto rocks = world->FindGameObjectsWithTag("Rock");
  EXPECT_EQ(rocks.size(), 6u) << "the cap counts every object of the template's tag";
  std::set<float> widths;
  for (GameObject* r : rocks) {
    // The old rock was placed by hand and follows none of the rules for position and size below.
    if (r->name() != "CraftRock(Clone)") continue;
    Vec3 p = r->transform()->position();
    EXPECT_EQ(p.y, 25.0f);
    EXPECT_TRUE(Integral(p.x) && Integral(p.z));
    // With radiun 50, x is a whole number from -50 to 49, the upper end being left out as in the
    // box of the other spawners.
    EXPECT_GE(p.x, -50.0f);
    EXPECT_LT(p.x, 50.0f);
    Vec3 sc = r->transform()->localScale();
    EXPECT_TRUE(Integral(sc.x) && sc.x >= 5 && sc.x < 20) << sc.x;
    EXPECT_EQ(sc.y, 2.0f);
    EXPECT_EQ(sc.z, 2.0f);
    widths.insert(sc.x);
  }
  EXPECT_GT(widths.size(), 1u);
}

TEST_F(Spawners, SimpleSpawnerHonoursItsFrameCount) {
  auto* s = static_cast<Spawner*>(Build(Kind::Simple));
  // Replaces the 1 set by Build before the first frame runs. The spawns then fall on frames 4, 8
  // and 12, and 3 + 1 + 8 = 12 frames give three craft.
  s->timeSpawnMax = 4;
  Frames(3);
  EXPECT_TRUE(Spawned().empty());
  Frames(1);
  EXPECT_EQ(Spawned().size(), 1u);
  Frames(8);
  EXPECT_EQ(Spawned().size(), 3u);
}

}  // namespace

/*
 * Builds small flight scenes and checks how the director reacts to the chosen craft, difficulty
 * and mission, to booked kills, to respawn requests and to a lost game. A test writes its choices
 * first, since BuildScene makes the director act on them while the scene is created. Results come
 * back through the director's fields, the log and GameManagerState, whose static counters and
 * flags outlive a scene and so are set by hand where a test depends on them. Delayed effects are
 * bracketed by advancing time to just before and just after their due moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "director_fixture.h"
#include "missions/game_manager.h"
#include "missions/game_ui_base.h"
#include "platform/log.h"
#include "platform/render/sky.h"

using namespace director_testing;
using K = sortie::GameManagerState;

namespace {

// The constructor picks mission 0, so a test that needs a real mission overwrites game_lv before
// it calls BuildScene, as the reset test does with 2.
class Director : public DirectorTest {
 protected:
  // Missions with nothing but the preset groups keep these tests about the director itself.
  Director() { R::game_lv = 0; }
};

// [SECTION] mission start

TEST_F(Director, ActivatesExactlyTheChosenCraft) {
  // Only one of the two fighter numbers counts in a row: fighterW2 in mode 1, fighter in the other
  // modes. The ignored one often holds a different valid number, so reading the wrong one shows.
  struct Case {
    int mode, fighter, fighterW2;
    const char* active;
  };
  // Numbers without a craft of their own fall back to the campaign's first craft: 7 and -1 give
  // Korvane in mode 0, while 0, 6 and 7 give Orvel in mode 1. Modes 2 and -1 choose like mode 0,
  // so {2, 3, 1} gives Gethrin from fighter 3.
  const Case cases[] = {
      {0, 0, 3, "Korvane"}, {0, 1, 0, "Dashel"},  {0, 2, 5, "Pelorin"},  {0, 3, 0, "Gethrin"},
      {0, 4, 0, "Zephran"}, {0, 5, 0, "Tolvan"},  {0, 7, 0, "Korvane"},  {0, -1, 2, "Korvane"},
      {1, 3, 0, "Orvel"},   {1, 0, 1, "Nyra"},    {1, 0, 2, "Tarvosk"},  {1, 0, 3, "RepubY"},
      {1, 0, 4, "SolvarF"}, {1, 0, 5, "VeskF"},   {1, 2, 7, "Orvel"},    {1, 0, 6, "Orvel"},
      {2, 3, 1, "Gethrin"}, {-1, 5, 5, "Tolvan"},
  };
  for (const Case& c : cases) {
    R::word_select_mode = c.mode;
    R::fighter_type = c.fighter;
    R::fighterW2_type = c.fighterW2;
    // Mode 1 takes its mission from this value and not from game_lv, so the constructor's choice
    // does not cover those rows.
    R::gamew2_lv = 0;
    // Without this the count of "Enable Wings" would add up over the rows instead of being 1 for
    // the scene just built.
    logs.Clear();
    FlightScene s = BuildScene();
    int activeCount = 0;
    for (GameObject* craft : s.crafts) {
      activeCount += craft->activeSelf();
      EXPECT_EQ(craft->activeSelf(), craft->name() == c.active)
          << craft->name() << " with mode " << c.mode << ", fighter " << c.fighter << "/" << c.fighterW2;
    }
    // Catches a name in the table that matches no craft: with every craft inactive, the comparison
    // in the loop would pass for all of them.
    EXPECT_EQ(activeCount, 1);
    EXPECT_EQ(logs.Count("Enable Wings"), 1);
  }
}

TEST_F(Director, ChosenCraftIsActivatedEvenWhenSceneBuiltItInactive) {
  // Fighter 2 is Pelorin, the same craft the callback switches off, so the director has to
  // activate it and cannot just leave it as found.
  R::fighter_type = 2;
  FlightScene s = BuildScene([](GameManager& gm) { gm.PelorinObj->SetActive(false); });
  EXPECT_TRUE(s.crafts[2]->activeSelf());
}

TEST_F(Director, MissingCraftFieldsAreSkipped) {
  R::fighter_type = 1;
  FlightScene s = BuildScene([](GameManager& gm) {
    // With its craft references emptied the director has nothing to switch on or off, so the
    // crafts keep the active state they were built with.
    for (auto* field : gm.CraftFields()) field->Reset();
  });
  EXPECT_TRUE(logs.Has("Enable Wings"));
  for (GameObject* craft : s.crafts) EXPECT_TRUE(craft->activeSelf()) << "nobody touched " << craft->name();
}

TEST_F(Director, RebellionPicksCannonAndCapitalShipByDifficulty) {
  struct Case {
    int diffcult;
    const char* canon;
    const char* ravager;
  };
  // The last two rows show the fallback: a difficulty outside 0 to 3, here 4 and -1, gives the
  // normal cannon and ship.
  const Case cases[] = {{0, "CanonEasy", "ravagerEasy"},   {1, "CanonNormal", "ravagerNormal"},
                        {2, "CanonHard", "ravagerHard"},   {3, "CanonSuper", "ravagerSuper"},
                        {4, "CanonNormal", "ravagerNormal"}, {-1, "CanonNormal", "ravagerNormal"}};
  for (const Case& c : cases) {
    R::diffcult = c.diffcult;
    // Held at 0 in all rows, so a result such as CanonHard for row 2 can only come from diffcult.
    R::diffcultw2 = 0;
    FlightScene s = BuildScene([](GameManager& gm) {
      // Scene values that match no expected name, which proves that the director overwrites both
      // fields in this campaign.
      gm.Canon = "SceneCannon";
      gm.ravager1 = "SceneRavager";
    });
    EXPECT_EQ(s.director->Canon.name, c.canon) << "diffcult " << c.diffcult;
    EXPECT_EQ(s.director->ravager1.name, c.ravager) << "diffcult " << c.diffcult;
  }
}

TEST_F(Director, RepublicKeepsTheSceneCannonAndCapitalShip) {
  R::word_select_mode = 1;
  // Leaves out 1 because these three are the difficulties at which the other campaign would pick
  // something other than the normal templates.
  for (int d : {0, 2, 3}) {
    R::diffcult = d;
    R::diffcultw2 = d;
    FlightScene s = BuildScene([](GameManager& gm) {
      gm.Canon = "SceneCannon";
      gm.ravager1 = "SceneRavager";
    });
    EXPECT_EQ(s.director->Canon.name, "SceneCannon");
    EXPECT_EQ(s.director->ravager1.name, "SceneRavager");
  }
}

TEST_F(Director, DefaultTemplatesAreNamedAfterTheirFields) {
  // Constructed directly, with no scene around it, so the values seen are the member defaults
  // before any setup has run.
  GameManager gm;
  EXPECT_EQ(gm.sun.name, "sun");
  EXPECT_EQ(gm.ravagerNormal.name, "ravagerNormal");
  EXPECT_EQ(gm.Voidmoon2_NoShield.name, "Voidmoon2_NoShield");
  EXPECT_EQ(gm.RepublcCruiser.name, "RepublcCruiser");
  // Canon and ravager1 are the exception to the naming rule: they hold the current choice and
  // start out as the normal variants.
  EXPECT_EQ(gm.Canon.name, "CanonNormal");
  EXPECT_EQ(gm.ravager1.name, "ravagerNormal");
  EXPECT_TRUE(gm.pre_drekk_gen);
}

// Reads the mission state as other components see it when their scene starts.
class StartProbe : public platform::Component {
 public:
  // Runs in the first frame, after the director has been created, so it records whether the
  // counter was already set for other components by then.
  void Start() override { seenCounter = K::game_pass_cnt; }
  // No mission uses this count, so finding it later would mean that Start did not run.
  int seenCounter = -1000;
};

TEST_F(Director, ResetsTheMissionStateBeforeTheSceneStarts) {
  // These flags are static and would carry over from an earlier mission. Each value set up here
  // differs from the expected one, so a pass proves a write and not a lucky default.
  K::inTheVoidmoon = true;
  K::intrench = true;
  K::donotGenerate = true;
  K::game_fail_cnt = 5;
  world->renderSettings.skybox = std::make_shared<platform::SkyMaterial>();
  R::game_lv = 2;
  StartProbe* probe = nullptr;
  FlightScene s = BuildScene([&](GameManager& gm) {
    gm.pre_drekk_gen = false;
    // Nonzero values, so the zeros expected after the first frame can only come from a reset.
    gm.Score = 40;
    gm.Killed = 3;
    probe = Make("probe")->AddComponent<StartProbe>();
  });
  EXPECT_FALSE(K::inTheVoidmoon);
  EXPECT_FALSE(K::intrench);
  EXPECT_FALSE(K::donotGenerate);
  EXPECT_EQ(K::game_fail_cnt, 0);
  EXPECT_TRUE(s.director->pre_drekk_gen);
  EXPECT_EQ(world->renderSettings.skybox, nullptr);
  EXPECT_EQ(K::game_pass_cnt, 8) << "mission 2 set up during creation";
  // The mission state is checked before this frame, the probe and the score after it, because
  // Start has to run first.
  Frames(1);
  EXPECT_EQ(probe->seenCounter, 8);
  EXPECT_EQ(s.director->Score, 0);
  EXPECT_EQ(s.director->Killed, 0);
}

TEST_F(Director, UnknownTemplatesAreReportedOnceAndSkipped) {
  R::game_lv = 7;
  // Mission 7 places three cannons from this template, so one bad name is looked up three times
  // during setup.
  FlightScene s = BuildScene([](GameManager& gm) { gm.CanonNormal = "NoSuchCannon_directorTest"; });
  EXPECT_EQ(logs.Count("Missing template: NoSuchCannon_directorTest"), 1) << "three cannons, one report";
  EXPECT_EQ(CountNamed("blackhole1(Clone)"), 1);
  EXPECT_EQ(CountNamed("PresetDrekk(Clone)"), 2) << "the rest of the mission is still placed";
  // The counter comes from the mission's entry and not from what was placed, so it is 2 although
  // no cannon could be created.
  EXPECT_EQ(K::game_pass_cnt, 2);
  // Asks for the same unknown template again through the respawn path. Six seconds cover its 5 s
  // delay, and the count staying at 1 shows that the report is not repeated.
  s.director->Reborn(s.crafts[0]);
  Seconds(6.0f);
  EXPECT_EQ(logs.Count("Missing template: NoSuchCannon_directorTest"), 1);
}

// [SECTION] booking kills

enum class Move { None, Down, Zero };

// The kind goes into target_type and the name into AddScore. The move tells what becomes of a
// counter of 10: Down gives 9, Zero gives 0 and None leaves 10.
struct Booking {
  int kind;
  const char* name;
  Move move;
};

// Counting rules per target kind, written out name by name.
const Booking kBookings[] = {
    {1, "Drekk(Clone)", Move::Down},
    {1, "Pyrelance(Clone)", Move::Down},
    {1, "", Move::Down},
    {14, "Drekk(Clone)", Move::Down},
    {14, "anything", Move::Down},
    {0, "Drekk(Clone)", Move::Down},
    {28, "Drekk(Clone)", Move::Down},
    {-4, "Bridge", Move::Down},
    {2, "Solar reactor(Clone)", Move::Down},
    {2, "Bridge(Clone)", Move::Down},
    {2, "Bridge", Move::Down},
    {2, "bridge", Move::None},
    {2, "Solar reactor", Move::None},
    {2, "Drekk(Clone)", Move::None},
    {3, "Cannon(Clone)", Move::Down},
    {3, "ProtonCannon", Move::Down},
    {3, "ProtonCannon(Clone)", Move::None},
    {3, "Cannon (Clone)", Move::None},
    {3, "CanonNormal(Clone)", Move::None},
    {4, "Shuttle(Clone)", Move::Down},
    {4, "Shuttle", Move::None},
    {5, "Deflector-Shield(Clone)", Move::Down},
    {5, "Deflector Shield(Clone)", Move::None},
    {6, "Pyrelance(Clone)", Move::Down},
    {6, "Pyrelance", Move::None},
    {7, "ShieldG(Clone)", Move::Down},
    {7, "ShieldG", Move::None},
    {8, "Laser_Tower(Clone)", Move::Down},
    {8, "Laser Tower(Clone)", Move::None},
    {9, "Morvath(Clone)", Move::Down},
    {9, "MorvathDrekk(Clone)", Move::None},
    {10, "Hole(Clone)", Move::Down},
    {10, "Hole", Move::None},
    {11, "Drekk Defender(Clone)", Move::Down},
    {11, "Docked Drekk", Move::Down},
    {11, "Drekk Defender", Move::Down},
    {11, "Docked Drekk(Clone)", Move::Down},
    {11, "Drekk Defender (Clone)", Move::None},
    {12, "Drekk Defender(Clone)", Move::Down},
    {12, "Drekk Defender (Clone)", Move::Down},
    {12, "Drekk Defender", Move::Down},
    {12, "Docked Drekk", Move::None},
    {13, "Hundra I(Clone)", Move::Down},
    {13, "Hundra I (Clone)", Move::Down},
    {13, "Hundra I", Move::None},
    {15, "Engine(Clone)", Move::Down},
    {15, "Reactor(Clone)", Move::Zero},
    {15, "Reactor", Move::None},
    {16, "Quadrox(Clone)", Move::Down},
    {16, "Quadrox", Move::None},
    {17, "Dual-Laser(Clone)", Move::Down},
    {17, "Dual Laser(Clone)", Move::None},
    {18, "Craft(Clone)", Move::Down},
    {18, "Landing Craft(Clone)", Move::Down},
    {18, "LandingCraft(Clone)", Move::None},
    {19, "Radar(Clone)", Move::Down},
    {19, "Reactor(Clone)", Move::Zero},
    {19, "Radar", Move::None},
    {20, "Battle Tank(Clone)", Move::Down},
    {20, "Battle Tank", Move::None},
    {21, "Energy Tank(Clone)", Move::Down},
    {21, "Energy Tank", Move::Down},
    {21, "Energy Tank (Clone)", Move::None},
    {22, "Bridge(Clone)", Move::Down},
    {22, "Bridge", Move::Down},
    {22, "Solar reactor(Clone)", Move::None},
    {23, "Reactor(Clone)", Move::Down},
    {23, "Reactor", Move::Down},
    {23, "Engine(Clone)", Move::None},
    {24, "Core Ship(Clone)", Move::Down},
    {24, "Core Ship", Move::Down},
    {24, "CoreShip", Move::None},
    {25, "Ion Cannon(Clone)", Move::Down},
    {25, "Ion Cannon", Move::Down},
    {25, "Cannon(Clone)", Move::None},
    {26, "Exit(Clone)", Move::Zero},
    {26, "Exit", Move::Zero},
    {26, "exit", Move::None},
    {27, "Kadrex_Union(Clone)", Move::Down},
    {27, "Kadrex_Union", Move::Down},
    {27, "Kadrex Union", Move::None},
};

// Names have to match exactly, and the accepted spellings differ by kind: kind 3 takes
// "ProtonCannon" but not "ProtonCannon(Clone)", while kind 12 even takes a space before "(Clone)".
// Kinds 1 and 14, and numbers without a rule such as 0, 28 and -4, count any name. The same name
// can also act differently: "Reactor(Clone)" clears the counter under 15 and 19 but takes off one
// under 23.
TEST_F(Director, AddScoreMovesTheCounterByTargetKindAndName) {
  GameManager* gm = BuildScene().director;
  Frames(1);
  for (const Booking& b : kBookings) {
    K::target_type = b.kind;
    // Starting again from 10 keeps the three outcomes apart; from 1, taking one off and clearing
    // would both end at 0.
    K::game_pass_cnt = 10;
    // Score and Killed are not reset between rows, so the checks compare against the totals just
    // before the call.
    const int score = gm->Score;
    const int killed = gm->Killed;
    gm->AddScore(30, b.name);
    const int expected = b.move == Move::Down ? 9 : b.move == Move::Zero ? 0 : 10;
    EXPECT_EQ(K::game_pass_cnt, expected) << "kind " << b.kind << ", \"" << b.name << "\"";
    EXPECT_EQ(gm->Score, score + 30) << "every booking scores";
    EXPECT_EQ(gm->Killed, killed + 1) << "every booking counts a kill";
  }
}

TEST_F(Director, RadarKindLogsEveryNameItIsGiven) {
  GameManager* gm = BuildScene().director;
  K::target_type = K::TARGET_RADAR;
  // Only the first name moves the counter for this kind, but the log entry is written for the
  // other two as well, even the empty one.
  for (const char* name : {"Radar(Clone)", "Drekk(Clone)", ""}) gm->AddScore(10, name);
  EXPECT_TRUE(logs.Has("TARGET_RADAR:Radar(Clone)"));
  EXPECT_TRUE(logs.Has("TARGET_RADAR:Drekk(Clone)"));
  EXPECT_TRUE(logs.Has("TARGET_RADAR:"));
  K::target_type = K::TARGET_TANK;
  // The earlier entries contain the same text and would make the check below fail.
  logs.Clear();
  gm->AddScore(10, "Radar(Clone)");
  EXPECT_FALSE(logs.HasFragment("TARGET_RADAR:"));
}

TEST_F(Director, CounterKeepsFallingBelowZero) {
  GameManager* gm = BuildScene().director;
  K::target_type = K::TARGET_DREKK;
  K::game_pass_cnt = 1;
  // Three hits from 1 pass through 0 and end at -2, so code that waits for a finished mission must
  // not count on seeing exactly 0.
  for (int i = 0; i < 3; ++i) gm->AddScore(5, "Drekk(Clone)");
  EXPECT_EQ(K::game_pass_cnt, -2);
  K::target_type = K::TARGET_ENGINE;
  gm->AddScore(5, "Reactor(Clone)");
  EXPECT_EQ(K::game_pass_cnt, 0) << "a clearing name sets, it does not subtract";
  // Three bookings and the clearing one at 5 points each make 20, and each of the four counts as a
  // kill.
  EXPECT_EQ(gm->Score, 20);
  EXPECT_EQ(gm->Killed, 4);
}

TEST_F(Director, SolarReactorUnderTurretKindWinsOnlyWhenNoCapitalShipIsLeft) {
  for (bool shipLeft : {true, false}) {
    // Gives the second pass a world without the first pass's ship, which would otherwise still
    // hold off the win.
    NewWorld();
    logs.Clear();
    GameManager* gm = BuildScene().director;
    GameObject* ship = Make("ravagerNormal(Clone)");
    ship->SetTag("BigShip");
    Frames(1);
    K::target_type = K::TARGET_PYREL;
    K::game_pass_cnt = 3;
    gm->AddScore(500, "Solar reactor(Clone)");
    EXPECT_TRUE(logs.Has("Check here 2"));
    EXPECT_EQ(K::game_pass_cnt, 3) << "nothing changes at once";
    // The ship goes only after the kill was booked. The win still follows, so ships are looked for
    // when the delay ends and not when AddScore is called.
    if (!shipLeft) world->Destroy(ship);
    // The delay is 1.2 s: 1.1 s stops just short of it, and the next 0.2 s reach 1.3 s, just past
    // it.
    Seconds(1.1f);
    EXPECT_EQ(K::game_pass_cnt, 3) << "checked 1.2 s later";
    Seconds(0.2f);
    EXPECT_EQ(K::game_pass_cnt, shipLeft ? 3 : 0) << (shipLeft ? "a capital ship is left" : "none left");
  }
}

TEST_F(Director, InactiveCapitalShipDoesNotHoldOffTheWin) {
  GameManager* gm = BuildScene().director;
  GameObject* ship = Make("ravagerNormal(Clone)");
  ship->SetTag("BigShip");
  // The ship still exists and keeps its tag; being inactive is enough for the check to pass over
  // it.
  ship->SetActive(false);
  K::target_type = K::TARGET_PYREL;
  K::game_pass_cnt = 3;
  gm->AddScore(500, "Solar reactor(Clone)");
  Seconds(1.3f);
  EXPECT_EQ(K::game_pass_cnt, 0);
}

// [SECTION] respawns

TEST_F(Director, TwoCannonsDyingWithinFiveSecondsBothRiseAtTheSecondPosition) {
  GameManager* gm = BuildScene().director;
  GameObject* first = Make("Cannon");
  first->transform()->SetPosition({10, 0, 0});
  GameObject* second = Make("Cannon");
  second->transform()->SetPosition({20, 5, -3});
  Frames(1);
  gm->Reborn(first);
  Seconds(2.0f);
  // Requested at 2 s, before the first respawn is due at 5 s. The director keeps one respawn
  // position, so this call replaces {10, 0, 0} for the pending request too.
  gm->Reborn(second);
  // Both cannons are gone well before a respawn is due, so the position has to be taken at the
  // time of the request.
  world->Destroy(first);
  world->Destroy(second);
  // The clock now reads 4.9 s. The next two steps reach 5.1 s and 7.1 s, just past the moments at
  // which the two requests fall due.
  Seconds(2.9f);
  EXPECT_EQ(CountNamed("CanonNormal(Clone)"), 0) << "5 s have not passed yet";
  Seconds(0.2f);
  ASSERT_EQ(CountNamed("CanonNormal(Clone)"), 1);
  Seconds(2.0f);
  ASSERT_EQ(CountNamed("CanonNormal(Clone)"), 2) << "one respawn per request";
  for (GameObject* o : world->objects())
    if (o && o->name() == "CanonNormal(Clone)") {
      EXPECT_TRUE(Near(o->transform()->position(), {20, 5, -3}));
      EXPECT_TRUE(SameRotation(o->transform()->rotation(), Quat::Identity()));
    }
  Seconds(20.0f);
  EXPECT_EQ(CountNamed("CanonNormal(Clone)"), 2) << "a zero interval repeats never";
}

TEST_F(Director, RespawnUsesTheDifficultyCannon) {
  // Respawns follow the cannon chosen for the difficulty, so 3 brings back CanonSuper whatever
  // kind of object was lost.
  R::diffcult = 3;
  GameManager* gm = BuildScene().director;
  GameObject* cannon = Make("Cannon");
  gm->Reborn(cannon);
  Seconds(5.1f);
  EXPECT_EQ(CountNamed("CanonSuper(Clone)"), 1);
}

TEST_F(Director, RebornWithoutAnObjectDoesNothing) {
  GameManager* gm = BuildScene().director;
  gm->Reborn(nullptr);
  // The spelling has to equal the name under which the director schedules the respawn; any other
  // string would make this check pass without testing anything.
  EXPECT_FALSE(gm->IsInvoking("Regenrate"));
  Seconds(6.0f);
  EXPECT_EQ(CountNamed("CanonNormal(Clone)"), 0);
}

TEST_F(Director, EscapingTransportAppearsFourSecondsAfterTheRequest) {
  GameManager* gm = BuildScene().director;
  Frames(1);
  gm->Generate_Ship_Escape();
  // Stops 0.1 s before the 4 s are over; the next step ends 0.1 s after.
  Seconds(3.9f);
  EXPECT_EQ(CountNamed("TransportEscapeObj(Clone)"), 0);
  Seconds(0.2f);
  GameObject* t = world->Find("TransportEscapeObj(Clone)");
  // Stops the test here if nothing appeared, since the pose checks below read through the pointer.
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(Near(t->transform()->position(), {760, 17, -500}));
  EXPECT_TRUE(SameRotation(t->transform()->rotation(), Quat::Euler(-90, 0, -180)));
}

// [SECTION] losing

class StubGameUI : public sortie::GameUIBase {};

TEST_F(Director, GameOverReportsDefeatUnlessAResultIsUnderWay) {
  struct Case {
    int before, after;
  };
  // Modes 1 and 9 are results already under way and stay as they are; 0, 2 and 3 turn into 8, the
  // defeat. The row from 8 shows that a second report changes nothing.
  const Case cases[] = {{0, 8}, {3, 8}, {2, 8}, {8, 8}, {9, 9}, {1, 1}};
  GameManager* gm = BuildScene().director;
  // The stub type exists only in this test, so the director has to reach it through its base class
  // GameUIBase.
  auto* ui = Make("GameUI")->AddComponent<StubGameUI>();
  for (const Case& c : cases) {
    ui->Mode = c.before;
    gm->GameOver();
    EXPECT_EQ(ui->Mode, c.after) << "from mode " << c.before;
  }
}

TEST_F(Director, GameOverWithoutInterfaceDoesNothing) {
  GameManager* gm = BuildScene().director;
  // Called with no interface in the scene at all; the second call covers one that exists but is
  // inactive.
  gm->GameOver();
  auto* ui = Make("GameUI")->AddComponent<StubGameUI>();
  ui->gameObject()->SetActive(false);
  gm->GameOver();
  EXPECT_EQ(ui->Mode, 0) << "an inactive interface is not found";
}

}  // namespace

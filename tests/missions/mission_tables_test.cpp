/*
 * Checks the mission tables of both campaigns against a second copy of the expected values written
 * out here. Each mission is flown by setting the choices and building a scene, after which the
 * static state, the log of created objects and the director's fields are compared with the
 * expected row. The same rows are also compared with MissionCountersFor and MissionTemplateNames,
 * so that these listings and the director cannot drift apart. Leftover values are planted before
 * many of the flights, because the state is static and an entry that forgets to write something
 * would otherwise go unnoticed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "director_fixture.h"
#include "missions/game_manager.h"
#include "missions/mission_tables.h"

using namespace director_testing;
using sortie::Campaign;
using K = sortie::GameManagerState;

namespace {

// [SECTION] the campaign tables as written for the designers

// lock: 'n' no, 'y' yes. other: G donotGenerate, V inTheVoidmoon, T intrench.
struct Expect {
  // Compared with game_pass_cnt, target_type and enemy_type in that order.
  int counter, kind, enemy;
  char lock;
  // True means that pre_drekk_gen stays set and two PresetDrekk groups are placed. Only the
  // Rebellion test reads this column.
  bool presets;
  // A letter that is absent is checked too: its flag has to be false after setup, so "" demands
  // that all three are cleared.
  const char* other;
};

// Row 0 is a filler that makes the index equal the mission number; the loops start at 1. For
// missions listed in kByDifficulty the counter here is the Normal one and is not the value
// compared, as with mission 19, where 6 gives way to 4 on Easy.
const Expect kRebellion[61] = {
    {},
    /* 1 */ {5, 1, 0, 'n', true, ""},      /* 2 */ {8, 1, 0, 'n', true, ""},
    /* 3 */ {2, 5, 0, 'n', true, ""},      /* 4 */ {6, 1, 0, 'n', true, ""},
    /* 5 */ {1, 7, 0, 'n', true, ""},      /* 6 */ {2, 6, 0, 'n', true, ""},
    /* 7 */ {2, 3, 0, 'n', true, ""},      /* 8 */ {12, 1, 0, 'n', true, ""},
    /* 9 */ {4, 3, 0, 'n', true, ""},      /* 10 */ {8, 1, 2, 'n', true, ""},
    /* 11 */ {4, 6, 0, 'n', true, ""},     /* 12 */ {5, 1, 0, 'n', true, ""},
    /* 13 */ {5, 3, 0, 'y', true, ""},     /* 14 */ {1, 4, 0, 'n', true, ""},
    /* 15 */ {15, 1, 2, 'n', true, ""},    /* 16 */ {20, 1, 0, 'n', true, ""},
    /* 17 */ {22, 1, 0, 'y', true, ""},    /* 18 */ {2, 4, 0, 'y', true, ""},
    /* 19 */ {6, 6, 0, 'n', true, ""},     /* 20 */ {1, 2, 0, 'n', true, ""},
    /* 21 */ {8, 3, 0, 'y', true, ""},     /* 22 */ {3, 4, 0, 'y', true, ""},
    /* 23 */ {2, 2, 0, 'n', true, ""},     /* 24 */ {10, 1, 0, 'n', true, ""},
    /* 25 */ {2, 7, 0, 'n', true, ""},     /* 26 */ {15, 1, 2, 'y', false, "G"},
    /* 27 */ {3, 8, 0, 'n', true, "V"},    /* 28 */ {1, 9, 0, 'n', true, ""},
    /* 29 */ {1, 10, 0, 'n', false, "VT"}, /* 30 */ {22, 1, 0, 'n', false, ""},
    /* 31 */ {1, 12, 0, 'n', true, ""},    /* 32 */ {2, 3, 0, 'n', true, ""},
    /* 33 */ {15, 14, 0, 'n', true, ""},   /* 34 */ {4, 11, 0, 'n', false, ""},
    /* 35 */ {1, 2, 0, 'n', true, ""},     /* 36 */ {15, 1, 0, 'n', true, ""},
    /* 37 */ {20, 1, 0, 'n', true, ""},    /* 38 */ {17, 1, 0, 'y', false, "G"},
    /* 39 */ {2, 8, 0, 'n', true, ""},     /* 40 */ {15, 1, 0, 'n', false, "G"},
    /* 41 */ {4, 15, 0, 'n', true, ""},    /* 42 */ {1, 8, 0, 'n', false, ""},
    /* 43 */ {1, 16, 0, 'n', false, "G"},  /* 44 */ {5, 17, 0, 'n', true, ""},
    /* 45 */ {3, 16, 0, 'n', false, "G"},  /* 46 */ {20, 1, 0, 'y', false, "G"},
    /* 47 */ {5, 6, 0, 'y', false, "G"},   /* 48 */ {12, 1, 0, 'y', false, "G"},
    /* 49 */ {5, 21, 0, 'n', true, ""},    /* 50 */ {30, 1, 0, 'n', false, "G"},
    /* 51 */ {2, 5, 0, 'n', true, ""},     /* 52 */ {3, 16, 0, 'n', false, "G"},
    /* 53 */ {1, 22, 0, 'n', true, ""},    /* 54 */ {2, 12, 3, 'n', true, ""},
    /* 55 */ {1, 7, 0, 'n', true, ""},     /* 56 */ {6, 8, 0, 'n', true, ""},
    /* 57 */ {25, 1, 0, 'y', false, "G"},  /* 58 */ {1, 26, 0, 'n', false, "G"},  // 58: unlocked, not inherited
    /* 59 */ {3, 2, 0, 'n', true, ""},     /* 60 */ {35, 1, 0, 'n', true, ""},
};

// Counters by difficulty Easy, Normal, Hard, Super.
const std::map<int, std::array<int, 4>> kByDifficulty = {
    {11, {3, 4, 4, 4}}, {19, {4, 6, 6, 6}}, {27, {2, 3, 4, 5}},
    {41, {2, 4, 4, 4}}, {44, {3, 5, 5, 5}}, {45, {2, 3, 3, 3}},
};

// Flying the freighter turns the two escort missions into turret attacks.
const std::map<int, Expect> kFreighterRows = {{12, {5, 6, 0, 'n', true, ""}}, {24, {7, 6, 0, 'n', true, ""}}};

// Mission 11 ends inside the Ossaly zone, which resumes the spawners.
const Expect kRepublic[23] = {
    {},
    /* 1 */ {8, 1, 0, 'n', false, ""},    /* 2 */ {15, 13, 1, 'n', false, ""},
    /* 3 */ {1, 13, 0, 'n', false, "G"},  /* 4 */ {12, 1, 0, 'y', false, ""},
    /* 5 */ {2, 15, 0, 'n', false, ""},   /* 6 */ {5, 19, 0, 'n', false, ""},
    /* 7 */ {2, 18, 0, 'n', false, ""},   /* 8 */ {1, 6, 0, 'n', false, ""},
    /* 9 */ {2, 13, 0, 'n', false, "G"},  /* 10 */ {18, 1, 0, 'n', false, "G"},
    /* 11 */ {3, 18, 0, 'n', false, "V"}, /* 12 */ {6, 20, 0, 'n', false, "G"},
    /* 13 */ {13, 1, 2, 'n', false, ""},  /* 14 */ {13, 1, 2, 'n', false, ""},
    /* 15 */ {3, 6, 2, 'n', false, ""},   /* 16 */ {20, 1, 2, 'n', false, ""},
    /* 17 */ {12, 20, 0, 'n', false, "G"}, /* 18 */ {1, 23, 0, 'n', false, ""},
    /* 19 */ {2, 24, 0, 'n', false, ""},  /* 20 */ {3, 25, 2, 'n', false, ""},
    /* 21 */ {13, 1, 2, 'n', false, ""},  /* 22 */ {3, 27, 2, 'n', false, ""},
};

// Looks for one flag letter in a row's string; an empty string contains none, so all flags are
// then expected to be off.
bool Has(const char* flags, char f) { return std::string(flags).find(f) != std::string::npos; }

// Common steps for the table tests: plant leftovers with Sentinels, fly a mission with Fly, then
// compare the state through CheckState and the created objects through BuiltNames or BuiltCount.
// The order matters, because Fly sets up the whole mission before it returns.
class MissionTables : public DirectorTest {
 protected:
  // Leftovers of "the previous mission", so a value the setup does not write shows.
  static void Sentinels(bool lock) {
    // The values -99, 77 and 55 occur in no row, so one that survives shows that the setup left
    // the field alone.
    K::game_pass_cnt = -99;
    // A bool has no value that stands out, so the caller picks the leftover and has to try both to
    // prove that a mission writes the lock.
    K::weapon_lock = lock;
    K::target_type = 77;
    K::enemy_type = 55;
    // All three flags start as true, so a row that expects them off passes only if something
    // cleared them.
    K::inTheVoidmoon = true;
    K::intrench = true;
    K::donotGenerate = true;
  }

  // Sets the choices for one campaign and builds the scene, so the mission is already set up when
  // the director is returned. It does not replace the world; a test that must not see objects of
  // an earlier flight calls NewWorld first.
  GameManager* Fly(Campaign c, int mission, int difficulty = 1, int fighter = 0,
                   const std::function<void(GameManager&)>& configure = {}) {
    // The log keeps growing from scene to scene, and the tests compare it whole, so it has to hold
    // this flight's objects alone.
    BuiltLog().clear();
    if (c == Campaign::Republic) {
      R::word_select_mode = 1;
      R::gamew2_lv = mission;
      // Both difficulty values are set alike here, so the Republic tests do not depend on which of
      // the two a lookup uses.
      R::diffcultw2 = difficulty;
      R::diffcult = difficulty;
      R::fighterW2_type = fighter;
    } else {
      R::word_select_mode = 0;
      R::game_lv = mission;
      R::diffcult = difficulty;
      R::fighter_type = fighter;
    }
    return BuildScene(configure).director;
  }

  // Gives the template names in order of creation, without the "(Clone)" that the objects
  // themselves carry, so the list compares directly with MissionTemplateNames.
  static std::vector<std::string> BuiltNames() {
    std::vector<std::string> names;
    for (const Built& b : BuiltLog()) names.push_back(b.name);
    return names;
  }

  static int BuiltCount(const std::string& name) {
    // Counting in a temporary list is fine because the result is a number and not an iterator into
    // it.
    return static_cast<int>(std::ranges::count(BuiltNames(), name));
  }

  // The counter is passed apart from the row because it can depend on the difficulty while the
  // rest of the row does not.
  void CheckState(const Expect& e, int counter, const std::string& what) {
    EXPECT_EQ(K::game_pass_cnt, counter) << what;
    EXPECT_EQ(K::target_type, e.kind) << what;
    EXPECT_EQ(K::enemy_type, e.enemy) << what;
    EXPECT_EQ(K::weapon_lock, e.lock == 'y') << what;
    EXPECT_EQ(K::donotGenerate, Has(e.other, 'G')) << what;
    EXPECT_EQ(K::inTheVoidmoon, Has(e.other, 'V')) << what;
    EXPECT_EQ(K::intrench, Has(e.other, 'T')) << what;
  }
};

// [SECTION] counters

TEST_F(MissionTables, RebellionStateForEveryMissionDifficultyAndFighter) {
  // Fighter 0 stands for the ordinary craft and 4 for the freighter, the one choice that swaps
  // table rows. With 60 missions and 4 difficulties this makes 480 flights.
  for (int fighter : {0, 4})
    for (int m = 1; m <= 60; ++m)
      for (int d = 0; d < 4; ++d) {
        // The leftover lock flips with the difficulty, so each mission meets both values. Mission
        // 13 must end locked and mission 1 unlocked either way.
        Sentinels((m + d) % 2 == 0);
        GameManager* gm = Fly(Campaign::Rebellion, m, d, fighter);
        Expect e = kRebellion[m];
        // Replaces the whole row: with the freighter mission 24 goes from 10 kills of kind 1 to 7
        // of kind 6.
        if (fighter == 4 && kFreighterRows.contains(m)) e = kFreighterRows.at(m);
        // The array is indexed by difficulty, so mission 27 asks for 2, 3, 4 and 5. No mission is
        // in both this map and kFreighterRows, so the two overrides do not compete.
        const int counter = kByDifficulty.contains(m) ? kByDifficulty.at(m)[static_cast<size_t>(d)] : e.counter;
        const std::string what = "mission " + std::to_string(m) + " difficulty " + std::to_string(d) + " fighter " +
                                 std::to_string(fighter);
        CheckState(e, counter, what);
        EXPECT_EQ(gm->pre_drekk_gen, e.presets) << what;
        EXPECT_EQ(BuiltCount("PresetDrekk"), e.presets ? 2 : 0) << what;

        // The listing has to give the same numbers from its arguments alone, as the director does
        // from the stored choices.
        const auto listed = sortie::MissionCountersFor(Campaign::Rebellion, m, d, fighter);
        EXPECT_EQ(listed.game_pass_cnt, counter) << what;
        EXPECT_EQ(listed.target_type, e.kind) << what;
        // Compares whole lists, so the order, repeated names and the preset groups at the end have
        // to agree too.
        EXPECT_EQ(sortie::MissionTemplateNames(Campaign::Rebellion, m, d, fighter), BuiltNames())
            << "the listing is what the director places, " << what;
      }
}

TEST_F(MissionTables, RepublicStateForEveryMissionAndDifficulty) {
  for (int m = 1; m <= 22; ++m)
    for (int d = 0; d < 4; ++d) {
      Sentinels((m + d) % 2 == 1);
      // The fighter runs from 2 to 5 along with the difficulty, while the listings below are asked
      // without one. Their agreement shows that the craft does not change these missions.
      GameManager* gm = Fly(Campaign::Republic, m, d, d + 2);
      const std::string what = "mission " + std::to_string(m) + " difficulty " + std::to_string(d);
      CheckState(kRepublic[m], kRepublic[m].counter, what);
      // The switch stays on in this campaign although no groups are placed, so it alone does not
      // tell whether presets appear.
      EXPECT_TRUE(gm->pre_drekk_gen) << what;
      EXPECT_EQ(BuiltCount("PresetDrekk"), 0) << "no preset groups in this campaign, " << what;
      EXPECT_EQ(sortie::MissionCountersFor(Campaign::Republic, m, d).game_pass_cnt, kRepublic[m].counter) << what;
      EXPECT_EQ(sortie::MissionTemplateNames(Campaign::Republic, m, d), BuiltNames()) << what;
    }
}

// A number outside the tables writes only the counter, 35. Kind, enemy and lock keep what the last
// mission left, which is why the first loop plants a true lock and the second a false one.
TEST_F(MissionTables, UnknownMissionNumbersAskForThirtyFiveKillsAndKeepTheRest) {
  for (int m : {0, 61, -3, 1000}) {
    NewWorld();
    Sentinels(true);
    GameManager* gm = Fly(Campaign::Rebellion, m);
    EXPECT_EQ(K::game_pass_cnt, 35) << m;
    EXPECT_EQ(K::target_type, 77) << m;
    EXPECT_EQ(K::enemy_type, 55) << m;
    EXPECT_TRUE(K::weapon_lock) << m;
    EXPECT_FALSE(K::donotGenerate) << "the director's reset still runs";
    EXPECT_TRUE(gm->pre_drekk_gen);
    EXPECT_EQ(BuiltNames(), (std::vector<std::string>{"PresetDrekk", "PresetDrekk"})) << m;
  }
  for (int m : {0, 23, -1}) {
    NewWorld();
    Sentinels(false);
    // The choices are made inside the callback, which still takes effect: the director reads them
    // after the scene has been configured.
    FlightScene s = BuildScene([&](GameManager&) {
      R::word_select_mode = 1;
      R::gamew2_lv = m;
    });
    EXPECT_EQ(K::game_pass_cnt, 35) << m;
    EXPECT_EQ(K::target_type, 77) << m;
    EXPECT_EQ(K::enemy_type, 55) << m;
    EXPECT_FALSE(K::weapon_lock) << m;
    EXPECT_TRUE(BuiltLog().empty()) << m;
    // Ref handles read as false once their object is destroyed, so they are taken before the frame
    // in which the allies go and can be tested after it.
    std::vector<Ref<GameObject>> allies(s.allies.begin(), s.allies.end());
    Frames(1);
    for (const auto& ally : allies) EXPECT_FALSE(ally) << "allies leave, mission " << m;
  }
}

TEST_F(MissionTables, TunnelRunFliesUnlockedWhateverCameBefore) {
  Fly(Campaign::Rebellion, 57);
  // Mission 57 has to leave the lock on, or the check after mission 58 would prove nothing.
  ASSERT_TRUE(K::weapon_lock);
  NewWorld();
  Fly(Campaign::Rebellion, 58);
  EXPECT_FALSE(K::weapon_lock);
}

// No leftovers are planted, so kind 1, enemy 0 and no lock are what the state holds before a
// mission has written to it. Mission 99 adds only its counter of 35.
TEST_F(MissionTables, AfterProcessStartAnUnknownMissionFliesKindOneWithoutLock) {
  R::game_lv = 99;
  BuildScene();
  EXPECT_EQ(K::game_pass_cnt, 35);
  EXPECT_EQ(K::target_type, 1);
  EXPECT_EQ(K::enemy_type, 0);
  EXPECT_FALSE(K::weapon_lock);
}

// [SECTION] placed objects

struct Placed {
  // The template name; the object in the scene is expected to carry the same name with "(Clone)"
  // added.
  const char* name;
  Vec3 position;
  // Left out in a row it means no rotation, which is then checked like any other pose.
  Vec3 euler{};
};

struct PlacementCase {
  Campaign campaign;
  int mission, difficulty, fighter;
  // Kept in order of creation, since entry i is compared with the i-th object built.
  std::vector<Placed> objects;
};

// The two preset groups stand at the same poses in every row that has them and come last, after
// the mission's own objects.
const Placed kPresetA{"PresetDrekk", {-5, -52, -6329}};
const Placed kPresetB{"PresetDrekk", {431, -382, -5743}};

TEST_F(MissionTables, PlacesEachRowsObjectsInOrderAtTheirPoses) {
  // Half a turn about the vertical axis, shared by several of the ravager entries.
  const Vec3 back{0, 180, 0};
  // Picks rows that differ in one choice: mission 1 loses its ZephranFriend with fighter 4, and
  // mission 12 with fighter 4 places a ravager of the chosen difficulty in its stead, ravagerHard
  // for 2. Missions 29, 30 and 58 have no preset groups at the end.
  const PlacementCase cases[] = {
      {Campaign::Rebellion, 1, 1, 0,
       {{"ZephranFriend", {31, -24, -6145}}, {"Tavisk", {0, 0, -2867}}, kPresetA, kPresetB}},
      {Campaign::Rebellion, 1, 1, 4, {{"Tavisk", {0, 0, -2867}}, kPresetA, kPresetB}},
      {Campaign::Rebellion, 3, 0, 0,
       {{"ravagerEasy", {1000, -500, -4124}, back},
        {"sun", {-2900, 663, -1747}},
        {"planet2", {-4614, 0, -10657}},
        {"planet3", {9764, 0, -6987}},
        kPresetA,
        kPresetB}},
      {Campaign::Rebellion, 7, 3, 0,
       {{"blackhole1", {-124, -100, -5900}},
        {"CanonSuper", {-301, -70, -5278}},
        {"CanonSuper", {-579, -70, -6100}},
        {"CanonSuper", {230, -70, -5237}},
        kPresetA,
        kPresetB}},
      {Campaign::Rebellion, 12, 1, 0,
       {{"ZephranFriend", {61, -44, -6445}}, {"planet4", {222, -1130, 1763}}, kPresetA, kPresetB}},
      {Campaign::Rebellion, 12, 2, 4,
       {{"ravagerHard", {-1500, 0, -3324}, back}, {"planet4", {222, -1130, 1763}}, kPresetA, kPresetB}},
      {Campaign::Rebellion, 24, 1, 4,
       {{"ravagerNormal", {-1500, 0, -3324}, back},
        {"ravagerNormal", {2000, -800, -2124}, back},
        {"VoidmoonPlane", {-6570, -70, -4056}},
        kPresetA,
        kPresetB}},
      {Campaign::Rebellion, 27, 3, 0,
       {{"Voidmoon", {0, -800, -4000}, {0, 190, 0}}, {"VoidmoonSurface", {-5177, -306, -5403}}, kPresetA, kPresetB}},
      {Campaign::Rebellion, 29, 1, 0, {{"TrenchPreDrekk", {-5, -52, -6329}}, {"TrenchObj", {-700, 825, -143}}}},
      {Campaign::Rebellion, 30, 1, 0,
       {{"planetFrimmal", {960, 23, 0}}, {"TransportEscapeObj", {760, 17, -3725}, {-90, 0, -180}}}},
      {Campaign::Rebellion, 39, 1, 0,
       {{"ProtonCannon", {50, -16, -5900}},
        {"CannonBase", {0, -45, -5670}, {45, 0, -90}},
        {"CannonBase", {200, -45, -6000}, {45, 0, -90}},
        {"CannonBase", {-200, -45, -6000}, {45, 0, -90}},
        kPresetA,
        kPresetB}},
      {Campaign::Rebellion, 54, 1, 0,
       {{"ZephranFriend", {61, -44, -6445}},
        {"bluesun", {3000, 300, -4000}},
        {"sun", {-1000, -1300, 2000}},
        {"DrekkDefender", {364, 100, -6415}},
        {"DrekkDefender", {364, -20, -6415}},
        {"DrekkDefender", {-364, -20, -6415}},
        kPresetA,
        kPresetB}},
      {Campaign::Rebellion, 58, 1, 0,
       {{"Tavisk", {9000, -400, 5600}}, {"Voidmoon2_NoShield", {-256, 58, -4000}, {0, -500, 0}}}},
      {Campaign::Rebellion, 59, 1, 0,
       {{"CorvetteAttack", {820, -822, -2311}, {0, -180, 0}},
        {"Quessari", {-483, -1150, 497}, {-90, 0, -180}},
        {"CorvetteAttack", {1828, -843, 745}, {0, -180, 0}},
        {"ravagerNormal", {76, -744, -2447}},
        {"ravagerNormal", {1697, -652, -2956}},
        {"ravagerNormal", {2000, -297, -1057}},
        {"superRV", {-2990, -1270, -3200}},
        {"Tavisk", {3277, -1468, 5398}},
        kPresetA,
        kPresetB}},
      {Campaign::Republic, 1, 1, 0, {{"FriendNyra", {-26, -9, -6450}}, {"FriendNyra", {20, -15, -6435}}}},
      {Campaign::Republic, 3, 0, 0,
       {{"hundraRunner", {-6, -22, -6151}},
        {"asteroid", {76, 23, -5541}},
        {"asteroid", {1500, 23, -5541}},
        {"planet3", {960, 23, -700}}}},
      {Campaign::Republic, 11, 1, 0,
       {{"AutomekController", {-3315, -365, -3593}},
        {"PlaneOssaly", {-1200, -1320, -2438}},
        {"OssalySurface", {-3177, -1149, -1105}}}},
      {Campaign::Republic, 14, 1, 0,
       {{"FriendVesk", {-26, -9, -6450}},
        {"FriendRY", {20, -15, -6435}},
        {"PlaneMagama", {1486, 259, -2438}, {0, 90, 0}},
        {"CrushCruiser", {87, -76, -6111}},
        {"EscapePod", {87, -100, -6111}, {0, 130, 0}}}},
      {Campaign::Republic, 20, 3, 0,
       {{"FriendVesk", {-26, -9, -6450}},
        {"FriendRY", {20, -15, -6435}},
        {"planet5", {-7263, -76, -1522}, {0, 90, 0}},
        {"SerevantFrigate", {1043, -350, -4910}, {0, -90, 0}},
        {"SerevantFrigate", {-49, -394, -4934}, {0, -90, 0}},
        {"RepublcCruiser", {420, -240, -5290}}}},
      {Campaign::Republic, 22, 1, 0,
       {{"UnionStartShip", {-600, 0, -4700}, {180, 0, 0}},
        {"UnionStartShip", {-800, 0, -4700}, {180, 0, 0}},
        {"UnionStartShip", {-400, 0, -4700}, {180, 0, 0}},
        {"UnionStartShip", {-600, -200, -4700}, {180, 0, 0}},
        {"PlaneOssaly", {-1200, -1320, -2438}}}},
  };
  for (const PlacementCase& c : cases) {
    NewWorld();
    Fly(c.campaign, c.mission, c.difficulty, c.fighter);
    const std::string what = std::string(c.campaign == Campaign::Republic ? "REPUBLIC " : "REBELLION ") +
                             std::to_string(c.mission) + " difficulty " + std::to_string(c.difficulty) + " fighter " +
                             std::to_string(c.fighter);
    const auto& built = BuiltLog();
    // Has to stop the test on a mismatch, because the loop below uses the same index for both
    // lists.
    ASSERT_EQ(built.size(), c.objects.size()) << what;
    for (size_t i = 0; i < built.size(); ++i) {
      const Placed& want = c.objects[i];
      // The log holds handles and not plain pointers, so an object destroyed during setup shows up
      // as null and is caught by the next check.
      GameObject* o = built[i].object.Get();
      ASSERT_NE(o, nullptr) << what;
      EXPECT_EQ(built[i].name, want.name) << what << ", object " << i;
      EXPECT_EQ(o->name(), std::string(want.name) + "(Clone)") << what;
      EXPECT_TRUE(Near(o->transform()->position(), want.position)) << what << ", " << want.name;
      // Rotations are compared as such and not angle by angle, because different angles can mean
      // the same turn: the -500 degrees of mission 58 equal -140.
      EXPECT_TRUE(SameRotation(o->transform()->rotation(), Quat::Euler(want.euler))) << what << ", " << want.name;
    }
  }
}

TEST_F(MissionTables, FreighterPilotLeavesTheAlliedFreighterHome) {
  const std::set<int> escorts = {1, 2, 10, 15, 20, 28, 54, 60};
  for (int m = 1; m <= 60; ++m) {
    // These two missions change their target and objects with the freighter, so leaving out the
    // ally does not explain the difference; the placement and state tests cover them.
    if (m == 12 || m == 24) continue;
    Fly(Campaign::Rebellion, m, 1, 0);
    std::vector<std::string> withFighter = BuiltNames();
    Fly(Campaign::Rebellion, m, 1, 4);
    std::vector<std::string> withFreighter = BuiltNames();
    // Missions outside the set go straight to the comparison, so a ZephranFriend placed there, or
    // any other difference between the two crafts, fails the test.
    if (escorts.contains(m)) {
      EXPECT_EQ(std::ranges::count(withFighter, "ZephranFriend"), 1) << m;
      // Removes all entries of that name, so the count of exactly one has to be checked first. The
      // rest must then match in content and order.
      std::erase(withFighter, "ZephranFriend");
    }
    EXPECT_EQ(withFreighter, withFighter) << "mission " << m;
  }
}

TEST_F(MissionTables, InstancesAreKeptInTheDirectorsSceneryFields) {
  using Field = Ref<GameObject> GameManager::*;
  // The field is a pointer to member, so one loop can check any of the director's scenery
  // references by naming it in the row.
  struct Case {
    Campaign campaign;
    int mission;
    Field field;
    const char* holds;  // null: stays empty
    bool active;
  };
  // A placed object is not necessarily kept: mission 3 creates a ravager, yet RavagerClone stays
  // empty. Republic missions use that same field for the AutomekController. The inactive rows
  // belong to Rebellion 27 and Republic 11, which start inside a zone, where the outside scenery
  // is switched off and only the surface is active.
  const Case cases[] = {
      {Campaign::Rebellion, 1, &GameManager::TaviskPlane, "Tavisk(Clone)", true},
      {Campaign::Rebellion, 3, &GameManager::RavagerClone, nullptr, false},
      {Campaign::Rebellion, 11, &GameManager::RavagerClone, "ravagerNormal(Clone)", true},
      {Campaign::Rebellion, 11, &GameManager::VoidmoonClone, "Voidmoon(Clone)", true},
      {Campaign::Rebellion, 11, &GameManager::VoidmoonPlaneClone, "VoidmoonPlane(Clone)", true},
      {Campaign::Rebellion, 17, &GameManager::CloudyPlane, "planetCloudy(Clone)", true},
      {Campaign::Rebellion, 17, &GameManager::RavagerClone, "ravagerNormal(Clone)", true},
      {Campaign::Rebellion, 23, &GameManager::VoidmoonPlaneClone, nullptr, false},
      {Campaign::Rebellion, 26, &GameManager::VoidmoonClone, "Voidmoon(Clone)", true},
      {Campaign::Rebellion, 27, &GameManager::VoidmoonClone, "Voidmoon(Clone)", false},
      {Campaign::Rebellion, 27, &GameManager::SurfaceClone, "VoidmoonSurface(Clone)", true},
      {Campaign::Rebellion, 30, &GameManager::FrimmalPlane, "planetFrimmal(Clone)", true},
      {Campaign::Rebellion, 45, &GameManager::FrimmalPlane, "planetFrimmal(Clone)", true},
      {Campaign::Rebellion, 48, &GameManager::CloudyPlane, "planetCloudy(Clone)", true},
      {Campaign::Rebellion, 52, &GameManager::TaviskPlane, "Tavisk(Clone)", true},
      {Campaign::Rebellion, 57, &GameManager::VoidmoonIIClone, "Voidmoon2_NoShield(Clone)", true},
      {Campaign::Rebellion, 59, &GameManager::TaviskPlane, "Tavisk(Clone)", true},
      {Campaign::Republic, 4, &GameManager::RavagerClone, "AutomekController(Clone)", true},
      {Campaign::Republic, 4, &GameManager::OssalyPlane, "PlaneOssaly(Clone)", true},
      {Campaign::Republic, 5, &GameManager::RavagerClone, nullptr, false},
      {Campaign::Republic, 11, &GameManager::RavagerClone, "AutomekController(Clone)", false},
      {Campaign::Republic, 11, &GameManager::OssalyPlane, "PlaneOssaly(Clone)", false},
      {Campaign::Republic, 11, &GameManager::SurfaceClone, "OssalySurface(Clone)", true},
      {Campaign::Republic, 18, &GameManager::RavagerClone, "AutomekController(Clone)", true},
      {Campaign::Republic, 22, &GameManager::OssalyPlane, "PlaneOssaly(Clone)", true},
  };
  for (const Case& c : cases) {
    NewWorld();
    GameManager* gm = Fly(c.campaign, c.mission);
    const Ref<GameObject>& field = gm->*c.field;
    const std::string what = std::string(c.campaign == Campaign::Republic ? "REPUBLIC " : "REBELLION ") +
                             std::to_string(c.mission) + (c.holds ? std::string(" ") + c.holds : " empty field");
    if (!c.holds) {
      EXPECT_FALSE(field) << what;
      // An empty field ends the row here, since there is no object whose name or state could be
      // read.
      continue;
    }
    // Stops the test if the field is empty, because the checks below reach through it.
    ASSERT_TRUE(field) << what;
    EXPECT_EQ(field->name(), c.holds) << what;
    EXPECT_EQ(field->activeSelf(), c.active) << what;
  }
}

TEST_F(MissionTables, MissionTwentySevenStartsOnTheStationSurface) {
  GameManager* gm = Fly(Campaign::Rebellion, 27);
  // The director's reset clears this flag, so finding it set shows that the zone is entered after
  // the reset and not before.
  EXPECT_TRUE(K::inTheVoidmoon);
  EXPECT_TRUE(Near(gm->transform()->position(), {0, -2, -6533})) << "the director is parked at the zone start";
}

TEST_F(MissionTables, RepublicElevenStartsInsideTheOssalyZone) {
  auto sky = std::make_shared<platform::SkyMaterial>();
  // The sky is handed over before the mission is set up, because this mission enters the zone, and
  // so swaps the sky, while the scene is being created.
  GameManager* gm = Fly(Campaign::Republic, 11, 1, 0, [&](GameManager& g) { g.ossaly_skybox = sky; });
  EXPECT_TRUE(K::inTheVoidmoon);
  EXPECT_FALSE(K::donotGenerate) << "the zone entry resumes the spawners";
  // Compares the pointer, so it has to be this very sky. The reset at scene creation empties the
  // skybox, so the zone entry has to come later.
  EXPECT_EQ(world->renderSettings.skybox, sky);
  EXPECT_TRUE(Near(gm->SurfaceClone->transform()->position(), {-3177, -1149, -1105}));
}

TEST_F(MissionTables, SceneAlliesAreRemovedWhereTheMissionSaysSo) {
  struct Case {
    Campaign campaign;
    int mission, fighter;
    // In the Rebellion rows this depends on the mission and the craft: 12 and 24 remove the allies
    // with fighter 0 but keep them with 4. The three Republic rows all remove them.
    bool removed;
  };
  const Case cases[] = {
      {Campaign::Rebellion, 1, 0, false},  {Campaign::Rebellion, 12, 0, true},  {Campaign::Rebellion, 12, 4, false},
      {Campaign::Rebellion, 24, 0, true},  {Campaign::Rebellion, 24, 4, false}, {Campaign::Rebellion, 48, 0, true},
      {Campaign::Rebellion, 47, 0, false}, {Campaign::Republic, 1, 0, true},    {Campaign::Republic, 11, 0, true},
      {Campaign::Republic, 22, 0, true},
  };
  for (const Case& c : cases) {
    NewWorld();
    Fly(c.campaign, c.mission, 1, c.fighter);
    std::vector<Ref<GameObject>> allies;
    // Looked up by name after the flight but before a frame has run. Held as Ref, each handle
    // turns false when its ally is destroyed, so the check after the frame does not touch a dead
    // object.
    for (const char* n : kAllyNames) allies.emplace_back(world->Find(n));
    Frames(1);
    for (const auto& ally : allies)
      EXPECT_EQ(!ally, c.removed) << (c.campaign == Campaign::Republic ? "REPUBLIC " : "REBELLION ") << c.mission
                                  << " fighter " << c.fighter;
  }
}

TEST_F(MissionTables, MissingAlliesAreSkipped) {
  R::game_lv = 12;
  // The false builds the scene without allies, while mission 12 with the ordinary craft wants to
  // remove them.
  FlightScene s = BuildScene({}, false);
  Frames(1);
  // The mission's usual counter shows that setup went on to the end although there was nobody to
  // remove.
  EXPECT_EQ(K::game_pass_cnt, 5);
  EXPECT_TRUE(s.director->isActiveAndEnabled());
}

// Works in both directions: a name the tables list has to be a known template, and some names used
// in few places have to turn up, so that an empty listing cannot pass.
TEST_F(MissionTables, ListedTemplatesAreAllSceneTemplates) {
  // KnownTemplates is called twice for one range, so both calls have to refer to the same
  // container.
  const std::set<std::string> known(KnownTemplates().begin(), KnownTemplates().end());
  std::set<std::string> used;
  for (int fighter = 0; fighter <= 5; ++fighter)
    for (int d = 0; d < 4; ++d) {
      // Goes one past the tables at both ends, 0 and 61 here and 0 and 23 for Republic, so the
      // listing for unknown missions is checked as well.
      for (int m = 0; m <= 61; ++m)
        for (const std::string& n : sortie::MissionTemplateNames(Campaign::Rebellion, m, d, fighter)) used.insert(n);
      for (int m = 0; m <= 23; ++m)
        for (const std::string& n : sortie::MissionTemplateNames(Campaign::Republic, m, d, fighter)) used.insert(n);
    }
  for (const std::string& n : used) EXPECT_TRUE(known.contains(n)) << n;
  // Everything the tables name appears somewhere, the difficulty cannons included.
  for (const char* n : {"CanonEasy", "CanonHard", "ravagerSuper", "mship_38", "Quessari_Attacked", "OssalySurface"})
    EXPECT_TRUE(used.contains(n)) << n;
}

}  // namespace

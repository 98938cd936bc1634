/*
 * Checks the static record of menu choices, progress and score against an in-memory store, and the
 * start values of the mission state. The record belongs to the process, not to an object, so the
 * fixture resets it and installs a new store before a test body and undoes both afterwards. Tests
 * either put values in the store and call Load, or change fields, Save and Load again, and then
 * read the fields to see what got through.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "missions/menu_start_record.h"
#include "missions/mission_state.h"
#include "platform/scene/world.h"
#include "platform/store.h"

using sortie::GameManagerState;
using R = sortie::MenuStartRecord;

namespace {

class Record : public ::testing::Test {
 protected:
  Record() {
    R::ResetToInitial();
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
  }
  ~Record() override {
    R::ResetToInitial();
    platform::prefs::SetCurrent(nullptr);
  }
  platform::Store& store() { return platform::prefs::Current(); }
};

TEST_F(Record, TableHasSixtyTwoUniqueKeysInLoadOrder) {
  // A list of 62 entries that gives a set of 62 keys holds no duplicate. The spot checks at 0, 6,
  // 26, 52 and the end pin the order, so inserting or moving a field shifts them and fails here.
  auto fields = R::Fields();
  ASSERT_EQ(fields.size(), 62u);
  std::set<std::string_view> keys;
  for (const auto& f : fields) keys.insert(f.key);
  EXPECT_EQ(keys.size(), 62u);
  EXPECT_EQ(fields.front().key, "game_lv");
  EXPECT_EQ(fields[6].key, "passw2_lv");
  EXPECT_EQ(fields[26].key, "Effect_Volume");
  EXPECT_EQ(fields[52].key, "control_sen");
  EXPECT_EQ(fields.back().key, "word_select_mode");
}

TEST_F(Record, FreshInstallLoadsDefaultsAndDiffersFromProcessStart) {
  EXPECT_EQ(R::passw2_lv, 2) << "process-start value until the first menu start";
  EXPECT_EQ(R::isXReverse, 1);
  EXPECT_EQ(R::control_sen, 3);
  // Set to true first, so that the false after Load can only come from Load itself.
  R::attack_start = true;
  R::Load();
  EXPECT_FALSE(R::attack_start);
  EXPECT_EQ(R::word_select_mode, R::REBELLION);
  EXPECT_EQ(R::game_lv, 1);
  EXPECT_EQ(R::gamew2_lv, 1);
  EXPECT_EQ(R::diffcult, 1);
  EXPECT_EQ(R::diffcultw2, 1);
  for (int c : {0, 1})
    for (int d : {0, 1, 2, 3}) EXPECT_EQ(R::ProgressField(c, d), 1) << c << "/" << d;
  EXPECT_EQ(R::game_score, 0);
  for (int c : {0, 1})
    for (int k = 0; k <= 5; ++k) {
      EXPECT_EQ(R::PlaneLevel(c, k), 1);
      EXPECT_EQ(R::LaserLevel(c, k), 1);
      EXPECT_EQ(R::LightLevel(c, k), 1);
    }
  EXPECT_EQ(R::base_lv, 1);
  EXPECT_EQ(R::isctype1, 1);
  EXPECT_EQ(R::isYReverse, 1);
  EXPECT_EQ(R::isXReverse, 0);
  EXPECT_EQ(R::Effect_Volume, 8);
  EXPECT_EQ(R::control_sen, 5);
  EXPECT_EQ(R::laser_style, 1);
  EXPECT_EQ(R::fighter_type, 0);
  EXPECT_EQ(R::fighterW2_type, 0);
  EXPECT_EQ(R::tolvan_lock + R::solvar_fighter_lock + R::Vesk_fighter_lock, 0);
}

// Load does no clamping: a fighter index of 7 or a progress of 99 reaches the fields unchanged, so
// code that uses a field must cope with it.
TEST_F(Record, LoadTakesAnyStoredIntegerAsItIs) {
  store().SetInt("fighter_type", 7);
  store().SetInt("game_score", INT_MAX);
  store().SetInt("control_sen", INT_MIN);
  store().SetInt("passw2_lv", 99);
  R::Load();
  EXPECT_EQ(R::fighter_type, 7);
  EXPECT_EQ(R::game_score, INT_MAX);
  EXPECT_EQ(R::control_sen, INT_MIN);
  EXPECT_EQ(R::passw2_lv, 99);
  // Readers guard themselves: index 7 selects the index-0 upgrade fields.
  EXPECT_EQ(&R::PlaneLevel(0, 7), &R::plane_lv);
  // An index below the range also falls back to the index-0 field, and it stays within its own
  // campaign.
  EXPECT_EQ(&R::LaserLevel(1, -1), &R::laserw2_lv);
  EXPECT_EQ(R::LightKey(1, 3), "light3w2_lv");
  EXPECT_EQ(R::PlaneKey(0, 5), "plane5_lv");
}

// Progress moves by one only when the mission won equals the stored progress, and it stops at 60
// in campaign 0 and 22 in campaign 1. In the last row 21 is the frontier, so winning it gives 22,
// which the fourth row shows to be the end.
TEST_F(Record, ProgressRuleTable) {
  struct Case {
    int campaign, difficulty, progressBefore, mission, progressAfter;
  } cases[] = {
      {0, 1, 5, 5, 6},      // the played mission was the frontier: it opens the next
      {0, 1, 6, 3, 6},      // replaying an older mission changes nothing
      {0, 1, 60, 60, 60},   // the last mission stays the last
      {1, 1, 22, 22, 22},
      {1, 0, 4, 4, 5},
      {0, 3, 1, 1, 2},
      {0, 7, 9, 9, 10},     // unknown difficulty acts as Normal
      {1, 2, 21, 21, 22},
  };
  for (const auto& c : cases) {
    R::ProgressField(c.campaign, c.difficulty) = c.progressBefore;
    // Nothing resets the score between rows, so each row compares with the total left by the row
    // before.
    int scoreBefore = R::game_score;
    EXPECT_EQ(R::BookVictory(c.campaign, c.difficulty, c.mission, 250), c.progressAfter);
    EXPECT_EQ(R::game_score, scoreBefore + 250);
    // Saved also when unchanged.
    EXPECT_EQ(store().GetInt(R::ProgressKey(c.campaign, c.difficulty), -1), c.progressAfter);
    // The -1 default cannot pass for a saved total here, so a missing write fails the check.
    EXPECT_EQ(store().GetInt("game_score", -1), R::game_score);
  }
  EXPECT_EQ(R::ProgressKey(0, 7), "pass_lv");
  EXPECT_EQ(R::ProgressKey(1, 0), "pass0w2_lv");
}

TEST_F(Record, SavedFieldsSurviveTheNextLoadAndMemoryOnlyChangesDoNot) {
  R::Load();
  R::fighter_type = 3;
  R::Save("fighter_type");
  R::fighterW2_type = 4;  // changed in memory only (controller stepping)
  R::Load();
  EXPECT_EQ(R::fighter_type, 3);
  // The store holds no value for this field, so Load puts the default 0 over the 4.
  EXPECT_EQ(R::fighterW2_type, 0);
}

// Steps outside 1 to 10 fall back to 0.8, the volume of step 8, which is also the default step
// after Load.
TEST_F(Record, VolumeSteps) {
  struct Case { int step; float volume; } cases[] = {
      {1, 0.0f}, {2, 0.02f}, {3, 0.1f}, {5, 0.3f}, {8, 0.8f}, {10, 1.0f}, {0, 0.8f}, {11, 0.8f}, {-4, 0.8f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(R::VolumeForStep(c.step), c.volume) << c.step;
  platform::World w;
  platform::World::SetCurrent(&w);
  R::Effect_Volume = 3;
  R::Setup_Effect_Vol();
  EXPECT_FLOAT_EQ(w.audio.masterVolume, 0.1f);
}

TEST(MissionState, ProcessStartValues) {
  GameManagerState::ResetToInitial();
  EXPECT_EQ(GameManagerState::game_pass_cnt, 5);
  EXPECT_EQ(GameManagerState::target_type, GameManagerState::TARGET_DREKK);
  EXPECT_FALSE(GameManagerState::weapon_lock);
  EXPECT_EQ(GameManagerState::TARGET_UNION, 27);
  EXPECT_EQ(GameManagerState::TARGET_DOCKWING, 14);
}

}  // namespace

/*
 * Runs whole missions through RunFlightSim and checks both the returned result and what was
 * written to the preferences store. The fixture gives each test clean statics and an empty store,
 * so a key can only be present if the test or its run wrote it. Fly covers the runs that need just
 * a campaign, bot, time limit and seed; the test of the menu choices fills SimOptions itself.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "content/sim/flight_sim.h"
#include "flight_fixture.h"
#include "missions/menu_start_record.h"
#include "platform/log.h"
#include "platform/store.h"

namespace {

using content::sim::RunFlightSim;
using content::sim::SimOptions;
using content::sim::SimResult;
using R = sortie::MenuStartRecord;

/// Each run starts from a fresh process's statics and an empty in-memory store, like a fresh install.
class FlightSim : public ::testing::Test {
 protected:
  FlightSim() {
    platform::log::SetEcho(false);
    flight_test::ResetStatics();
    platform::prefs::SetCurrent(platform::Store::OpenInMemory());
  }
  ~FlightSim() override {
    flight_test::ResetStatics();
    platform::prefs::SetCurrent(nullptr);
    platform::log::SetEcho(true);
  }
  // Returns -1 for a key that was never written, which lets a test tell "not booked" from a stored
  // 0.
  static int Stored(const char* key) { return platform::prefs::GetInt(key, -1); }

  static SimResult Fly(int campaign, bool bot, float seconds = 300.0f, uint64_t seed = 1) {
    SimOptions o;
    o.campaign = campaign;
    o.bot = bot;
    o.seconds = seconds;
    o.seed = seed;
    SimResult r = RunFlightSim(o);
    // Game seconds per wall second: 120 game seconds in 4000 ms give 30. A wall time of zero gives
    // 0 instead of a division by zero.
    const double rate = r.wallMs > 0.0 ? r.simSeconds / (r.wallMs / 1000.0) : 0.0;
    std::cout << "[ sim      ] " << content::sim::ToJson(r, 0.0) << "  (" << rate << " game s per wall s)\n";
    return r;
  }
  platform::log::Capture logs;
};

TEST_F(FlightSim, TheBotWinsTheFirstRebellionMissionAndTheVictoryIsBooked) {
  const SimResult r = Fly(0, true);
  ASSERT_TRUE(r.ran);
  EXPECT_EQ(r.result, "victory");
  EXPECT_GE(r.kills, 5);
  EXPECT_GE(r.score, 5 * 250);
  EXPECT_GT(r.playerHp, 0);
  EXPECT_GT(r.spawnedEnemy, 0);
  EXPECT_LT(r.simSeconds, 300.0f);
  // Adding 0.5 before the cut rounds to the nearest frame: 12.5 s gives 750.5, cut to 750, and a
  // float product just under 750 still counts as 750.
  EXPECT_EQ(r.frames, static_cast<long>(r.simSeconds * 60.0f + 0.5f));
  // Mission 2 of Normal is open now, and the score went into the balance.
  EXPECT_EQ(Stored("pass_lv"), 2);
  EXPECT_EQ(Stored("game_score"), r.score);
  EXPECT_EQ(Stored("game_lv"), 1);
}

TEST_F(FlightSim, TheBotWinsTheFirstRepublicMission) {
  const SimResult r = Fly(1, true);
  EXPECT_EQ(r.result, "victory");
  EXPECT_GE(r.kills, 8);
  EXPECT_EQ(Stored("passw2_lv"), 2);
  EXPECT_EQ(Stored("word_select_mode"), 1);
}

// Either defeat or timeout is a fair ending here; what matters is that no kill, score or progress
// appears, in the result or in the store.
TEST_F(FlightSim, NobodyAtTheControlsNeverWins) {
  const SimResult r = Fly(0, false);
  ASSERT_TRUE(r.ran);
  EXPECT_NE(r.result, "victory");
  EXPECT_EQ(r.kills, 0);
  EXPECT_EQ(r.score, 0);
  EXPECT_EQ(Stored("pass_lv"), -1);
  EXPECT_EQ(Stored("game_score"), -1);
  if (r.result == "defeat") {
    EXPECT_EQ(r.playerHp, 0);
  }
}

TEST_F(FlightSim, ChoicesAreTakenAsTheMenuButtonsTakeThem) {
  // A player who reversed both axes in the hangar: the record is loaded from the store first.
  platform::prefs::SetInt("isXReverse", 1);
  platform::prefs::SetInt("isYReverse", 0);
  // Differs from the difficulty 2 asked for below, so the stored 2 at the end shows that the
  // option replaced the saved choice.
  platform::prefs::SetInt("diffcult", 1);
  SimOptions o;
  o.campaign = 0;
  o.mission = 1;
  o.difficulty = 2;
  o.fighter = 3;
  o.seconds = 2.0f;
  const SimResult r = RunFlightSim(o);
  EXPECT_EQ(r.result, "timeout");
  EXPECT_EQ(R::isXReverse, 1);
  EXPECT_EQ(R::isYReverse, 0);
  EXPECT_TRUE(R::attack_start);
  EXPECT_EQ(Stored("diffcult"), 2);
  EXPECT_EQ(Stored("fighter_type"), 3);
  EXPECT_EQ(Stored("game_lv"), 1);
  // The campaign did not change, so its button was never pressed.
  EXPECT_EQ(Stored("word_select_mode"), -1);
  // Fighter 3 was really flown: its top speed is logged as 85.
  EXPECT_TRUE(logs.Has("max speed=85"));
}

TEST_F(FlightSim, TheSameSeedFliesTheSameMission) {
  const SimResult a = Fly(0, true, 40.0f, 7);
  // The first run leaves its marks in the statics and the store, so both are renewed; otherwise
  // the second would not start from the same state.
  flight_test::ResetStatics();
  platform::prefs::SetCurrent(platform::Store::OpenInMemory());
  const SimResult b = Fly(0, true, 40.0f, 7);
  EXPECT_EQ(a.result, b.result);
  EXPECT_EQ(a.frames, b.frames);
  EXPECT_EQ(a.kills, b.kills);
  EXPECT_EQ(a.playerHp, b.playerHp);
  EXPECT_EQ(a.spawnedEnemy, b.spawnedEnemy);
}

// Compares the exact text, so key order and decimals are fixed too: 12.5 s prints as 12.500, and
// the memory figure, passed separately as 31.34, as 31.3.
TEST(FlightSimJson, OneLineWithEveryFieldTheToolsRead) {
  SimResult r;
  r.result = "defeat";
  r.simSeconds = 12.5f;
  r.score = 500;
  r.kills = 2;
  r.frames = 750;
  r.wallMs = 40.0;
  r.playerHp = 0;
  r.spawnedEnemy = 9;
  r.spawnedPlayer = 3;
  r.loadMs = 62.5;
  r.flightMs = 1250.0;
  EXPECT_EQ(content::sim::ToJson(r, 31.34),
            "{\"result\":\"defeat\",\"sim_seconds\":12.500,\"score\":500,\"kills\":2,\"frames\":750,\"wall_ms\":40.0,"
            "\"peak_rss_mb\":31.3,\"player_hp\":0,\"spawned\":{\"Enemy\":9,\"Player\":3},\"load_ms\":62.5,\"flight_ms\":1250.0}");
}

}  // namespace

/*
 * Covers the campaign runner from its command line to its exit code. Arguments become options,
 * options become an ordered list of runs, each run becomes a child process, and each child ends as
 * one row that feeds the table and the summary. The early tests feed text and hand-made rows to
 * the pure steps. The later ones start real processes: a fake child that misbehaves by mission
 * number, then the real simulator. Failed runs leave a folder behind, which these tests must clear
 * away.
 */
#include "app/campaign_command.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using app::CampaignOptions;
using app::MissionRow;
using app::MissionRun;

// [SECTION] command line

struct ParseCase {
  std::vector<std::string> args;
  // Matching a piece keeps the table independent of the full wording of the message.
  std::string error;  // a piece of the expected error; empty: accepted
};

TEST(CampaignParse, AcceptsTheDocumentedFormsAndRejectsTheRest) {
  // Mission limits follow the chosen campaigns: 22 is the last for republic and 60 for rebellion.
  // So 23 is refused for republic alone, and 61 even when both are chosen.
  const ParseCase cases[] = {
      {{}, ""},
      {{"--campaign", "both", "--difficulty", "all", "--pilot", "idle", "--seconds", "20"}, ""},
      {{"--missions", "1-10,43", "--jobs", "4", "--seed", "7", "--timeout", "90", "--exe", "/bin/true"}, ""},
      {{"--campaign", "republic", "--missions", "22"}, ""},
      {{"--campaign", "imperial"}, "bad value 'imperial' for --campaign"},
      {{"--difficulty", "insane"}, "bad value"},
      {{"--pilot", "ace"}, "bad value"},
      {{"--seconds", "0"}, "bad value"},
      {{"--seconds", "abc"}, "bad value"},
      {{"--jobs", "0"}, "bad value"},
      {{"--jobs", "2x"}, "bad value"},
      {{"--timeout", "-1"}, "bad value"},
      {{"--seed", "-3"}, "bad value"},
      {{"--missions", "10-1"}, "bad value"},
      {{"--missions", "0"}, "bad value"},
      {{"--missions", "1,,2"}, "bad value"},
      {{"--missions", "3-"}, "bad value"},
      {{"--campaign", "republic", "--missions", "23"}, "no chosen campaign has mission 23"},
      {{"--campaign", "both", "--missions", "61"}, "no chosen campaign has mission 61"},
      {{"--mission", "3"}, "unknown option --mission"},
      {{"--seconds"}, "missing value after --seconds"},
  };
  for (const ParseCase& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    // Names the failing argument list in the output, since the cases share the same checks.
    SCOPED_TRACE(joined);
    const app::CampaignParse p = app::ParseCampaign(c.args);
    // Accepted forms need their own branch: searching for an empty piece would succeed in any
    // message.
    if (c.error.empty()) {
      EXPECT_EQ(p.error, "");
    } else {
      EXPECT_NE(p.error.find(c.error), std::string::npos) << p.error;
    }
  }
}

TEST(CampaignParse, ValuesLandInTheOptions) {
  const app::CampaignParse p = app::ParseCampaign({"--campaign", "republic", "--difficulty", "all", "--pilot", "idle",
                                                   "--seconds", "20.5", "--missions", "5,1-3,2", "--jobs", "3",
                                                   "--seed", "42", "--exe", "/x/sortie", "--timeout", "7.5"});
  ASSERT_EQ(p.error, "");
  const CampaignOptions& o = p.options;
  EXPECT_EQ(o.campaigns, std::vector<std::string>{"republic"});
  EXPECT_EQ(o.difficulties, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(o.pilot, "idle");
  EXPECT_FLOAT_EQ(o.seconds, 20.5f);
  // The list "5,1-3,2" is expanded, sorted and freed of duplicates: the range gives 1, 2, 3, the
  // second 2 disappears, and 5 moves to the end.
  EXPECT_EQ(o.missions, (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(o.jobs, 3);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.exe, "/x/sortie");
  EXPECT_DOUBLE_EQ(o.timeout, 7.5);

  // With no arguments the command covers both campaigns at difficulty 1, flown by the bot, one
  // mission at a time.
  const CampaignOptions d = app::ParseCampaign({}).options;
  EXPECT_EQ(d.campaigns, (std::vector<std::string>{"rebellion", "republic"}));
  EXPECT_EQ(d.difficulties, std::vector<int>{1});
  EXPECT_EQ(d.pilot, "bot");
  EXPECT_EQ(d.jobs, 1);
  EXPECT_TRUE(app::ParseCampaign({"--help"}).help);
}

TEST(CampaignPlan, EveryMissionOfBothCampaignsAtEveryDifficulty) {
  CampaignOptions o = app::ParseCampaign({"--campaign", "both", "--difficulty", "all"}).options;
  const std::vector<MissionRun> all = app::PlanRuns(o);
  // Rebellion has 60 missions and republic 22, so 82 at four difficulties gives 328 runs.
  ASSERT_EQ(all.size(), 82u * 4u);
  EXPECT_EQ(all.front().campaign, "rebellion");
  EXPECT_EQ(all.front().mission, 1);
  EXPECT_EQ(all.front().difficulty, 0);
  // Missions change fastest, then difficulty, then campaign: index 59 is the last mission at
  // difficulty 0, and index 60 starts difficulty 1.
  EXPECT_EQ(all[59].mission, 60);
  EXPECT_EQ(all[60].difficulty, 1);
  EXPECT_EQ(all.back().campaign, "republic");
  EXPECT_EQ(all.back().mission, 22);
  EXPECT_EQ(all.back().difficulty, 3);

  // A listed mission a campaign does not have is left out of that campaign only.
  o = app::ParseCampaign({"--campaign", "both", "--missions", "21-23"}).options;
  const std::vector<MissionRun> some = app::PlanRuns(o);
  // Rebellion supplies 21, 22 and 23, republic just 21 and 22, so index 3 is the first republic
  // run.
  ASSERT_EQ(some.size(), 5u);
  EXPECT_EQ(some[3].campaign, "republic");
  EXPECT_EQ(some[3].mission, 21);
  EXPECT_EQ(some[4].mission, 22);
}

// [SECTION] rows and summary

MissionRow Row(std::string campaign, int mission, int difficulty, std::string result, double game, double wall,
               int kills, int score, double mb, double load, double flight = -1.0) {
  // A negative number stands for a value that is not known, as for a child that crashed before
  // reporting.
  MissionRow r;
  r.flightSeconds = flight;
  // Fixed at half the wall time so the expected CPU column can be worked out by hand: 0.6 s gives
  // 0.30.
  r.cpuSeconds = wall * 0.5;
  r.run = {std::move(campaign), mission, difficulty};
  r.result = std::move(result);
  r.gameSeconds = game;
  r.wallSeconds = wall;
  r.kills = kills;
  r.score = score;
  r.peakMb = mb;
  r.loadSeconds = load;
  return r;
}

TEST(CampaignTable, RowsLineUpUnderTheHeader) {
  // The child never reported, so its negative fields print as dashes while wall time, CPU time and
  // peak memory still appear.
  MissionRow crash = Row("republic", 7, 3, "crash", -1, 0.5, -1, -1, 12.0, -1);
  crash.note = "signal 11 (Segmentation fault)";
  // In the first row 120 game seconds over 0.4 s of flight give 300x; dividing by the 0.6 s of
  // wall time would give 200x. The second has no flight time, so 600 over 2.0 gives 300x.
  const struct {
    MissionRow row;
    std::string text;
  } cases[] = {
      // Speed is per second of flight when the child says how long it flew, else per second of its life.
      {Row("rebellion", 43, 1, "victory", 120.0, 0.6, 12, 3400, 61.25, 0.125, 0.4),
       "rebellion      43 normal     victory    120.0     0.60    0.30   300x    12   3400    61.2  0.125"},
      {Row("republic", 1, 0, "timeout", 600.0, 2.0, 0, 0, 30.0, 0.2),
       "republic        1 easy       timeout    600.0     2.00    1.00   300x     0      0    30.0  0.200"},
      {crash,
       "republic        7 super      crash          -     0.50    0.25      -     -      -    12.0      -  signal 11 "
       "(Segmentation fault)"},
  };
  const std::string header = app::HeaderLine();
  // The comparison stops before the note heading, the last and open-ended column.
  EXPECT_EQ(header.substr(0, header.find("note")),
            "campaign  mission difficulty result    game_s   wall_s   cpu_s  speed kills  score peak_mb load_s  ");
  for (const auto& c : cases) EXPECT_EQ(app::FormatRow(c.row), c.text);
}

TEST(CampaignTable, SummaryCountsTotalsAndPicksTheWorst) {
  MissionRow hang = Row("republic", 3, 2, "hang", -1, 80.1, -1, -1, 500.0, -1);
  // Game time sums to 60 + 30 + 600 = 690. Wall time includes the hang: 0.2 + 0.5 + 2.0 + 80.1 =
  // 82.8, and 690 / 82.8 prints as 8x. The elapsed 85.0 is passed in separately, because parallel
  // runs make it differ from the sum.
  const std::vector<MissionRow> rows = {
      Row("rebellion", 1, 1, "victory", 60.0, 0.2, 5, 1000, 40.0, 0.1),
      Row("rebellion", 2, 1, "defeat", 30.0, 0.5, 1, 100, 90.0, 0.25, 0.3),  // 100x: the slowest that ran
      Row("rebellion", 3, 1, "timeout", 600.0, 2.0, 0, 0, 50.0, 0.3),   // the slowest load
      hang,  // the largest memory, but it counts toward neither speed nor the totals of game time
  };
  EXPECT_EQ(app::FormatSummary(rows, 85.0),
            "summary: 4 missions: 1 won, 1 lost, 1 timeout, 0 crash, 1 hang; 690.0 game s / 82.8 wall s = 8x "
            "(cpu 41.4 s, elapsed 85.0 s); slowest: rebellion 2 normal at 100x; largest peak memory: 500.0 MB (republic 3 hard); "
            "slowest load: 0.300 s (rebellion 3 normal)");
  // With no rows the speed must come out as 0x instead of dividing by zero, and the slowest and
  // largest entries are left out.
  EXPECT_EQ(app::FormatSummary({}, 0.0),
            "summary: 0 missions: 0 won, 0 lost, 0 timeout, 0 crash, 0 hang; 0.0 game s / 0.0 wall s = 0x "
            "(cpu 0.0 s, elapsed 0.0 s)");
}

TEST(CampaignTable, ReadsTheSimLine) {
  MissionRow r;
  // The nested "spawned" object must not disturb the fields around it. Times in milliseconds
  // become seconds, so a load_ms of 62.5 is read as 0.0625.
  ASSERT_TRUE(app::ReadSimLine("{\"result\":\"defeat\",\"sim_seconds\":12.500,\"score\":500,\"kills\":2,\"frames\":750,"
                               "\"wall_ms\":1100.0,\"peak_rss_mb\":31.3,\"player_hp\":0,\"spawned\":{\"Enemy\":9,"
                               "\"Player\":3},\"load_ms\":62.5,\"flight_ms\":1000.0}",
                               r));
  EXPECT_EQ(r.result, "defeat");
  EXPECT_DOUBLE_EQ(r.gameSeconds, 12.5);
  EXPECT_EQ(r.score, 500);
  EXPECT_EQ(r.kills, 2);
  EXPECT_DOUBLE_EQ(r.loadSeconds, 0.0625);
  EXPECT_DOUBLE_EQ(r.flightSeconds, 1.0);

  // An older sim without the load time still gives a row.
  MissionRow old;
  ASSERT_TRUE(app::ReadSimLine("{\"result\":\"timeout\",\"sim_seconds\":20.000,\"score\":0,\"kills\":0}", old));
  // Negative marks the time as unknown, which the table prints as a dash; zero would claim an
  // instant load.
  EXPECT_LT(old.loadSeconds, 0.0);
  EXPECT_LT(old.flightSeconds, 0.0);

  // Both the result and the game time are required, and a line cut off in mid-string is refused,
  // as from a child that died while writing.
  for (const char* bad : {"", "no json", "{\"result\":\"crash\"}", "{\"sim_seconds\":1.0}", "{\"result\":\"victo"}) {
    MissionRow b;
    EXPECT_FALSE(app::ReadSimLine(bad, b)) << bad;
  }
}

// [SECTION] children

/// Removes what failed runs left behind, after checking it is there.
void RemoveKept(const std::vector<MissionRow>& rows) {
  for (const MissionRow& r : rows) {
    if (!app::Failed(r)) continue;
    EXPECT_TRUE(std::filesystem::is_directory(r.keptDir)) << r.keptDir;
    // The error_code form reports a failed removal without throwing, so cleanup cannot abort the
    // test.
    std::error_code ec;
    std::filesystem::remove_all(r.keptDir, ec);
  }
}

TEST(CampaignChildren, CrashesHangsAndBadExitsAreFailedRows) {
  CampaignOptions o;
  o.exe = FAKE_SIM_CHILD;
  // One job per run, so the child that hangs does not hold up the other five.
  o.jobs = 6;
  // This limit ends the third child, and it reappears in the expected note "killed after 3 s".
  o.timeout = 3.0;
  std::vector<MissionRun> runs;
  for (int m = 1; m <= 6; ++m) runs.push_back({"rebellion", m, 1});
  int seen = 0;
  const std::vector<MissionRow> rows = app::RunMissions(runs, o, [&](const MissionRow&) { ++seen; });
  EXPECT_EQ(seen, 6);
  ASSERT_EQ(rows.size(), 6u);
  const struct {
    const char* result;
    const char* note;
  } want[] = {{"victory", ""},       {"crash", "signal 6"},       {"hang", "killed after 3 s"},
              {"crash", "exit 3"},   {"crash", "no result line"}, {"crash", "exit 1"}};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(rows[i].run.mission, i + 1);  // run order, whatever order they ended in
    EXPECT_EQ(rows[i].result, want[i].result);
    // Compares just the beginning, since a note may go on, as "signal 11" does with the signal's
    // name in the table test.
    EXPECT_EQ(rows[i].note.substr(0, std::string(want[i].note).size()), want[i].note);
    EXPECT_EQ(app::Failed(rows[i]), i != 0);
    // Holds for failed children too, including the one that printed no result line, so the figure
    // cannot come from the child's own report.
    EXPECT_GT(rows[i].peakMb, 0.0);
  }
  EXPECT_DOUBLE_EQ(rows[0].gameSeconds, 12.5);
  EXPECT_EQ(rows[0].kills, 3);
  EXPECT_EQ(rows[0].score, 700);
  EXPECT_DOUBLE_EQ(rows[0].loadSeconds, 0.04);
  EXPECT_EQ(rows[0].keptDir, "");
  RemoveKept(rows);

  // An executable that cannot be started still yields a failed row with a kept folder, and the row
  // callback may be null.
  o.exe = "/nonexistent/sortie";
  const std::vector<MissionRow> missing = app::RunMissions({{"republic", 1, 0}}, o, nullptr);
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_TRUE(app::Failed(missing[0]));
  RemoveKept(missing);
}

/// Points the temporary folder at a private one for the test's lifetime.
class PrivateTmp {
 public:
  PrivateTmp() {
    // Has to be a writable string, because mkdtemp fills in the X characters in place. The parent
    // folder is looked up before TMPDIR is changed below.
    std::string tmpl = (std::filesystem::temp_directory_path() / "campaign-test-XXXXXX").string();
    if (mkdtemp(tmpl.data())) dir = tmpl;
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    setenv("TMPDIR", dir.c_str(), 1);
  }
  ~PrivateTmp() {
    // A variable that was unset before is removed again, not left as an empty value that later
    // tests would see.
    if (old_) setenv("TMPDIR", old_->c_str(), 1);
    else unsetenv("TMPDIR");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Counts direct entries without descending, so one kept run folder counts as 1 however many
  // files it holds.
  size_t Entries() const {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
  }
  std::string dir;

 private:
  // Empty means TMPDIR was not set at all, which differs from set to an empty string.
  std::optional<std::string> old_;
};

TEST(CampaignChildren, TheCommandFailsWhenAMissionFailsAndKeepsOnlyItsFiles) {
  PrivateTmp tmp;
  ASSERT_FALSE(tmp.dir.empty());
  testing::internal::CaptureStdout();
  // The exit code is 0 when no mission failed, 1 when at least one did, and 2 when the command
  // line is refused.
  const int good = app::RunCampaign({"--exe", FAKE_SIM_CHILD, "--campaign", "rebellion", "--missions", "1"});
  const std::string goodOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ(good, 0);
  EXPECT_NE(goodOut.find("rebellion       1 normal     victory"), std::string::npos) << goodOut;
  EXPECT_NE(goodOut.find("summary: 1 missions: 1 won"), std::string::npos) << goodOut;
  EXPECT_EQ(tmp.Entries(), 0u);

  testing::internal::CaptureStdout();
  // Mission 2 is the fake child's crash. The folder count of 1 afterwards shows that the winning
  // mission's files were removed and the crashed one's kept.
  const int bad = app::RunCampaign({"--exe", FAKE_SIM_CHILD, "--campaign", "rebellion", "--missions", "1-2"});
  const std::string badOut = testing::internal::GetCapturedStdout();
  EXPECT_EQ(bad, 1);
  EXPECT_NE(badOut.find("1 crash"), std::string::npos) << badOut;
  EXPECT_EQ(tmp.Entries(), 1u);
  EXPECT_EQ(app::RunCampaign({"--jobs", "0"}), 2);
}

TEST(CampaignChildren, FliesTheRealSimAndReadsItsLine) {
  CampaignOptions o;
  o.exe = SORTIE_EXE;
  o.pilot = "idle";
  o.seconds = 2.0f;
  const std::vector<MissionRow> rows = app::RunMissions({{"republic", 1, 1}}, o, nullptr);
  ASSERT_EQ(rows.size(), 1u);
  // A mission that uses up its game time is a normal result, unlike "hang", where the child is
  // killed for taking too much real time.
  EXPECT_EQ(rows[0].result, "timeout") << rows[0].note;
  EXPECT_DOUBLE_EQ(rows[0].gameSeconds, 2.0);
  EXPECT_GE(rows[0].loadSeconds, 0.0);
  EXPECT_GT(rows[0].flightSeconds, 0.0);
  // Wall time covers the whole life of the child, including start-up and loading, so the flight
  // must be shorter.
  EXPECT_LT(rows[0].flightSeconds, rows[0].wallSeconds);
  EXPECT_GT(rows[0].cpuSeconds, 0.0);
  EXPECT_GE(rows[0].kills, 0);
  EXPECT_GT(rows[0].peakMb, 1.0);
}

}  // namespace

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace app {

/// `sortie campaign`: which missions to fly, who flies them, and how the children are run.
struct CampaignOptions {
  std::vector<std::string> campaigns{"rebellion", "republic"};
  std::vector<int> difficulties{1};  ///< 0 Easy .. 3 Super
  std::string pilot = "bot";
  float seconds = 600.0f;
  std::vector<int> missions;  ///< empty: every mission of each campaign
  int jobs = 1;
  uint64_t seed = 1;
  std::string exe;       ///< the sortie program the missions run in; empty: this one
  double timeout = 0.0;  ///< wall seconds a mission may take before it counts as hung; 0: 60 + seconds
};

struct CampaignParse {
  CampaignOptions options;
  bool help = false;  ///< --help was asked for
  std::string error;  ///< non-empty when the command line is wrong
};

/// Parses the arguments after `campaign`.
CampaignParse ParseCampaign(const std::vector<std::string>& args);
/// "1-10,43" -> {1..10, 43}, sorted, no repeats; false on a malformed list or a number below 1.
bool ParseMissionList(const std::string& text, std::vector<int>& out);
/// Missions per campaign: 60 REBELLION, 22 REPUBLIC, 0 for an unknown name.
int MissionCount(const std::string& campaign);

/// One mission to fly.
struct MissionRun {
  std::string campaign;
  int mission = 1;
  int difficulty = 1;
};

/// The runs in table order: campaign, then difficulty, then mission; missions a campaign does
/// not have are left out of it.
std::vector<MissionRun> PlanRuns(const CampaignOptions& options);

/// One table row. Numbers the child never reported stay negative and print as "-".
struct MissionRow {
  MissionRun run;
  std::string result;  ///< victory | defeat | timeout | crash | hang
  double gameSeconds = -1.0;
  double wallSeconds = 0.0;  ///< the child's whole life, start-up and load included
  double cpuSeconds = 0.0;   ///< the child's user + system time
  double flightSeconds = -1.0;  ///< the child's own wall time flying: after the first frame, before the booking
  int kills = -1;
  int score = -1;
  double peakMb = 0.0;  ///< the child's peak resident memory
  double loadSeconds = -1.0;
  std::string note;     ///< why a crash or hang row failed
  std::string keptDir;  ///< a failed run's output, stderr and data dir, left for a look
};

/// True for rows that make the command fail.
bool Failed(const MissionRow& row);
/// Game seconds per wall second of flight (of the child's life when it did not say); -1 unknown.
double Speed(const MissionRow& row);
/// Fills result, game seconds, kills, score and load time from `sortie sim`'s JSON line; false
/// when the line carries no result.
bool ReadSimLine(const std::string& line, MissionRow& row);
std::string HeaderLine();
std::string FormatRow(const MissionRow& row);
/// Counts by result, total game and wall seconds, slowest mission, largest peak memory, slowest load.
std::string FormatSummary(const std::vector<MissionRow>& rows, double elapsedSeconds);

/// Flies each run in its own child `sortie sim` with a fresh data dir, at most options.jobs at
/// once; onRow sees each row as its child ends. Rows come back in run order.
std::vector<MissionRow> RunMissions(const std::vector<MissionRun>& runs, const CampaignOptions& options,
                                    const std::function<void(const MissionRow&)>& onRow);

/// `sortie campaign ...` with the arguments after the command word. Returns the exit code.
int RunCampaign(const std::vector<std::string>& args);

}  // namespace app

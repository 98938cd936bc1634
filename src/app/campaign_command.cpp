/*
 * Runs a set of missions as separate child processes, several at a time, and prints a table with a
 * summary. RunCampaign parses the arguments, PlanRuns expands them into a list of runs, and
 * RunMissions starts a `sim` child for each and polls until all have ended. Every child writes to
 * its own folder, from which Finish reads the result line into a MissionRow. Because each mission
 * has its own process, a crash or hang costs one row and not the whole campaign.
 */
#include "app/campaign_command.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/cli.h"

extern char** environ;

namespace app {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Indexed by the difficulty number, so the order must match the 0 to 3 that ParseCampaign uses for
// "all".
constexpr const char* kDifficultyNames[] = {"easy", "normal", "hard", "super"};

template <class T>
bool ToNumber(std::string_view s, T& out) {
  // The whole text must be a number: "12" passes, while "" and "12x" fail. For "12x" out has
  // already been set to 12, so callers must not use it after a false return.
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

std::string RunName(const MissionRun& run) {
  return run.campaign + " " + std::to_string(run.mission) + " " + kDifficultyNames[run.difficulty];
}

/// The raw text of a top-level field of our own one-line JSON (strings without their quotes).
bool JsonField(const std::string& line, const std::string& key, std::string& out) {
  // For key "kills" the tag is "kills": with its quotes and colon, so the value must follow the
  // colon with no space.
  const std::string tag = "\"" + key + "\":";
  const size_t at = line.find(tag);
  if (at == std::string::npos) return false;
  size_t b = at + tag.size();
  if (b < line.size() && line[b] == '"') {
    const size_t e = line.find('"', b + 1);
    if (e == std::string::npos) return false;
    out = line.substr(b + 1, e - b - 1);
    return true;
  }
  // An unquoted value must end in a comma or brace, so a line cut off in the middle of a number is
  // refused rather than read short.
  const size_t e = line.find_first_of(",}", b);
  if (e == std::string::npos) return false;
  out = line.substr(b, e - b);
  return true;
}

std::string FormatSeconds(float seconds) {
  char buf[32];
  // The shortest form that reads back as the same float, so the child gets exactly the length that
  // was asked for.
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, seconds);
  return ec == std::errc() ? std::string(buf, p) : std::to_string(seconds);
}

/// A fresh private folder for one child; empty when none could be made.
fs::path MakeRunDir() {
  std::error_code ec;
  fs::path base = fs::temp_directory_path(ec);
  if (ec) base = "/tmp";
  std::string tmpl = (base / "sortie-campaign-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so tmpl holds the real name once it succeeds.
  if (!mkdtemp(tmpl.data())) return {};
  return tmpl;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// The last line of the child's output that looks like the result line.
std::string LastJsonLine(const std::string& text) {
  std::string best, line;
  std::istringstream in(text);
  // Later matches replace earlier ones, and lines that do not start with a brace are skipped, so
  // other output around the result does no harm.
  while (std::getline(in, line))
    if (line.starts_with("{")) best = line;
  return best;
}

std::string Tail(const std::string& text, size_t maxChars) {
  if (text.size() <= maxChars) return text;
  // Starts after the first line break in the kept part, so the excerpt does not open with half a
  // line. Without a break there, the last maxChars characters are returned as they are.
  const size_t nl = text.find('\n', text.size() - maxChars);
  return nl == std::string::npos ? text.substr(text.size() - maxChars) : text.substr(nl + 1);
}

// A started process. The index is its place in both the runs and the rows, which lets children
// finish in any order.
struct Child {
  size_t index = 0;
  pid_t pid = -1;
  fs::path dir;
  Clock::time_point start, deadline;
};

/// Starts `exe sim ...` for the run with its output in files of dir and its data in the empty
/// dir/data; -1 when it could not start.
pid_t SpawnSim(const std::string& exe, const MissionRun& run, const CampaignOptions& o, const fs::path& dir) {
  std::error_code ec;
  // create_directory also returns false when the folder already exists, so a child never starts on
  // old data.
  if (!fs::create_directory(dir / "data", ec)) return -1;
  std::vector<std::string> args = {exe,
                                   "sim",
                                   "--campaign",
                                   run.campaign,
                                   "--mission",
                                   std::to_string(run.mission),
                                   "--difficulty",
                                   kDifficultyNames[run.difficulty],
                                   "--fighter",
                                   "0",
                                   "--pilot",
                                   o.pilot,
                                   "--seconds",
                                   FormatSeconds(o.seconds),
                                   "--seed",
                                   std::to_string(o.seed),
                                   "--data-dir",
                                   (dir / "data").string()};
  // These pointers refer to the strings in args, which must not be changed or destroyed before
  // posix_spawn returns. The list has to end with a null pointer.
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string out = (dir / "sim.json").string(), err = (dir / "stderr.txt").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child gets an empty standard input, and its two output streams go to files, so parallel
  // children neither read the terminal nor mix their text.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

/// The row of a child that has ended: read its result line, judge its exit.
MissionRow Finish(const MissionRun& run, const Child& c, int status, const rusage& usage, bool killed,
                  double timeout) {
  MissionRow row;
  row.run = run;
  row.wallSeconds = std::chrono::duration<double>(Clock::now() - c.start).count();
  // Linux reports the peak in kilobytes: 204800 becomes 200.0.
  row.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  row.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  // Read before the exit is judged, so a child that printed its result and then failed keeps its
  // numbers; the branches below replace only the result and the note.
  const bool read = ReadSimLine(LastJsonLine(ReadFile(c.dir / "sim.json")), row);
  char note[128];
  // Tested first because a child killed at its deadline also ends by a signal and would otherwise
  // be listed as a crash.
  if (killed) {
    row.result = "hang";
    std::snprintf(note, sizeof note, "killed after %.0f s", timeout);
    row.note = note;
  } else if (WIFSIGNALED(status)) {
    row.result = "crash";
    std::snprintf(note, sizeof note, "signal %d (%s)", WTERMSIG(status), strsignal(WTERMSIG(status)));
    row.note = note;
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    row.result = "crash";
    row.note = "exit " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  } else if (!read) {
    row.result = "crash";
    row.note = "no result line";
  }
  return row;
}

void ReportFailure(const MissionRow& row, const fs::path& dir) {
  std::fprintf(stderr, "sortie campaign: %s: %s (%s); its data dir and log are kept in %s\n", RunName(row.run).c_str(),
               row.result.c_str(), row.note.c_str(), dir.c_str());
  const std::string err = Tail(ReadFile(dir / "stderr.txt"), 8000);
  if (!err.empty()) std::fprintf(stderr, "--- its stderr ---\n%s%s---\n", err.c_str(), err.ends_with('\n') ? "" : "\n");
}

}  // namespace

int MissionCount(const std::string& campaign) {
  if (campaign == "rebellion") return 60;
  if (campaign == "republic") return 22;
  return 0;
}

// Accepts single numbers and ranges, separated by commas, and leaves them sorted without repeats:
// "3,1-4" gives 3, 1, 2, 3, 4 and then 1, 2, 3, 4. Empty items fail, so "1,", "5-" and "-5" are
// all refused.
bool ParseMissionList(const std::string& text, std::vector<int>& out) {
  out.clear();
  std::string_view rest = text;
  while (true) {
    const size_t comma = rest.find(',');
    const std::string_view item = rest.substr(0, comma);
    const size_t dash = item.find('-');
    int a = 0, b = 0;
    if (dash == std::string_view::npos) {
      if (!ToNumber(item, a)) return false;
      b = a;
    } else if (!ToNumber(item.substr(0, dash), a) || !ToNumber(item.substr(dash + 1), b)) {
      return false;
    }
    // The upper bound keeps a huge range from filling memory; whether a campaign has the mission
    // is checked later, in ParseCampaign.
    if (a < 1 || b < a || b > 1000) return false;
    for (int m = a; m <= b; ++m) out.push_back(m);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return !out.empty();
}

CampaignParse ParseCampaign(const std::vector<std::string>& args) {
  CampaignParse r;
  CampaignOptions& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      r.help = true;
      return r;
    }
    // Apart from help, every option takes a value, so this check comes before the name is looked
    // at.
    if (i + 1 >= args.size()) {
      r.error = "missing value after " + a;
      return r;
    }
    const std::string& v = args[++i];
    bool ok = true;
    if (a == "--campaign") {
      ok = v == "rebellion" || v == "republic" || v == "both";
      o.campaigns = v == "both" ? std::vector<std::string>{"rebellion", "republic"} : std::vector<std::string>{v};
    } else if (a == "--difficulty") {
      const int d = DifficultyIndex(v);
      ok = d >= 0 || v == "all";
      o.difficulties = v == "all" ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{d};
    } else if (a == "--pilot") {
      o.pilot = v;
      ok = v == "bot" || v == "idle";
    } else if (a == "--seconds") {
      // The upper limit also refuses infinity, and a NaN fails both comparisons.
      ok = ToNumber(v, o.seconds) && o.seconds > 0.0f && o.seconds <= 86400.0f;
    } else if (a == "--missions") {
      ok = ParseMissionList(v, o.missions);
    } else if (a == "--jobs") {
      ok = ToNumber(v, o.jobs) && o.jobs >= 1 && o.jobs <= 256;
    } else if (a == "--seed") {
      ok = ToNumber(v, o.seed);
    } else if (a == "--exe") {
      o.exe = v;
      ok = !v.empty();
    } else if (a == "--timeout") {
      ok = ToNumber(v, o.timeout) && o.timeout > 0.0 && std::isfinite(o.timeout);
    } else {
      r.error = "unknown option " + a + " for campaign";
      return r;
    }
    if (!ok) {
      r.error = "bad value '" + v + "' for " + a;
      return r;
    }
  }
  if (!o.missions.empty()) {
    // A mission needs to exist in just one chosen campaign. With both chosen, 40 is accepted and
    // PlanRuns leaves it out for republic. The list is sorted, so back() is its largest number.
    int most = 0;
    for (const std::string& c : o.campaigns) most = std::max(most, MissionCount(c));
    if (o.missions.back() > most)
      r.error = "no chosen campaign has mission " + std::to_string(o.missions.back()) +
                " (REBELLION has 1..60, REPUBLIC 1..22)";
  }
  return r;
}

// Orders the runs by campaign, then difficulty, then mission; an empty mission list means the
// whole campaign.
std::vector<MissionRun> PlanRuns(const CampaignOptions& o) {
  std::vector<MissionRun> runs;
  for (const std::string& c : o.campaigns) {
    const int count = MissionCount(c);
    for (int d : o.difficulties) {
      if (o.missions.empty()) {
        for (int m = 1; m <= count; ++m) runs.push_back({c, m, d});
      } else {
        for (int m : o.missions)
          if (m <= count) runs.push_back({c, m, d});
      }
    }
  }
  return runs;
}

// A "timeout" is a result reported by the simulation itself and not a failure; "hang" means the
// child was killed at its deadline.
bool Failed(const MissionRow& row) { return row.result == "crash" || row.result == "hang"; }

bool ReadSimLine(const std::string& line, MissionRow& row) {
  std::string result, v;
  // Without a known result the row is left untouched and the caller treats the line as missing.
  if (!JsonField(line, "result", result) || (result != "victory" && result != "defeat" && result != "timeout"))
    return false;
  row.result = result;
  // A value that is present but unreadable becomes -1, which FormatRow prints as a dash.
  if (JsonField(line, "sim_seconds", v) && !ToNumber(v, row.gameSeconds)) row.gameSeconds = -1.0;
  if (JsonField(line, "kills", v) && !ToNumber(v, row.kills)) row.kills = -1;
  if (JsonField(line, "score", v) && !ToNumber(v, row.score)) row.score = -1;
  double ms = -1.0;
  if (JsonField(line, "load_ms", v) && ToNumber(v, ms) && ms >= 0.0) row.loadSeconds = ms / 1000.0;
  // Zero is refused here, though not for the load time, because Speed divides by this value.
  if (JsonField(line, "flight_ms", v) && ToNumber(v, ms) && ms > 0.0) row.flightSeconds = ms / 1000.0;
  return true;
}

// Game seconds per real second, or -1 when unknown. The flight time is preferred because the wall
// time also includes start-up and loading: 600 game seconds flown in 2 s give 300, even if the
// process took 3 s.
double Speed(const MissionRow& row) {
  const double wall = row.flightSeconds > 0.0 ? row.flightSeconds : row.wallSeconds;
  return row.gameSeconds > 0.0 && wall > 0.0 ? row.gameSeconds / wall : -1.0;
}

std::string HeaderLine() {
  char buf[256];
  std::snprintf(buf, sizeof buf, "%-9s %7s %-10s %-7s %8s %8s %7s %6s %5s %6s %7s %6s  %s", "campaign", "mission",
                "difficulty", "result", "game_s", "wall_s", "cpu_s", "speed", "kills", "score", "peak_mb", "load_s",
                "note");
  return buf;
}

std::string FormatRow(const MissionRow& row) {
  auto num = [](double v, const char* fmt) {
    if (v < 0.0) return std::string("-");
    char b[32];
    std::snprintf(b, sizeof b, fmt, v);
    return std::string(b);
  };
  char buf[512];
  // The temporary strings behind these c_str() pointers live until the end of the full statement,
  // so they must stay inside the call.
  std::snprintf(buf, sizeof buf, "%-9s %7d %-10s %-7s %8s %8.2f %7.2f %6s %5s %6s %7.1f %6s", row.run.campaign.c_str(),
                row.run.mission, kDifficultyNames[row.run.difficulty], row.result.c_str(),
                num(row.gameSeconds, "%.1f").c_str(), row.wallSeconds, row.cpuSeconds,
                num(Speed(row), "%.0fx").c_str(),
                row.kills < 0 ? "-" : std::to_string(row.kills).c_str(),
                row.score < 0 ? "-" : std::to_string(row.score).c_str(), row.peakMb,
                num(row.loadSeconds, "%.3f").c_str());
  std::string s = buf;
  // Added outside the fixed buffer, so a long note is not cut off.
  if (!row.note.empty()) s += "  " + row.note;
  return s;
}

std::string FormatSummary(const std::vector<MissionRow>& rows, double elapsedSeconds) {
  int won = 0, lost = 0, timedOut = 0, crashed = 0, hung = 0;
  double game = 0.0, wall = 0.0, cpu = 0.0;
  const MissionRow *slowest = nullptr, *biggest = nullptr, *slowLoad = nullptr;
  for (const MissionRow& r : rows) {
    won += r.result == "victory";
    lost += r.result == "defeat";
    timedOut += r.result == "timeout";
    crashed += r.result == "crash";
    hung += r.result == "hang";
    // Wall and processor time include every row, but game time only those that pass the check
    // below. One run of 600 game seconds in 4 s and a hang of 56 s therefore give 600 / 60 = 10x.
    wall += r.wallSeconds;
    cpu += r.cpuSeconds;
    if (!biggest || r.peakMb > biggest->peakMb) biggest = &r;
    if (Failed(r) || Speed(r) <= 0.0) continue;
    game += r.gameSeconds;
    if (!slowest || Speed(r) < Speed(*slowest)) slowest = &r;
    if (r.loadSeconds >= 0.0 && (!slowLoad || r.loadSeconds > slowLoad->loadSeconds)) slowLoad = &r;
  }
  char buf[768];
  int n = std::snprintf(buf, sizeof buf,
                        "summary: %zu missions: %d won, %d lost, %d timeout, %d crash, %d hang; "
                        "%.1f game s / %.1f wall s = %.0fx (cpu %.1f s, elapsed %.1f s)",
                        rows.size(), won, lost, timedOut, crashed, hung, game, wall, wall > 0.0 ? game / wall : 0.0,
                        cpu, elapsedSeconds);
  std::string s(buf, static_cast<size_t>(std::max(n, 0)));
  if (slowest) {
    std::snprintf(buf, sizeof buf, "; slowest: %s at %.0fx", RunName(slowest->run).c_str(), Speed(*slowest));
    s += buf;
  }
  if (biggest) {
    std::snprintf(buf, sizeof buf, "; largest peak memory: %.1f MB (%s)", biggest->peakMb,
                  RunName(biggest->run).c_str());
    s += buf;
  }
  if (slowLoad) {
    std::snprintf(buf, sizeof buf, "; slowest load: %.3f s (%s)", slowLoad->loadSeconds,
                  RunName(slowLoad->run).c_str());
    s += buf;
  }
  return s;
}

std::vector<MissionRow> RunMissions(const std::vector<MissionRun>& runs, const CampaignOptions& o,
                                    const std::function<void(const MissionRow&)>& onRow) {
  std::error_code ec;
  std::string exe = o.exe;
  // By default the children run the same executable as this process.
  if (exe.empty()) exe = fs::read_symlink("/proc/self/exe", ec).string();
  // The default limit grows with the mission length: 600 seconds asked for allow 660 s of real
  // time.
  const double timeout = o.timeout > 0.0 ? o.timeout : 60.0 + static_cast<double>(o.seconds);
  const auto limit = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));

  // Sized in advance and filled by index, so the returned rows keep the order of runs, while onRow
  // sees them in the order they finish.
  std::vector<MissionRow> rows(runs.size());
  std::vector<Child> running;
  auto done = [&](size_t index, MissionRow row, const fs::path& dir) {
    // A failed run keeps its folder for inspection; that of a successful run is deleted, which is
    // why Finish must have read the output before this point.
    if (Failed(row)) {
      row.keptDir = dir.string();
      ReportFailure(row, dir);
    } else if (!dir.empty()) {
      fs::remove_all(dir, ec);
    }
    if (onRow) onRow(row);
    rows[index] = std::move(row);
  };
  size_t next = 0;
  while (next < runs.size() || !running.empty()) {
    while (running.size() < static_cast<size_t>(o.jobs) && next < runs.size()) {
      Child c;
      c.index = next++;
      c.dir = MakeRunDir();
      c.start = Clock::now();
      c.deadline = c.start + limit;
      c.pid = c.dir.empty() ? -1 : SpawnSim(exe, runs[c.index], o, c.dir);
      if (c.pid < 0) {
        MissionRow row;
        row.run = runs[c.index];
        row.result = "crash";
        row.note = c.dir.empty() ? "no temporary folder" : "could not start " + exe;
        done(c.index, std::move(row), c.dir);
        // A child that did not start takes no slot, so the next run is tried at once.
        continue;
      }
      running.push_back(c);
    }
    bool ended = false;
    for (size_t i = 0; i < running.size();) {
      Child& c = running[i];
      int status = 0;
      rusage usage{};
      bool killed = false;
      // Returns 0 while the child is still running; otherwise it reaps the child and fills in the
      // usage of that child alone.
      pid_t got = wait4(c.pid, &status, WNOHANG, &usage);
      if (got == 0 && Clock::now() > c.deadline) {
        kill(c.pid, SIGKILL);
        // Waits without WNOHANG, since the killed child must be reaped to get its status and usage
        // and to leave no zombie.
        got = wait4(c.pid, &status, 0, &usage);
        killed = true;
      }
      if (got == 0) {
        ++i;
        continue;
      }
      ended = true;
      done(c.index, Finish(runs[c.index], c, status, usage, killed, timeout), c.dir);
      // Invalidates c, so it comes after the last use. The next child moves into position i, which
      // is why i is not advanced.
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Sleeps only when nothing ended in this pass; after an ending, the free slot is refilled
    // immediately.
    if (!ended && !running.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return rows;
}

// Returns 0 when no run failed, 1 when at least one crashed or hung, and 2 for bad arguments. Lost
// missions do not count as failures.
int RunCampaign(const std::vector<std::string>& args) {
  const CampaignParse parsed = ParseCampaign(args);
  if (parsed.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "sortie: %s\nTry 'sortie --help'.\n", parsed.error.c_str());
    return 2;
  }
  const auto start = Clock::now();
  const std::vector<MissionRun> runs = PlanRuns(parsed.options);
  std::printf("%s\n", HeaderLine().c_str());
  std::fflush(stdout);
  const std::vector<MissionRow> rows = RunMissions(runs, parsed.options, [](const MissionRow& row) {
    std::printf("%s\n", FormatRow(row).c_str());
    // Flushed after each row so that progress shows at once even when the output goes to a pipe or
    // file.
    std::fflush(stdout);
  });
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  std::printf("%s\n", FormatSummary(rows, elapsed).c_str());
  std::fflush(stdout);
  return std::any_of(rows.begin(), rows.end(), Failed) ? 1 : 0;
}

}  // namespace app

/*
 * Flies one mission without a window and prints its result as a JSON line on stdout. The log, save
 * store and ad service are installed as process-wide state before the flight starts.
 */
#include "app/sim_command.h"

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/data_dir.h"
#include "content/sim/flight_sim.h"
#include "platform/ads/local_ads.h"
#include "platform/log.h"
#include "platform/store.h"

namespace app {

namespace {

// Linux reports ru_maxrss in kilobytes, so 204800 becomes 200.
double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace

int RunSim(const Options& o) {
  namespace fs = std::filesystem;
  fs::path dir = o.dataDir.empty() ? MakeTempDataDir() : ResolveDataDir(o.dataDir);
  std::error_code ec;
  // The error_code overload keeps a failure here from throwing.
  fs::create_directories(dir, ec);
  platform::log::SetEcho(false);
  platform::log::OpenFile(dir / "sortie.log");
  platform::prefs::SetCurrent(platform::Store::Open(dir / "save.db"));
  platform::ads::LocalOptions ads;
  ads.offline = o.adsOffline;
  platform::ads::SetCurrent(std::make_unique<platform::ads::LocalService>(ads));

  content::sim::SimOptions sim;
  sim.campaign = o.campaign == "republic" ? 1 : 0;
  sim.mission = o.mission;
  sim.difficulty = DifficultyIndex(o.difficulty);
  sim.fighter = o.fighter;
  sim.bot = o.pilot != "idle";
  sim.seconds = o.seconds;
  sim.seed = o.seed;
  const content::sim::SimResult r = content::sim::RunFlightSim(sim);
  std::printf("%s\n", content::sim::ToJson(r, PeakRssMb()).c_str());
  // The JSON line is printed even when the flight did not run; flushing puts it ahead of the
  // stderr message if both streams share a target.
  std::fflush(stdout);
  if (!r.ran) {
    std::fprintf(stderr, "sortie: the flight scene could not be flown (see %s)\n", (dir / "sortie.log").c_str());
    return 1;
  }
  return 0;
}

}  // namespace app

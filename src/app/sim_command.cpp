#include "app/sim_command.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include "app/data_dir.h"
#include "content/content.h"
#include "platform/headless/headless_host.h"
#include "platform/log.h"
#include "platform/store.h"

namespace app {

namespace {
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
  fs::create_directories(dir, ec);
  platform::log::SetEcho(false);
  platform::log::OpenFile(dir / "sortie.log");
  platform::prefs::SetCurrent(platform::Store::Open(dir / "save.db"));
  content::RegisterAll();

  auto start = std::chrono::steady_clock::now();
  platform::World world(o.seed);
  platform::HeadlessHost host(world);
  const char* result = "timeout";
  if (platform::scenes::Has("xflight")) {
    world.LoadSceneNow("xflight");
    host.RunSeconds(o.seconds);
  }
  double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "{\"result\":\"%s\",\"sim_seconds\":%.3f,\"score\":%d,\"kills\":%d,\"frames\":%ld,\"wall_ms\":%.1f,"
      "\"peak_rss_mb\":%.1f,\"player_hp\":%d,\"spawned\":{\"Enemy\":%d,\"Player\":%d}}\n",
      result, static_cast<double>(world.time.time), 0, 0, host.frames(), wallMs, PeakRssMb(), 0, 0, 0);
  return 0;
}

}  // namespace app

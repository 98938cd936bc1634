/*
 * Routes the command line to the campaign, sim or window runner, whose return value becomes the
 * exit code; a command line that does not parse ends with 2.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/campaign_command.h"
#include "app/cli.h"
#include "app/sim_command.h"
#ifdef SORTIE_HAS_DESKTOP
#include "app/window_command.h"
#endif

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // The campaign check has its own options (both campaigns, every difficulty).
  if (!args.empty() && args[0] == "campaign") return app::RunCampaign({args.begin() + 1, args.end()});
  app::ParseResult parsed = app::Parse(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "sortie: %s\nTry 'sortie --help'.\n", parsed.error.c_str());
    return 2;
  }
  const app::Options& o = parsed.options;
  if (o.command == "help") {
    std::fputs(app::HelpText().c_str(), stdout);
    return 0;
  }
  if (o.command == "version") {
    std::printf("sortie %s\n", SORTIE_VERSION);
    return 0;
  }
  // Sim is dispatched ahead of the desktop switch, so a build without a window host can still fly
  // missions; menu, play and shot end there with exit code 1.
  if (o.command == "sim") return app::RunSim(o);
#ifdef SORTIE_HAS_DESKTOP
  return app::RunWindow(o);
#else
  std::fprintf(stderr, "sortie: this build has no window host (configure with -DSORTIE_DESKTOP=ON)\n");
  return 1;
#endif
}

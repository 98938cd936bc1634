#include "app/window_command.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/data_dir.h"
#include "content/content.h"
#include "content/sim/flight_sim.h"
#include "missions/menu_start_record.h"
#include "platform/ads/local_ads.h"
#include "platform/desktop/desktop_host.h"
#include "platform/log.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"
#include "platform/store.h"

namespace app {

namespace {

platform::desktop::WindowOptions WindowFor(const Options& o) {
  platform::desktop::WindowOptions w;
  w.width = o.width;
  w.height = o.height;
  w.fullscreen = o.fullscreen;
  return w;
}

/// Opens a page of the menu for a screenshot on the first frame, by the message its button sends.
class ShotPage final : public platform::Component {
 public:
  std::string message;
  void Update() override {
    if (message.empty()) return;
    if (platform::GameObject* menu = world()->Find("MenuStart")) menu->SendMessage(message);
    message.clear();
  }
};

}  // namespace

int RunWindow(const Options& o) {
  namespace fs = std::filesystem;
  fs::path dir = ResolveDataDir(o.dataDir);
  std::error_code ec;
  fs::create_directories(dir, ec);
  platform::log::OpenFile(dir / "sortie.log");
  platform::prefs::SetCurrent(platform::Store::Open(dir / "save.db"));
  platform::ads::LocalOptions ads;
  ads.offline = o.adsOffline;
  platform::ads::SetCurrent(std::make_unique<platform::ads::LocalService>(ads));
  content::RegisterAll();
  platform::World world(o.seed);
  platform::desktop::WindowOptions window = WindowFor(o);

  // A mission opened from the command line starts from the record as the menu would leave it.
  if (o.command == "play" || (o.command == "shot" && o.scene == "xflight")) {
    content::sim::SimOptions choice;
    choice.campaign = o.campaign == "republic" ? 1 : 0;
    choice.mission = o.mission;
    choice.difficulty = DifficultyIndex(o.difficulty);
    choice.fighter = o.fighter;
    content::sim::PrepareRecord(choice);
  }

  if (o.command == "shot") {
    std::string scene = o.scene;
    if (!platform::scenes::Has(scene)) {
      std::fprintf(stderr, "sortie: scene '%s' is not built yet; shooting 'demo' instead\n", scene.c_str());
      scene = "demo";
    }
    // The hangar opens on the page its menu button asked for; the menu's pages open as their buttons open them.
    if (o.page == "settings" || o.page == "upgrades")
      sortie::MenuStartRecord::setting_mode =
          o.page == "upgrades" ? sortie::MenuStartRecord::MODE_UPGRADE : sortie::MenuStartRecord::MODE_SETTINGS;
    world.LoadSceneNow(scene);
    if (o.page == "briefing" || o.page == "lock")
      world.CreateGameObject("ShotPage")->AddComponent<ShotPage>()->message =
          o.page == "briefing" ? "But_SelectMissionS" : "But_SelectTolvan";
    return platform::desktop::Screenshot(world, window, o.frames, o.out);
  }

  std::string first;
  if (o.command == "play") {
    if (!platform::scenes::Has("xflight")) {
      std::fprintf(stderr, "sortie: the flight scene 'xflight' is not built yet; try 'sortie' for the demo\n");
      return 1;
    }
    first = "xflight";
  } else {
    first = platform::scenes::Has("mymenu") ? "mymenu" : "demo";
  }
  // The window opens at once; the first scene loads across its first frames behind a progress bar.
  window.loading = world.LoadSceneAsync(first);
  return platform::desktop::Run(world, window);
}

}  // namespace app

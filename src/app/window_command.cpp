#include "app/window_command.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/data_dir.h"
#include "cockpit/player_controller.h"
#include "content/content.h"
#include "content/sim/flight_sim.h"
#include "missions/menu_start_record.h"
#include "platform/ads/local_ads.h"
#include "platform/desktop/desktop_host.h"
#include "piloting/flight_view.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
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

/// Frames a flight-scene screenshot: enters a zone as the craft's trigger would, presses the
/// camera button, or holds a camera of its own on a placed object.
class ShotFraming final : public platform::Component {
 public:
  std::string zone, view, lookAt;
  float yaw = 35.0f, pitch = 20.0f, radii = 2.6f;

  void Update() override {
    ++frame_;
    // Zones one after another, a frame apart, as a flight through them would meet them.
    if (frame_ >= 2 && frame_ % 2 == 0 && !zone.empty()) {
      const size_t comma = zone.find(',');
      EnterZone(zone.substr(0, comma));
      zone = comma == std::string::npos ? std::string() : zone.substr(comma + 1);
    }
    if (frame_ == 1 && !view.empty())
      if (auto* set = world()->FindObjectOfType<sortie::FlightView>())
        for (int i = view == "tail" ? 1 : view == "chase" ? 2 : 0; i > 0; --i) set->SwitchCameras();
  }

  void LateUpdate() override {
    if (lookAt.empty()) return;
    platform::GameObject* subject = world()->Find(lookAt + "(Clone)");
    if (!subject) subject = world()->Find(lookAt);
    if (!subject) return;
    // The subject's extent from its drawn meshes, so one distance factor suits a fighter and a station.
    platform::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (auto* r : subject->GetComponentsInChildren<platform::MeshRenderer>())
      if (r->mesh)
        for (platform::Vec3 c : {r->mesh->boundsMin(), r->mesh->boundsMax()}) {
          const platform::Vec3 p = r->transform()->TransformPoint(c);
          lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
          hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    if (lo.x > hi.x) lo = hi = subject->transform()->position();
    const platform::Vec3 centre = (lo + hi) * 0.5f;
    const float radius = std::max(1.0f, (hi - lo).Magnitude() * 0.5f);
    platform::Camera* cam = camera_.Get();
    if (!cam) {
      cam = world()->CreateGameObject("ShotCamera")->AddComponent<platform::Camera>();
      cam->fieldOfView = 50.0f;
      cam->nearClipPlane = std::max(0.3f, radius * 0.01f);
      cam->farClipPlane = 60000.0f;
      cam->depth = 50.0f;
      camera_ = cam;
    }
    const platform::Vec3 dir = platform::Quat::Euler(pitch, yaw, 0.0f) * platform::Vec3::Back();
    cam->transform()->SetPosition(centre + dir * (radius * radii));
    cam->transform()->LookAt(centre, platform::Vec3::Up());
  }

 private:
  void EnterZone(const std::string& tag) {
    sortie::PlayerController* pilot = nullptr;
    for (auto* pc : world()->FindObjectsOfType<sortie::PlayerController>()) pilot = pc;
    platform::GameObject* volume = world()->FindWithTag(tag);
    platform::Collider* trigger = volume ? volume->GetComponent<platform::Collider>() : nullptr;
    if (pilot && trigger) pilot->OnTriggerEnter(trigger);
    else platform::log::Write("shot: no craft or no volume tagged " + tag);
  }

  int frame_ = 0;
  platform::Ref<platform::Camera> camera_;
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
    if (scene == "xflight" && (!o.zone.empty() || !o.view.empty() || !o.lookAt.empty())) {
      auto* framing = world.CreateGameObject("ShotFraming")->AddComponent<ShotFraming>();
      framing->zone = o.zone;
      framing->view = o.view;
      framing->lookAt = o.lookAt;
      framing->yaw = o.lookYaw;
      framing->pitch = o.lookPitch;
      framing->radii = o.lookDistance;
    }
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
